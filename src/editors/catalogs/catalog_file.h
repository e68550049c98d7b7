#pragma once
// A file catalog of the work directory: "NAME.CAT", a block of '#' comment lines, then one
// file name per line.
#include "shell/line_source.h"

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tv {

// Why a new catalog cannot take this name, empty when it can. Names become file names, and a
// name already in use (in any letter case) would open the existing catalog.
std::string catalogNameRefusal(std::string_view name, std::span<const std::string> existing);

// Whether a file name can stand on a line of its own: one beginning with '#' would read back
// as a comment and be lost.
bool isCatalogEntry(std::string_view entry);

// The lines of the catalog that `name` gives at the time of each load and save. The comment
// block is kept as it was read; a new catalog starts with one naming it. Lines saved under the
// name and as they were loaded leave the file untouched; a catalog named after its load (a new
// one) is written even when empty.
LineSource catalogSource(const std::filesystem::path& workDir, std::function<std::string()> name);

}  // namespace tv
