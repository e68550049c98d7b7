#pragma once
// The files of a simulated site: which of them an upload of each access level may replace,
// and the few files the simulator itself reads or writes.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tvserver-sim/users.h"

namespace tv::sim {

inline constexpr std::string_view kDirectiveFile = "TVCONFIG.DIS";
inline constexpr std::string_view kMainIni = "Tervane.ini";
inline constexpr std::string_view kDomainFetchIni = "DomainFetch.ini";
// Directive lines of uploads that change no file (account and list requests, +APPLY...).
inline constexpr std::string_view kDirectivesLog = "directives.log";
// One section per public folder, announced to clients as "+PUBLIC_FOLDER name, description".
inline constexpr std::string_view kPublicFoldersFile = "PubFolders.dat";

// "+FILE" names an upload of this level may carry, in the order the client sends them.
std::span<const std::string_view> uploadFiles(AccessLevel level);
// "+UPDATE" wildcard groups of this level.
std::span<const std::string_view> uploadPatterns(AccessLevel level);

// Names of the regular files of dir, sorted.
std::vector<std::string> regularFiles(const std::filesystem::path& dir);

}  // namespace tv::sim
