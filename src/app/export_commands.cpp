/*
 * Carries out "export" and "import hosts" for the command line. transferRequest checks the words
 * and options and builds a TransferRequest. The caller then sends "hosts" to transferHostBook and
 * everything else to exportFromWorkDir. Accounts and list members go through their own export
 * functions. Aliases, IP shield, the two screens and trusted hosts each turn into rows that start
 * with a header, and those rows are written as CSV. Every path prints what it wrote to stdout and
 * any problem to stderr, and returns an exit status.
 */
#include "app/export_commands.h"

#include "app/cli.h"
#include "common/atomic_file.h"
#include "common/csv.h"
#include "common/strings.h"
#include "editors/accounts/account_export.h"
#include "editors/lists/member_roster.h"
#include "editors/rules/alias_file.h"
#include "editors/security/ip_shield_entries.h"
#include "editors/security/relay_table.h"
#include "editors/security/screening_entries.h"
#include "platform/app_home.h"
#include "session/host_book_transfer.h"
#include "session/program_libraries.h"
#include "shell/numbered_keys.h"
#include "store/file_ids.h"
#include "store/list_members.h"

#include <cstdio>
#include <vector>

namespace tv {

// Each line begins with two spaces, ready to be put into a larger usage text.
const char* const kTransferUsage =
    "  tvconfig export accounts FILE [--domain D] [--with-passwords] [--home DIR]\n"
    "  tvconfig export members LIST FILE [--home DIR]\n"
    "  tvconfig export aliases|ip-shield|ip-screen|host-screen|trusted-hosts FILE [--home DIR]\n"
    "  tvconfig export hosts FILE [--home DIR]\n"
    "  tvconfig import hosts FILE [--home DIR]\n";

namespace {

namespace fs = std::filesystem;

using Rows = std::vector<std::vector<std::string>>;

// Each alias line is split into its alias and actual-address halves, and the first row is the
// header.
Rows aliasRows(KeyStore& store) {
    Rows rows{{"Alias", "Actual address"}};
    for (const std::string& line : readAliasFile(store))
        rows.push_back({aliasPart(line), actualPart(line)});
    return rows;
}

// shieldEntrySides splits each stored entry into its domain and address halves.
Rows shieldRows(KeyStore& store) {
    Rows rows{{"Domain", "IP address"}};
    for (const std::string& entry : kIPShieldFile.read(store)) {
        auto [domain, address] = shieldEntrySides(entry);
        rows.push_back({std::move(domain), std::move(address)});
    }
    return rows;
}

// Entries "remote,Allow" under each local IP.
Rows screenRows(KeyStore& store, std::string_view prefix, const char* remote) {
    // The second header column is named for the screen kind, so the two screens share this one
    // function.
    Rows rows{{"Local IP", remote, "Access"}};
    for (const std::string& target : screeningTargets(store)) {
        // The entries of each local IP target are kept under numbered keys that use the given
        // prefix, up to kScreenEntryMax.
        const NumberedKeys keys{target, prefix, fileid::kIPScreen, kScreenEntryMax};
        for (const std::string& entry : keys.read(store)) {
            const std::size_t comma = entry.rfind(',');
            rows.push_back({target, cutAtLast(entry, ','),
                            comma == std::string::npos ? std::string() : entry.substr(comma + 1)});
        }
    }
    return rows;
}

Rows ipScreenRows(KeyStore& store) {
    return screenRows(store, "IPScreen", "Remote IP");
}
Rows hostScreenRows(KeyStore& store) {
    return screenRows(store, "HostScreen", "Remote host");
}

// All domains are listed first and then all IPs, each row tagged with its kind.
Rows trustedRows(KeyStore& store) {
    const RelayTable table = parseRelayTable(kRelayFile.read(store));
    Rows rows{{"Kind", "Entry"}};
    for (const std::string& domain : table.domains) rows.push_back({"Domain", domain});
    for (const std::string& ip : table.ips) rows.push_back({"IP", ip});
    return rows;
}

// The tables that have no import of their own, written as plain comma-separated files.
struct Table {
    const char* name;
    Rows (*rows)(KeyStore&);
};
// Five tables. Adding a name here makes it valid for export, because both transferRequest and
// exportFromWorkDir look names up only through findTable.
constexpr Table kTables[] = {
    {"aliases", aliasRows},          {"ip-shield", shieldRows},      {"ip-screen", ipScreenRows},
    {"host-screen", hostScreenRows}, {"trusted-hosts", trustedRows},
};

// Linear scan with exact, case-sensitive matching; null when the name is not a table.
const Table* findTable(std::string_view name) {
    for (const Table& table : kTables)
        if (name == table.name) return &table;
    return nullptr;
}

int failed(const std::string& what) {
    std::fprintf(stderr, "tvconfig: %s\n", what.c_str());
    // Every failure goes to stderr with the program's prefix and returns kExitFailed.
    return kExitFailed;
}

// An empty error means the file was written. The "what" text is printed only in that case.
int written(const std::string& error, const std::string& what, const fs::path& file) {
    if (!error.empty()) return failed(error);
    std::printf("%s written to %s\n", what.c_str(), file.c_str());
    return kExitOk;
}

// A count with its noun, "1 entry" or "2 entries".
std::string counted(std::size_t n, const char* one, const char* many) {
    // counted(1, "entry", "entries") gives "1 entry"; 0 and 2 take the plural, as in "0 entries".
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The file is written even when some accounts are left out. Each left-out account is reported on
// stderr and makes the exit status kExitFailed.
int exportAccountFile(const TransferRequest& request, ProgramLibraries& libraries) {
    const AccountExportOutcome outcome = exportAccounts(
        libraries.user().api(), {request.file, request.domain, request.withPasswords});
    if (!outcome.error.empty()) return failed(outcome.error);
    // With a domain of example.org the message reads "3 accounts of example.org written to FILE".
    const std::string of = request.domain.empty() ? std::string() : " of " + request.domain;
    std::printf("%s%s written to %s%s\n", counted(outcome.written, "account", "accounts").c_str(),
                of.c_str(), request.file.c_str(),
                request.withPasswords ? " with their passwords" : "");
    for (const LeftOutAccount& account : outcome.leftOut)
        std::fprintf(stderr, "tvconfig: %s not written: %s\n", account.address.c_str(),
                     account.why.c_str());
    return outcome.leftOut.empty() ? kExitOk : kExitFailed;
}

int exportMemberFile(const TransferRequest& request, ProgramLibraries& libraries) {
    // The list library is loaded here, only when members are exported. Its nonzero code is shown
    // in the message.
    if (int err = libraries.loadListLibrary(); err != 0)
        return failed("the list database library could not be loaded (" + std::to_string(err) +
                      ")");
    const TvListApi& lists = libraries.list().api();
    if (!lists.TV_ListExists(request.list.c_str()))
        return failed("there is no mailing list " + request.list);
    const std::vector<ListMember> members = readListMembers(lists, request.list);
    const MemberExport exported = exportMembers(members);
    if (std::string error = replaceFileAtomically(request.file, exported.text); !error.empty())
        return failed(error);
    // The count excludes left-out members: 10 members with 2 left out prints "8 members".
    std::printf("%s of %s written to %s\n",
                counted(members.size() - exported.leftOut.size(), "member", "members").c_str(),
                request.list.c_str(), request.file.c_str());
    for (const std::string& address : exported.leftOut)
        std::fprintf(stderr, "tvconfig: %s not written: the member import would not read it back\n",
                     address.c_str());
    return exported.leftOut.empty() ? kExitOk : kExitFailed;
}

}  // namespace

// Checks run in a fixed order, and the first failure prints a usage error and returns nothing. The
// order is: import only for hosts, then a known name, then the word count, then the account-only
// options, then a non-empty --domain. words must hold at least one word, because words[0] is read
// before any check.
std::optional<TransferRequest> transferRequest(bool import, std::span<const std::string> words,
                                               const std::optional<std::string>& domain,
                                               bool withPasswords) {
    TransferRequest request{import, words[0], {}, {}, domain.value_or(""), withPasswords};
    const char* command = import ? "import" : "export";
    const auto refuse = [](const std::string& what) {
        usageError(what);
        return std::nullopt;
    };
    // So "import accounts FILE" is refused before its name or word count is looked at.
    if (import && request.what != "hosts") return refuse("import takes only hosts");
    const bool members = request.what == "members";
    if (!members && request.what != "accounts" && request.what != "hosts" &&
        !findTable(request.what))
        return refuse("unknown export '" + request.what +
                      "': one of accounts, members, aliases, ip-shield, ip-screen, host-screen, "
                      "trusted-hosts, hosts");
    // "export members LIST FILE" takes three words; every other kind takes two, the name and FILE.
    if (words.size() != (members ? 3u : 2u))
        return refuse(std::string(command) + " " + request.what +
                      (members ? " needs LIST and FILE" : " takes one FILE"));
    if ((domain || withPasswords) && request.what != "accounts")
        return refuse("--domain and --with-passwords are for export accounts only");
    // "--domain" given with an empty value is refused, rather than being read as every domain.
    if (domain && domain->empty()) return refuse("--domain needs a value");
    if (members) request.list = words[1];
    // The file is always the last word, for both the two-word and the three-word forms.
    request.file = words.back();
    return request;
}

int transferHostBook(const TransferRequest& request, const fs::path& home) {
    const fs::path bookFile = home / kHostBookFile;
    if (!request.import) {
        // Exporting reads the book in place and creates nothing in the home.
        HostBook book(bookFile);
        // Logon names go with the hosts: the file is its owner's alone, as the host book is.
        return written(replacePrivateFileAtomically(request.file, hostBookText(book)),
                       counted(book.hosts().size(), "host", "hosts"), request.file);
    }
    // Importing creates the private home directory first, so the book file can be written into it.
    if (!ensurePrivateDirectory(home)) return failed("Could not create " + home.string());
    HostBook book(bookFile);
    const HostBookImport result = importHostBook(request.file, book);
    if (!result.error.empty()) return failed(result.error);
    std::printf("%s remembered in %s\n",
                counted(static_cast<std::size_t>(result.remembered), "host", "hosts").c_str(),
                bookFile.c_str());
    for (const std::string& refused : result.refused)
        std::fprintf(stderr, "tvconfig: %s: %s\n", request.file.c_str(), refused.c_str());
    // Hosts that were refused are reported one by one and make the status kExitFailed, even though
    // the others were remembered.
    return result.refused.empty() ? kExitOk : kExitFailed;
}

// table is dereferenced without a null check. So the request must come from transferRequest, with
// its name already checked, and "hosts" must have gone to transferHostBook.
int exportFromWorkDir(const TransferRequest& request, ProgramLibraries& libraries,
                      KeyStore& store) {
    if (request.what == "accounts") return exportAccountFile(request, libraries);
    if (request.what == "members") return exportMemberFile(request, libraries);
    const Table* table = findTable(request.what);
    const Rows rows = table->rows(store);
    // rows.size() - 1 leaves out the header, which is always the first row.
    return written(replaceFileAtomically(request.file, csvText(rows)),
                   counted(rows.size() - 1, "entry", "entries"), request.file);
}

}  // namespace tv
