#pragma once
// The content filter program ("cfilter" beside the executable, when installed): its two command
// lines, as argument vectors that never pass through a shell.
#include <filesystem>
#include <string>
#include <vector>

#include "store/ntutil_api.h"

namespace tv {

class KeyStore;

std::filesystem::path contentFilterProgram(const std::filesystem::path& programDir);
// The program exists and may be run.
bool contentFilterInstalled(const std::filesystem::path& programDir);

// cfilter <CFilter.ini> /M:<window>
std::vector<std::string> contentFilterCommand(const std::filesystem::path& programDir,
                                              const std::string& settingsFile,
                                              unsigned long long window);
// cfilter /a /M:<window> <CFilter.ini>
std::vector<std::string> antivirusCommand(const std::filesystem::path& programDir,
                                          const std::string& settingsFile,
                                          unsigned long long window);

// The account the anti-virus settings run under: [Advanced] NTLogonName, NTPassword and
// NTDomain, each cut to the record's 31 characters.
NTUtilLogon antivirusLogon(KeyStore& store);

inline constexpr const char* kExternalProgramFailed =
    "External program could not be executed.  This could be because of invalid account "
    "information specified in the System Service | Network Resource Access dialog.";

}  // namespace tv
