#pragma once
// The application home: the writable directory that holds the program's own settings, the
// host book and the work directory.
#include <filesystem>
#include <string>

namespace tv {

// explicitHome (from --home) when given, else $TVCONFIG_HOME, else $XDG_DATA_HOME/tvconfig,
// else ~/.local/share/tvconfig.
std::filesystem::path applicationHome(const std::string& explicitHome = {});

// Creates dir (and its parents) with mode 0700 when missing; false when it does not exist
// afterwards.
bool ensurePrivateDirectory(const std::filesystem::path& dir);

}  // namespace tv
