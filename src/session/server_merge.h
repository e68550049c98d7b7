#pragma once
// What the server changed since the download, merged into the work directory before an
// update, so that the upload does not overwrite what someone else changed on the server
// meanwhile. Base is the configuration as downloaded, ours the work directory, theirs a copy of
// the server's configuration fetched just before the update.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "session/config_file_kind.h"
#include "store/three_way_merge.h"

namespace tv {

// One file the server changed while the work directory kept it too, or changed it as well.
struct FileMerge {
    std::string name;
    ConfigFileKind kind = ConfigFileKind::Lines;
    // The bytes of each side; none where that side has no such file.
    std::optional<std::string> base, ours, theirs;
    std::vector<merge::Conflict> conflicts;  // in the order their choices are given
};

struct ServerChanges {
    std::vector<FileMerge> files;  // by name
    bool serverChanged() const { return !files.empty(); }
    std::size_t conflictCount() const;
};

// The files of the base the server changed, each merged with the work directory's. Files are
// matched by name ignoring case; only configuration files count (isConfigurationFile).
ServerChanges findServerChanges(const std::filesystem::path& base,
                                const std::filesystem::path& workDir,
                                const std::filesystem::path& server);

// Writes the merged files into the work directory, each conflict settled by its choice (in
// the order of the files and their conflicts; missing choices keep ours). Empty on success,
// else what could not be written.
std::string applyServerChanges(const ServerChanges& changes, std::span<const merge::Side> choices,
                               const std::filesystem::path& workDir);

// The conflicts, each as "FILE ITEM" and its three sides on lines of their own ("downloaded:",
// "this copy:", "server:"), secrets hidden.
std::string conflictListing(const ServerChanges& changes);

}  // namespace tv
