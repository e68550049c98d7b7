#pragma once
// The server's configuration files by file id, resolved inside the work directory.
#include <filesystem>
#include <string_view>

namespace tv::tvuser {

// The file's name as the server spells it; empty for an unknown id.
std::string_view fileName(int fileId);

// The file with that id in the work directory, an existing entry matched ignoring letter case;
// empty for an unknown id and while no work directory is set.
std::filesystem::path filePath(int fileId);

}  // namespace tv::tvuser
