#pragma once
// The server's file names are looked up ignoring letter case, as on its own file system.
#include <filesystem>
#include <string_view>

namespace tv {

// The entry of dir whose name equals `name` ignoring ASCII case (an exact match preferred);
// dir / name when there is none.
std::filesystem::path findNoCase(const std::filesystem::path& dir, std::string_view name);

}  // namespace tv
