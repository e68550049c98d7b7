/*
 * Builds the paths, argument vectors and logon record for running the content filter program from
 * the program directory. Each command puts the program path first, then its arguments in a fixed
 * order. The window is passed as a single /M:<number> argument.
 */
#include "shell/content_filter.h"

#include <unistd.h>

#include <cstring>

#include "store/key_store.h"
#include "store/settings.h"

namespace tv {

namespace {

std::string windowArgument(unsigned long long window) {
    // For example, window 4660 gives "/M:4660".
    return "/M:" + std::to_string(window);
}

void copyField(char (&to)[NTUTIL_LOGON_FIELD_SIZE], const std::string& from) {
    // At most size-1 bytes are copied and a NUL always follows, so longer values are cut.
    const std::size_t n = std::min(from.size(), sizeof to - 1);
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

}  // namespace

std::filesystem::path contentFilterProgram(const std::filesystem::path& programDir) {
    return programDir / "cfilter";
}

bool contentFilterInstalled(const std::filesystem::path& programDir) {
    const auto program = contentFilterProgram(programDir);
    std::error_code ec;
    // With the error_code overload, a missing or unreadable path gives false instead of throwing;
    // access then requires execute permission.
    return std::filesystem::is_regular_file(program, ec) && ::access(program.c_str(), X_OK) == 0;
}

std::vector<std::string> contentFilterCommand(const std::filesystem::path& programDir,
                                              const std::string& settingsFile,
                                              unsigned long long window) {
    return {contentFilterProgram(programDir).string(), settingsFile, windowArgument(window)};
}

std::vector<std::string> antivirusCommand(const std::filesystem::path& programDir,
                                          const std::string& settingsFile,
                                          unsigned long long window) {
    return {contentFilterProgram(programDir).string(), "/a", windowArgument(window), settingsFile};
}

NTUtilLogon antivirusLogon(KeyStore& store) {
    Settings settings(store);
    // Value-initialised, so every byte after each copied string is zero.
    NTUtilLogon logon{};
    copyField(logon.logonName, settings.get(Setting::AdvancedNTLogonName));
    copyField(logon.password, settings.get(Setting::AdvancedNTPassword));
    copyField(logon.domain, settings.get(Setting::AdvancedNTDomain));
    return logon;
}

}  // namespace tv
