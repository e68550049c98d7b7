/*
 * Applies an unpacked upload directory to a site directory, driven by the upload's directive file.
 * applyUpload builds a short-lived Applier whose run reads the directives in order. +FILE and
 * +UPDATE lines install or delete files at once, while switch lines and other '+' lines are
 * collected and handled afterwards, switches first. Every step reports into one ApplyResult, and
 * the first error ends the run with earlier changes left in place. The set of uploaded names, held
 * ignoring case and without the directive file, decides what +FILE can install and what a group
 * keeps.
 */
#include "tools/tvserver-sim/upload_apply.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <unordered_set>

#include "common/strings.h"
#include "common/wildcard.h"
#include "platform/file_names.h"
#include "platform/profile.h"
#include "tools/tvserver-sim/site_files.h"

namespace tv::sim {

namespace fs = std::filesystem;

namespace {

// One switch directive and the INI key it inverts; byDefault is handed to ReadYesNo along with the
// section and key when the current value is read.
struct ServerSwitch {
    std::string_view directive;
    std::string_view file;
    std::string_view section;
    std::string_view key;
    bool byDefault;
};

// Directives are compared exactly, case included, against the trimmed line, so a lower-case switch
// line does not match here and ends up among the requests.
constexpr std::array<ServerSwitch, 9> kSwitches = {{
    {"+TOGGLE_SMTPSERVER", kMainIni, "Transfer", "EnableSmtpServer", true},
    {"+TOGGLE_POPSERVER", kMainIni, "Transfer", "EnablePOP3Server", true},
    {"+TOGGLE_IMAPSERVER", kMainIni, "Transfer", "EnableImapServer", true},
    {"+TOGGLE_LDAPSERVER", kMainIni, "Transfer", "EnableLDAPServer", true},
    {"+TOGGLE_DKAVSERVER", kMainIni, "Transfer", "EnableDKAVServer", true},
    {"+TOGGLE_MULTIFETCHSERVER", kMainIni, "Transfer", "EnableMultifetchServer", true},
    {"+TOGGLE_HELMWEBSERVER", kMainIni, "Transfer", "EnableHelmwebServer", true},
    {"+TOGGLE_QUILLWEBSERVER", kMainIni, "Transfer", "EnableQuillwebServer", true},
    {"+TOGGLE_DOMAINFETCHSERVER", kDomainFetchIni, "DomainFetch", "UseDomainFetch", false},
}};
// The one switch the client offers below administrator level.
constexpr std::string_view kAnyLevelSwitch = "+TOGGLE_MULTIFETCHSERVER";

using NameSet = std::unordered_set<std::string, NoCaseHash, NoCaseEqual>;

// Strips one trailing carriage return so CRLF files read as plain lines, and drops empty lines;
// lines holding only blanks are kept for the caller's trim. A file that cannot be opened yields no
// lines.
std::vector<std::string> readLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

bool contains(std::span<const std::string_view> names, std::string_view name) {
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view n) { return equalsNoCase(n, name); });
}

// Copies beside the target and renames over it, so the site never holds a half-written file.
// The temporary name matches none of the wildcard groups.
std::string install(const fs::path& from, const fs::path& target) {
    // The temporary sits in the target's own directory, so the rename stays within one directory
    // of the site.
    const fs::path temp = target.parent_path() / ("." + target.filename().string() + ".upload");
    std::error_code ec;
    // Overwriting lets a temporary left behind by an earlier failed install be reused.
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(temp, target, ec);
    if (!ec) return {};
    // The message is built before the cleanup because fs::remove reuses ec and would replace the
    // error being reported.
    const std::string error = "cannot install " + target.string() + ": " + ec.message();
    fs::remove(temp, ec);
    return error;
}

// Holds references to the caller's paths, so it must not outlive them; applyUpload creates and
// runs it within one expression. result_.error doubles as the stop flag checked after each step.
class Applier {
  public:
    Applier(const fs::path& site, const fs::path& unpacked, AccessLevel level)
        : site_(site), unpacked_(unpacked), level_(level) {}

    ApplyResult run();

  private:
    void installNamed(std::string_view name);
    void updateGroup(std::string_view pattern);
    void installUploaded(const std::string& name);
    void flip(const ServerSwitch& serverSwitch);

    const fs::path& site_;
    const fs::path& unpacked_;
    AccessLevel level_;
    NameSet uploaded_;
    ApplyResult result_;
};

ApplyResult Applier::run() {
    const fs::path directives = findNoCase(unpacked_, kDirectiveFile);
    std::error_code ec;
    if (!fs::is_regular_file(directives, ec)) {
        result_.error = "the upload holds no " + std::string(kDirectiveFile);
        return result_;
    }
    // The directive file is left out so neither +FILE nor an +UPDATE pattern can install it, and a
    // group does not keep a site file of that name on its account.
    for (const std::string& name : regularFiles(unpacked_))
        if (!equalsNoCase(name, kDirectiveFile)) uploaded_.insert(name);

    // Files first, so that a switch or request applies to the configuration as uploaded.
    std::vector<const ServerSwitch*> switches;
    std::vector<std::string> requests;
    // Lines are handled in file order; an install error on one line stops before any switch is
    // flipped or any request logged.
    for (const std::string& line : readLines(directives)) {
        const std::string directive = trim(line);
        const auto serverSwitch =
            std::find_if(kSwitches.begin(), kSwitches.end(),
                         [&](const ServerSwitch& s) { return s.directive == directive; });
        // The prefixes are six and eight characters long, so "+FILE  Alias.dat " trims to
        // "Alias.dat". The prefix test itself is case-sensitive.
        if (directive.starts_with("+FILE "))
            installNamed(trim(std::string_view(directive).substr(6)));
        else if (directive.starts_with("+UPDATE "))
            updateGroup(trim(std::string_view(directive).substr(8)));
        else if (serverSwitch != kSwitches.end())
            switches.push_back(&*serverSwitch);
        else if (directive.starts_with("+"))
            requests.push_back(line);
        if (!result_.error.empty()) return result_;
    }

    profile::clearCache();  // the INI files may have just been replaced
    // A switch named twice is flipped twice, so Yes becomes No and then Yes again, with both steps
    // listed in result_.switches.
    for (const ServerSwitch* serverSwitch : switches) {
        // For any level other than Administrator only kAnyLevelSwitch is applied; other switches
        // are listed as skipped and leave the INI untouched.
        if (level_ == AccessLevel::Administrator || serverSwitch->directive == kAnyLevelSwitch)
            flip(*serverSwitch);
        else
            result_.skipped.emplace_back(serverSwitch->directive);
        if (!result_.error.empty()) return result_;
    }

    if (!requests.empty()) {
        // Opened only when there is something to log, appending CRLF-terminated lines to the
        // site's log file found ignoring case.
        std::ofstream log(findNoCase(site_, kDirectivesLog), std::ios::binary | std::ios::app);
        for (const std::string& request : requests) log << request << "\r\n";
        // A stream that failed to open also fails the flush, so both cases end in this error.
        if (!log.flush()) result_.error = "cannot append to " + std::string(kDirectivesLog);
    }
    return result_;
}

void Applier::installNamed(std::string_view name) {
    // The name must appear, ignoring case, in the file set of the logon's level; otherwise the
    // directive is reported as skipped.
    if (!contains(uploadFiles(level_), name)) {
        result_.skipped.push_back("+FILE " + std::string(name));
        return;
    }
    // An allowed name the upload does not hold is neither installed nor reported; a found one is
    // installed under the spelling the upload used.
    const auto found = uploaded_.find(std::string(name));
    if (found != uploaded_.end()) installUploaded(*found);
}

void Applier::updateGroup(std::string_view pattern) {
    // The pattern itself must be one of the level's patterns, compared as text ignoring case, not
    // merely matched by them.
    if (!contains(uploadPatterns(level_), pattern)) {
        result_.skipped.push_back("+UPDATE " + std::string(pattern));
        return;
    }
    for (const std::string& name : uploaded_) {
        if (wildcardMatch(pattern, name)) installUploaded(name);
        if (!result_.error.empty()) return;
    }
    // Site files the pattern matches but the upload lacks are deleted. A name the upload holds in
    // another case is kept, and a failed removal is neither counted nor reported.
    for (const std::string& name : regularFiles(site_)) {
        if (!wildcardMatch(pattern, name) || uploaded_.contains(name)) continue;
        std::error_code ec;
        if (fs::remove(site_ / name, ec)) ++result_.deleted;
    }
}

void Applier::installUploaded(const std::string& name) {
    // findNoCase gives the path of the site file of that name in whatever case it has, so the
    // upload replaces it rather than adding a second spelling.
    result_.error = install(unpacked_ / name, findNoCase(site_, name));
    if (result_.error.empty()) ++result_.replaced;
}

void Applier::flip(const ServerSwitch& serverSwitch) {
    const fs::path file = findNoCase(site_, serverSwitch.file);
    // The new value is the inverse of the current one: with UseDomainFetch absent, the read yields
    // its default No and Yes is written.
    const bool on =
        !ReadYesNo(file, serverSwitch.section, serverSwitch.key, serverSwitch.byDefault);
    if (!WriteYesNo(file, serverSwitch.section, serverSwitch.key, on)) {
        result_.error = "cannot write " + file.string();
        return;
    }
    // Recorded as, for example, "EnableSmtpServer=No".
    result_.switches.push_back(std::string(serverSwitch.key) + (on ? "=Yes" : "=No"));
}

}  // namespace

ApplyResult applyUpload(const fs::path& site, const fs::path& unpacked, AccessLevel level) {
    return Applier(site, unpacked, level).run();
}

}  // namespace tv::sim
