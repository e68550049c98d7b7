#include "modules/tvuser/file_ids.h"

#include "modules/tvuser/c_boundary.h"
#include "modules/tvuser/library_state.h"
#include "platform/file_names.h"
#include "store/tvuser_api.h"

namespace tv::tvuser {
namespace {

struct FileId {
    int id;
    const char* name;
};

constexpr FileId kFiles[] = {
    {0, "Tervane.ini"},
    {1, "Domains.dat"},
    // Message files of new accounts ($HELPFILE$, $ACCTINFOFILE$, $WELCOMEFILE$).
    {2, "Help.txt"},
    {8, "AcctInfo.txt"},
    {9, "Welcome.txt"},
    {10, "Locations.dat"},
    {12, "Alias.dat"},
    {13, "Translat.dat"},
    {14, "TransXcpt.dat"},  // header translation exceptions
    {15, "WebAcces.dat"},
    {18, "IPShield.dat"},
    {19, "Forward.dat"},
    {21, "Formats.dat"},
    {22, "AutoResp.dat"},
    {23, "Gateways.dat"},
    {26, "MultiFetch.dat"},
    {27, "IPCache.dat"},
    {29, "NoCache.dat"},
    {30, "Priority.dat"},
    {31, "Excption.dat"},
    {32, "DlUnless.dat"},
    {33, "FwUnless.dat"},
    {34, "DvUnless.dat"},  // DomainFetch: deliver foreign mail unless
    {37, "IPScreen.dat"},
    {38, "Relay.dat"},
    {40, "UserList.dat"},
    {41, "DomainFetch.ini"},
    {42, "SpamBlck.dat"},
    {43, "SpamXcpt.dat"},
    {44, "SpamCach.dat"},
    {46, "Schedule.dat"},
    {47, "CFilter.ini"},
    {49, "DfetchXtra.dat"},
    {51, "AvSchedule.dat"},
    {52, "Guardian.dat"},
    {68, "Calendar.dat"},
    // [ListPrune] and [Submission Addresses] are single sections of server settings: they live
    // in the main settings file so that an update carries them to the server.
    {71, "Tervane.ini"},
    {72, "QueueCounts.ini"},  // [QueueCounts], written by the server for the download
    {74, "Tervane.ini"},
    {75, "PubFolders.dat"},  // one section per public folder
    {77, "Tarpit.dat"},
    {102, "GroupWareUsers.dat"},
};

}  // namespace

std::string_view fileName(int fileId) {
    for (const FileId& f : kFiles) {
        if (f.id == fileId) return f.name;
    }
    return {};
}

std::filesystem::path filePath(int fileId) {
    const std::string_view name = fileName(fileId);
    if (name.empty() || workDir().empty()) return {};
    return findNoCase(workDir(), name);
}

}  // namespace tv::tvuser

extern "C" int TV_GetDBPath(char* buffer, int fileId) {
    using namespace tv::tvuser;
    copyOut({}, buffer, TVUSER_PATH_MAX);
    return guarded(0, [&] {
        const std::string path = filePath(fileId).string();
        // A cut path would name another file: too long yields none.
        return path.size() < TVUSER_PATH_MAX ? copyOut(path, buffer, TVUSER_PATH_MAX) : 0;
    });
}
