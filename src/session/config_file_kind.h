#pragma once
// What kind of file of the work directory a configuration file is, so that a comparison of two
// of its versions can speak in the file's own terms: INI keys, lines, accounts, or sizes.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace tv {

enum class ConfigFileKind {
    Ini,       // sections of keys, read through the profile functions
    Lines,     // one entry per line: aliases, tables, lists, most .dat files
    Accounts,  // UserList.dat: one account record per line
    Binary,    // not text, or too large to compare line by line: compared by size and bytes
};

inline constexpr const char* kAccountDatabaseName = "UserList.dat";
// Text files above this are summarised by size (the account database excepted).
inline constexpr std::uintmax_t kLargestComparedText = 16u << 20;

// By name first (UserList.dat, *.ini), then by the head of the content: a NUL byte or a size
// above kLargestComparedText makes a file binary, a first meaningful line "[...]" an INI file.
// A UTF-16 INI file (byte order mark FF FE) stays INI.
ConfigFileKind classifyConfigFile(std::string_view name, std::string_view head,
                                  std::uintmax_t size);
// The same for a file on disk, reading only its head.
ConfigFileKind classifyConfigFile(const std::filesystem::path& file);

// False for what a transfer leaves in the work directory beside the server's files: the
// received data and packet files, the session file HOST.INI (credentials), the directive files,
// temporary files and hidden entries; and for TVSTATS.INI, which uploads take from the home.
bool isConfigurationFile(std::string_view name);

// The configuration files of dir (regular files only), sorted by name.
std::vector<std::filesystem::path> configurationFiles(const std::filesystem::path& dir);

}  // namespace tv
