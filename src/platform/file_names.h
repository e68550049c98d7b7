#pragma once
// The server's file names are looked up ignoring letter case, as on its own file system.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The entry of dir whose name equals `name` ignoring ASCII case (an exact match preferred);
// dir / name when there is none.
std::filesystem::path findNoCase(const std::filesystem::path& dir, std::string_view name);

// The names, without their extension, of the regular files of dir that match the wildcard
// pattern ignoring case ("*.grp" gives the mailing lists), sorted ignoring case.
std::vector<std::string> baseNamesMatching(const std::filesystem::path& dir,
                                           std::string_view pattern);

// Whether a name (of a list, a domain, ...) may become part of a file name in the work directory
// without reaching outside it: not empty, no '/', '\\', control character or "..".
bool isSafeFileStem(std::string_view name);

}  // namespace tv
