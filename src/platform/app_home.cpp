/*
 * Chooses the application home from an explicit argument, then from environment variables, and
 * finally from the user's home directory. It also creates an owner-only directory when one is
 * missing.
 */
#include "platform/app_home.h"

#include <sys/stat.h>

#include <cstdlib>

namespace tv {

std::filesystem::path applicationHome(const std::string& explicitHome) {
    if (!explicitHome.empty()) return explicitHome;
    if (const char* home = std::getenv("TVCONFIG_HOME"); home && *home) return home;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::filesystem::path(data) / "tvconfig";
    const char* user = std::getenv("HOME");
    // Without HOME the path falls back to one relative to the current directory.
    return std::filesystem::path(user && *user ? user : ".") / ".local" / "share" / "tvconfig";
}

bool ensurePrivateDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) {
        // Parents are created with default permissions; only the last level gets 0700 from mkdir.
        // Neither call's failure is checked, because is_directory alone decides the result.
        std::filesystem::create_directories(dir.parent_path(), ec);
        ::mkdir(dir.c_str(), 0700);
    }
    return std::filesystem::is_directory(dir, ec);
}

}  // namespace tv
