#pragma once
// The file ids of the key operations and TV_GetDBPath, and the work directory file each one
// names. Nothing else in the program spells a file id as a number.
#include <string_view>

namespace tv::fileid {

inline constexpr int kMain = 0;  // Tervane.ini: the server's settings
inline constexpr int kDomains = 1;
// Message files of new accounts ($HELPFILE$, $ACCTINFOFILE$, $WELCOMEFILE$).
inline constexpr int kHelpText = 2;
inline constexpr int kAccountInfoText = 8;
inline constexpr int kWelcomeText = 9;
inline constexpr int kLocations = 10;
inline constexpr int kAliases = 12;
inline constexpr int kTranslations = 13;
inline constexpr int kTranslationExceptions = 14;
inline constexpr int kWebAccess = 15;
inline constexpr int kIPShield = 18;
inline constexpr int kForward = 19;
inline constexpr int kFormats = 21;
inline constexpr int kAutoResponders = 22;
inline constexpr int kGateways = 23;
inline constexpr int kMultiFetch = 26;
inline constexpr int kIPCache = 27;
inline constexpr int kNoCache = 29;
inline constexpr int kPriority = 30;
inline constexpr int kExceptions = 31;
inline constexpr int kDownloadUnless = 32;
inline constexpr int kForwardUnless = 33;
inline constexpr int kDeliverUnless = 34;  // DomainFetch: deliver foreign mail unless
inline constexpr int kIPScreen = 37;
inline constexpr int kRelay = 38;
inline constexpr int kUserList = 40;
inline constexpr int kDomainFetch = 41;
inline constexpr int kSpamBlock = 42;
inline constexpr int kSpamExceptions = 43;
inline constexpr int kSpamCache = 44;
inline constexpr int kSchedule = 46;
inline constexpr int kContentFilter = 47;
inline constexpr int kDomainFetchExtra = 49;
inline constexpr int kAntiVirusSchedule = 51;
inline constexpr int kGuardian = 52;
inline constexpr int kCalendar = 68;
// [ListPrune] and [Submission Addresses] are single sections of server settings: they live in
// the main settings file so that an update carries them to the server.
inline constexpr int kListPrune = 71;
inline constexpr int kQueueCounts = 72;  // [QueueCounts], written by the server for the download
inline constexpr int kSubmissionAddresses = 74;
inline constexpr int kPublicFolders = 75;  // one section per public folder
inline constexpr int kTarpit = 77;
inline constexpr int kGroupWareUsers = 102;

struct FileName {
    int id;
    std::string_view name;
};

inline constexpr FileName kFileNames[] = {
    {kMain, "Tervane.ini"},
    {kDomains, "Domains.dat"},
    {kHelpText, "Help.txt"},
    {kAccountInfoText, "AcctInfo.txt"},
    {kWelcomeText, "Welcome.txt"},
    {kLocations, "Locations.dat"},
    {kAliases, "Alias.dat"},
    {kTranslations, "Translat.dat"},
    {kTranslationExceptions, "TransXcpt.dat"},
    {kWebAccess, "WebAcces.dat"},
    {kIPShield, "IPShield.dat"},
    {kForward, "Forward.dat"},
    {kFormats, "Formats.dat"},
    {kAutoResponders, "AutoResp.dat"},
    {kGateways, "Gateways.dat"},
    {kMultiFetch, "MultiFetch.dat"},
    {kIPCache, "IPCache.dat"},
    {kNoCache, "NoCache.dat"},
    {kPriority, "Priority.dat"},
    {kExceptions, "Excption.dat"},
    {kDownloadUnless, "DlUnless.dat"},
    {kForwardUnless, "FwUnless.dat"},
    {kDeliverUnless, "DvUnless.dat"},
    {kIPScreen, "IPScreen.dat"},
    {kRelay, "Relay.dat"},
    {kUserList, "UserList.dat"},
    {kDomainFetch, "DomainFetch.ini"},
    {kSpamBlock, "SpamBlck.dat"},
    {kSpamExceptions, "SpamXcpt.dat"},
    {kSpamCache, "SpamCach.dat"},
    {kSchedule, "Schedule.dat"},
    {kContentFilter, "CFilter.ini"},
    {kDomainFetchExtra, "DfetchXtra.dat"},
    {kAntiVirusSchedule, "AvSchedule.dat"},
    {kGuardian, "Guardian.dat"},
    {kCalendar, "Calendar.dat"},
    {kListPrune, "Tervane.ini"},
    {kQueueCounts, "QueueCounts.ini"},
    {kSubmissionAddresses, "Tervane.ini"},
    {kPublicFolders, "PubFolders.dat"},
    {kTarpit, "Tarpit.dat"},
    {kGroupWareUsers, "GroupWareUsers.dat"},
};

// The work directory file of that id; empty for an unknown id.
constexpr std::string_view fileName(int id) {
    for (const FileName& f : kFileNames)
        if (f.id == id) return f.name;
    return {};
}

}  // namespace tv::fileid
