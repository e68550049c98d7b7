/*
 * Writes the directive file an upload carries and collects the paths that go into its archive.
 * buildUpdate writes the mode's command line, then for an Update the +FILE and +UPDATE lines of
 * the file set the access level allows, then the pending deletion directives, +APPLY and the
 * remaining pending directives, each line ending in CR LF. writeFileSet adds each file's path to
 * the list as it writes that file's directive, so the directives and the list name the same files
 * in the same order.
 */
#include "session/update_builder.h"

#include <array>
#include <fstream>
#include <span>

#include "store/file_ids.h"
#include "store/key_store.h"

namespace tv {
namespace {

struct SetFile {
    const char* name;
    int fileId;  // kProgramDirFile: taken from the program directory
};
constexpr int kProgramDirFile = -1;

// The public folder tree comes last: the editor of that name writes it, and without it here its
// changes would never reach the server.
constexpr std::array<SetFile, 35> kAdministratorFiles{{
    {"Tervane.ini", 0},
    {"DomainFetch.ini", 41},
    {"DfetchXtra.dat", 49},
    {"Tarpit.dat", 77},
    {"CFilter.ini", 47},
    {"TVSTATS.INI", kProgramDirFile},
    {"UserList.dat", 40},
    {"WebAcces.dat", 15},
    {"AutoResp.dat", 22},
    {"Guardian.dat", 52},
    {"GroupWareUsers.dat", 102},
    {"Locations.dat", 10},
    {"Calendar.dat", 68},
    {"Alias.dat", 12},
    {"Translat.dat", 13},
    {"Domains.dat", 1},
    {"IPShield.dat", 18},
    {"IPScreen.dat", 37},
    {"SpamBlck.dat", 42},
    {"SpamXcpt.dat", 43},
    {"SpamCach.dat", 44},
    {"Forward.dat", 19},
    {"Formats.dat", 21},
    {"MultiFetch.dat", 26},
    {"IPCache.dat", 27},
    {"NoCache.dat", 29},
    {"Schedule.dat", 46},
    {"AvSchedule.dat", 51},
    {"Priority.dat", 30},
    {"Gateways.dat", 23},
    {"DlUnless.dat", 32},
    {"FwUnless.dat", 33},
    {"Excption.dat", 31},
    {"Relay.dat", 38},
    {"PubFolders.dat", fileid::kPublicFolders},
}};
// Wildcard patterns of the work directory, written as +UPDATE lines and put into the list
// unexpanded.
constexpr std::array<const char*, 6> kAdministratorGroups{"CF*.DAT", "*.GRP", "*.CAT",
                                                          "*.MBF",   "*.RSP", "*.SUP"};

// A supervisor uploads a subset of the administrator files, under the same ids.
constexpr std::array<SetFile, 8> kSupervisorFiles{{
    {"UserList.dat", 40},
    {"WebAcces.dat", 15},
    {"AutoResp.dat", 22},
    {"Guardian.dat", 52},
    {"Alias.dat", 12},
    {"Forward.dat", 19},
    {"Formats.dat", 21},
    {"MultiFetch.dat", 26},
}};
constexpr std::array<const char*, 2> kSupervisorGroups{"*.MBF", "*.RSP"};

void writeFileSet(std::ofstream& out, std::string& fileList, const UpdateRequest& request,
                  std::span<const SetFile> files, std::span<const char* const> groups) {
    for (const SetFile& f : files) {
        // TVSTATS.INI is the only file taken from the program directory; every other entry goes
        // through request.files, which is dereferenced here and so must be non-null for an Update
        // that writes a file set.
        std::string path = f.fileId == kProgramDirFile ? (request.programDir / f.name).string()
                                                       : request.files->path(f.fileId);
        out << "+FILE " << f.name << "\r\n";
        fileList += path;
        fileList += '|';
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        out << "+UPDATE " << groups[i] << "\r\n";
        fileList += (request.workDir / groups[i]).string();
        if (i + 1 < groups.size()) fileList += '|';
    }
}

}  // namespace

// Process, antivirus-update and MultiFetch commands are written at any access level, the other
// toggles only for an administrator; e.g. ToggleSmtp as supervisor gives an empty string and so no
// line.
std::string modeDirective(SessionMode mode, AccessLevel access) {
    const bool admin = access == AccessLevel::Administrator;
    switch (mode) {
        case SessionMode::ProcessQueues:
            return "+PROCNOW";
        case SessionMode::ProcessRetry:
            return "+PROCRETR";
        case SessionMode::ProcessBad:
            return "+PROCBAD";
        case SessionMode::UpdateAntivirus:
            return "+UPDATEAV";
        case SessionMode::ToggleMultiFetch:
            return "+TOGGLE_MULTIFETCHSERVER";
        case SessionMode::ToggleSmtp:
            return admin ? "+TOGGLE_SMTPSERVER" : "";
        case SessionMode::TogglePop:
            return admin ? "+TOGGLE_POPSERVER" : "";
        case SessionMode::ToggleImap:
            return admin ? "+TOGGLE_IMAPSERVER" : "";
        case SessionMode::ToggleLdap:
            return admin ? "+TOGGLE_LDAPSERVER" : "";
        case SessionMode::ToggleAntivirus:
            return admin ? "+TOGGLE_DKAVSERVER" : "";
        case SessionMode::ToggleDomainFetch:
            return admin ? "+TOGGLE_DOMAINFETCHSERVER" : "";
        case SessionMode::ToggleHelmweb:
            return admin ? "+TOGGLE_HELMWEBSERVER" : "";
        case SessionMode::ToggleQuillweb:
            return admin ? "+TOGGLE_QUILLWEBSERVER" : "";
        case SessionMode::Gather:
        case SessionMode::Update:
            return "";
    }
    return "";
}

UpdateBuild buildUpdate(const UpdateRequest& request) {
    UpdateBuild build;
    // The directive file always leads the list; with no file set, e.g. for a process command, the
    // list is that path and its '|'.
    build.fileList = request.directiveFile.string() + "|";

    // Text written with explicit CR LF: the server reads the file as a Windows text file.
    std::ofstream out(request.directiveFile, std::ios::binary | std::ios::trunc);
    // An empty command writes no line, so an Update begins directly with its file set.
    if (std::string command = modeDirective(request.mode, request.access); !command.empty())
        out << command << "\r\n";

    // Only an Update uploads files; with AccessLevel::None it writes no set, only the pending
    // directives around +APPLY.
    if (request.mode == SessionMode::Update) {
        if (request.access == AccessLevel::Administrator)
            writeFileSet(out, build.fileList, request, kAdministratorFiles, kAdministratorGroups);
        else if (request.access == AccessLevel::Supervisor)
            writeFileSet(out, build.fileList, request, kSupervisorFiles, kSupervisorGroups);
    }

    // A null pending pointer is read as an empty list through this shared empty instance.
    static const PendingDirectives kNone;
    const auto& pending = request.pending ? request.pending->lines() : kNone.lines();
    // Deletion directives go before +APPLY and every other pending line after it, each group in
    // its stored order.
    for (const std::string& line : pending)
        if (isDeletionDirective(line)) out << line << "\r\n";
    out << "+APPLY\r\n";
    for (const std::string& line : pending)
        if (!isDeletionDirective(line)) out << line << "\r\n";

    out.close();
    // The stream's state after close reflects a failed open, any failed write and the close
    // itself.
    build.written = static_cast<bool>(out);
    return build;
}

}  // namespace tv
