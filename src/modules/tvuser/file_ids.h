#pragma once
// The server's configuration files by file id, resolved inside the work directory.
#include <filesystem>

namespace tv::tvuser {

// The file with that id in the work directory, an existing entry matched ignoring letter case;
// empty for an unknown id and while no work directory is set.
std::filesystem::path filePath(int fileId);

}  // namespace tv::tvuser
