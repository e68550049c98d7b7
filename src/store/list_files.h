#pragma once
// The mailing list files of the work directory, "<list>@<domain>.grp" in any letter case, as the
// program walks them when it rewrites or renames lists itself.
#include <filesystem>
#include <functional>
#include <string>

namespace tv {

// Calls visit with each list file's path; a non-empty result stops the walk and is returned.
// Returns why the directory could not be read, else an empty string.
std::string forEachListFile(const std::filesystem::path& workDir,
                            const std::function<std::string(const std::filesystem::path&)>& visit);

}  // namespace tv
