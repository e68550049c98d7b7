#pragma once
// The review of what an Update would send beyond what the last download brought: the changes
// from the pristine copy to the work directory, the program's own changes after the download
// kept apart, and the way back to the downloaded value of one file or one key.
#include <filesystem>
#include <optional>
#include <string>

#include "session/change_set.h"

namespace tv {

// Pristine copy -> work directory; none when nothing has been downloaded into this home.
std::optional<ChangeSet> changesSinceDownload(const std::filesystem::path& home,
                                              const std::filesystem::path& workDir);

// The packet as it came -> the pristine copy: what the program itself changed while loading
// the download. None when no packet was kept or it cannot be unpacked.
std::optional<ChangeSet> changesAfterDownload(const std::filesystem::path& home);

// Puts the pristine version of the file back into the work directory, or removes the file when
// the download had none. Returns an empty string on success, else what went wrong.
std::string revertFile(const std::filesystem::path& home, const std::filesystem::path& workDir,
                       const std::string& name);

// The same for one key of an INI file: its downloaded value, or no key when it had none.
std::string revertKey(const std::filesystem::path& home, const std::filesystem::path& workDir,
                      const std::string& name, const std::string& section, const std::string& key);

}  // namespace tv
