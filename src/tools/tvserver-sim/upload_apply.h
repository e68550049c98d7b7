#pragma once
// Applying an unpacked upload to the site, as the server does with an update or command
// packet:
// - "+FILE name" replaces (or adds) the site file of that name, matched ignoring case; a named
//   file the upload does not hold leaves the site's file alone;
// - "+UPDATE pattern" installs every uploaded file that matches and deletes the site files that
//   match but are missing from the upload: the client's group is authoritative, which is how
//   deleted lists, catalogs and formats disappear;
// - the server switch directives invert their switch ([Transfer] of Tervane.ini, or
//   [DomainFetch] UseDomainFetch of DomainFetch.ini);
// - every other directive line is appended to directives.log of the site.
// Only the file set and groups of the logon's access level are honoured, and a supervisor may
// switch only the MultiFetch server; anything else is skipped and reported.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/tvserver-sim/users.h"

namespace tv::sim {

struct ApplyResult {
    // Empty on success. A missing directive file changes nothing; a file that cannot be
    // installed stops the apply with the files before it already in place.
    std::string error;
    int replaced = 0;                   // files installed
    int deleted = 0;                    // files a group no longer holds
    std::vector<std::string> switches;  // "Key=Yes" for each switch inverted
    std::vector<std::string> skipped;   // directives not allowed at this level
};

ApplyResult applyUpload(const std::filesystem::path& site, const std::filesystem::path& unpacked,
                        AccessLevel level);

}  // namespace tv::sim
