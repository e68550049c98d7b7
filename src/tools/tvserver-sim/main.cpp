// tvserver-sim: a simulated Tervane configuration port serving a site directory, and a
// generator of sample sites.
#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tvserver-sim/sim_server.h"
#include "tools/tvserver-sim/site_generator.h"

namespace {

// Printed to standard output for --help with status 0, and after every usage error on standard
// error.
constexpr std::string_view kUsage = R"(Usage:
  tvserver-sim --site DIR --port PORT --users FILE [--once] [fault options]
  tvserver-sim --make-site DIR [--accounts N] [--lists M]

Serving:
  --site DIR        the server's configuration files (a flat directory)
  --port PORT       TCP port on 127.0.0.1; 0 picks a free one. The port in use is printed
                    as "listening on 127.0.0.1:<port>".
  --users FILE      accepted logons, one "logon:password:level" line each, level
                    "administrator" or "supervisor"; '#' lines are comments. Logons ignore
                    case; the password is everything between the first and the last colon.
  --once            exit after the first session (otherwise serve until SIGTERM/SIGINT)

  A download sends every file of the site with a TVCONFIG.DIS for the logon ("+ACCESS",
  "+DOMAIN" from [Domain] DomainName of Tervane.ini, "+DISPLAY", one "+PUBLIC_FOLDER" per
  section of PubFolders.dat; for a supervisor also [Templates] and [Domain]).
  An upload is applied as the directives of its TVCONFIG.DIS say, within the file set of
  the logon's access level: "+FILE name" replaces that file (names ignore case),
  "+UPDATE pattern" installs the uploaded files of the group and deletes the site's files
  of the group that the upload no longer holds, "+TOGGLE_..." inverts the server switch
  in [Transfer] of Tervane.ini ([DomainFetch] UseDomainFetch of DomainFetch.ini), and
  every other directive line is appended to directives.log in the site.

Fault options (for tests):
  --refuse-at STEP  answer STEP with "-ERR"
  --close-at STEP   drop the connection at STEP (getf: halfway through the data;
                    data: as soon as upload data arrives)
                    STEP: greeting vers user pass gets getf size setf data quit
                    (after-upload is another name for data)
  --stall-at STEP   from STEP on (data: once upload data arrives) answer nothing and
                    keep the connection open until the client closes it
  --split-terminator[=WHERE]
                    send the download's terminator in two parts 200 ms apart, cut
                    WHERE: dot (default: CR LF "." | CR LF), line (CR LF | "." CR LF)
                    or cr (CR | LF "." CR LF)
  --no-size-brackets  answer "GETS Size" with "+OK n" instead of "+OK <n>"
  --corrupt-packet  send the base64 text of a truncated zip archive

Generating:
  --make-site DIR   write a sample site into DIR: every file of an administrator's
                    update, secondary domains, gateways, aliases, security tables,
                    public folders, mailing lists and accounts
  --accounts N      N accounts in UserList.dat (default 20)
  --lists M         M mailing lists (default 5), besides one Everyone list per domain
)";

// Accepts only a whole decimal number up to max: from_chars takes no sign or leading space, a
// value beyond unsigned long fails with an error, and trailing text fails the end check. Example:
// "8080x" stops at 'x' and is refused.
bool parseNumber(std::string_view text, unsigned long max, unsigned long& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && error == std::errc{} && end == text.data() + text.size() && out <= max;
}

// Status 2 marks a command-line mistake, apart from status 1 for a users file or site generation
// that failed.
int usageError(const std::string& message) {
    std::cerr << "tvserver-sim: " << message << "\n\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tv::sim;
    std::vector<std::string_view> args(argv + 1, argv + argc);
    ServerConfig config;
    std::optional<std::filesystem::path> makeSite;
    std::filesystem::path usersFile;
    SiteShape shape;
    unsigned long port = 0;
    bool havePort = false;
    bool once = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view name = args[i];
        std::optional<std::string_view> inlineValue;
        // Only an argument starting with "--" is split at its first '='. Example: "--port=0" gives
        // name "--port" and value "0"; "-h=x" stays whole and is an unknown option.
        if (const std::size_t eq = name.find('='); name.starts_with("--") && eq != name.npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // An inline value is used first; otherwise the next argument is taken and i moves past it,
        // whatever that argument looks like.
        auto value = [&]() -> std::optional<std::string_view> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        // Leaves target unchanged when the value is missing or parseStep rejects it, and tells the
        // caller which.
        auto step = [&](Step& target) {
            const auto text = value();
            const auto parsed = text ? parseStep(*text) : std::nullopt;
            if (parsed) target = *parsed;
            return parsed.has_value();
        };
        unsigned long number = 0;
        // Options are handled in order and each error returns at once, so no later option is
        // looked at.
        if (name == "--help" || name == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (name == "--site") {
            const auto text = value();
            if (!text) return usageError("--site needs a directory");
            config.site = std::string(*text);
        } else if (name == "--users") {
            const auto text = value();
            if (!text) return usageError("--users needs a file");
            usersFile = std::string(*text);
        } else if (name == "--port") {
            const auto text = value();
            if (!text || !parseNumber(*text, 65535, port)) return usageError("invalid --port");
            havePort = true;
        } else if (name == "--once") {
            once = true;
        } else if (name == "--refuse-at") {
            if (!step(config.faults.refuseAt)) return usageError("invalid --refuse-at step");
        } else if (name == "--close-at") {
            if (!step(config.faults.closeAt)) return usageError("invalid --close-at step");
        } else if (name == "--stall-at") {
            if (!step(config.faults.stallAt)) return usageError("invalid --stall-at step");
        } else if (name == "--split-terminator") {
            // Only the inline form carries a place; without one the dot place is used and the next
            // argument is not consumed. dot maps to AfterDot, line to BeforeDot, cr to AfterCr.
            const std::string_view where = inlineValue.value_or("dot");
            if (where == "dot")
                config.faults.split = TerminatorSplit::AfterDot;
            else if (where == "line")
                config.faults.split = TerminatorSplit::BeforeDot;
            else if (where == "cr")
                config.faults.split = TerminatorSplit::AfterCr;
            else
                return usageError("invalid --split-terminator place");
        } else if (name == "--no-size-brackets") {
            config.faults.noSizeBrackets = true;
        } else if (name == "--corrupt-packet") {
            config.faults.corruptPacket = true;
        } else if (name == "--make-site") {
            const auto text = value();
            if (!text) return usageError("--make-site needs a directory");
            makeSite = std::string(*text);
        } else if (name == "--accounts") {
            const auto text = value();
            // Accounts are capped at 10,000,000 and lists at 1,000,000.
            if (!text || !parseNumber(*text, 10'000'000, number))
                return usageError("invalid --accounts");
            shape.accounts = number;
        } else if (name == "--lists") {
            const auto text = value();
            if (!text || !parseNumber(*text, 1'000'000, number))
                return usageError("invalid --lists");
            shape.lists = number;
        } else {
            // The argument is echoed as given, including any "=value" part.
            return usageError("unknown option " + std::string(args[i]));
        }
    }

    // --make-site takes precedence: serving options are still parsed and checked but then ignored.
    if (makeSite) {
        const std::string error = generateSite(*makeSite, shape);
        if (!error.empty()) {
            std::cerr << "tvserver-sim: " << error << '\n';
            return 1;
        }
        return 0;
    }
    // Checked after all arguments, so options may come in any order; a port of 0 counts as given
    // because havePort was set.
    if (config.site.empty() || usersFile.empty() || !havePort)
        return usageError("--site, --port and --users are required");
    std::error_code ec;
    // The error_code form means a missing or unreadable path reports the usage error instead of
    // throwing.
    if (!std::filesystem::is_directory(config.site, ec))
        return usageError("no such site directory " + config.site.string());
    // loadUsers returns its error text, empty on success.
    if (const std::string error = loadUsers(usersFile, config.users); !error.empty()) {
        std::cerr << "tvserver-sim: " << error << '\n';
        return 1;
    }
    // parseNumber already limited the port to 65535, so the 16-bit cast keeps its value; serve's
    // result becomes the exit status.
    return serve(config, static_cast<std::uint16_t>(port), once);
}
