#pragma once
// The download packet: every file of the site plus a TVCONFIG.DIS for the logon, zipped and
// written in the base64 text form.
#include <filesystem>
#include <string>

#include "tools/tvserver-sim/users.h"

namespace tv::sim {

// TVCONFIG.DIS of a download: "+ACCESS", "+DOMAIN", "+DISPLAY" and one "+PUBLIC_FOLDER" line per
// public folder; for a supervisor also the [Templates] and [Domain] sections of Tervane.ini.
std::string downloadDirectives(const std::filesystem::path& site, AccessLevel level);

// Builds the packet in the scratch directory; on success `text` names its text form. With
// `corrupt` the archive is cut in half before it is encoded. Returns an error text, empty on
// success.
std::string buildPacket(const std::filesystem::path& site, AccessLevel level,
                        const std::filesystem::path& scratch, bool corrupt,
                        std::filesystem::path& text);

}  // namespace tv::sim
