/*
 * Fixed name tables decide which site files an upload may replace: the administrator set has 35
 * exact names and six wildcard groups, the supervisor set eight names and two groups. Both
 * accessors choose by access level, and every level other than Administrator gets the supervisor
 * set. They return views of static arrays, so the spans stay valid for the whole run. regularFiles
 * lists a directory's plain files by name.
 */
#include "tools/tvserver-sim/site_files.h"

#include <algorithm>
#include <array>

namespace tv::sim {

namespace {

// The last entry is the shared public-folders constant from the header, so renaming that file
// changes this set with it.
constexpr std::array<std::string_view, 35> kAdministratorFiles = {
    "Tervane.ini",  "DomainFetch.ini", "DfetchXtra.dat",     "Tarpit.dat",
    "CFilter.ini",  "TVSTATS.INI",     "UserList.dat",       "WebAcces.dat",
    "AutoResp.dat", "Guardian.dat",    "GroupWareUsers.dat", "Locations.dat",
    "Calendar.dat", "Alias.dat",       "Translat.dat",       "Domains.dat",
    "IPShield.dat", "IPScreen.dat",    "SpamBlck.dat",       "SpamXcpt.dat",
    "SpamCach.dat", "Forward.dat",     "Formats.dat",        "MultiFetch.dat",
    "IPCache.dat",  "NoCache.dat",     "Schedule.dat",       "AvSchedule.dat",
    "Priority.dat", "Gateways.dat",    "DlUnless.dat",       "FwUnless.dat",
    "Excption.dat", "Relay.dat",       kPublicFoldersFile};
constexpr std::array<std::string_view, 6> kAdministratorPatterns = {"CF*.DAT", "*.GRP", "*.CAT",
                                                                    "*.MBF",   "*.RSP", "*.SUP"};

constexpr std::array<std::string_view, 8> kSupervisorFiles = {
    "UserList.dat", "WebAcces.dat", "AutoResp.dat", "Guardian.dat",
    "Alias.dat",    "Forward.dat",  "Formats.dat",  "MultiFetch.dat"};
constexpr std::array<std::string_view, 2> kSupervisorPatterns = {"*.MBF", "*.RSP"};

}  // namespace

std::span<const std::string_view> uploadFiles(AccessLevel level) {
    if (level == AccessLevel::Administrator) return kAdministratorFiles;
    return kSupervisorFiles;
}

std::span<const std::string_view> uploadPatterns(AccessLevel level) {
    if (level == AccessLevel::Administrator) return kAdministratorPatterns;
    return kSupervisorPatterns;
}

// The error_code overloads mean a directory that cannot be opened yields an empty list, and an
// entry whose type cannot be read is skipped.
std::vector<std::string> regularFiles(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
    // Directory iteration order is unspecified, so sorting gives callers the same order on every
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tv::sim
