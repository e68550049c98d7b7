#pragma once
// State of the loaded library that every part of it shares: the work directory that the
// program's home decides.
#include <filesystem>

namespace tv::tvuser {

// Sets the program home; the work directory becomes <home>/TVCFGWRK. An empty home clears it.
void setHomeDir(const std::filesystem::path& home);
// Empty until a home is set.
const std::filesystem::path& workDir();

}  // namespace tv::tvuser
