#pragma once
// The configuration as the last download left it, kept in the application home outside the
// work directory, so that what the administrator has changed since can be listed, compared
// and reverted. The copy is replaced whole: a new directory is written and flushed, then swapped
// with the old one in one rename, so that a reader sees the old copy or the new, never a mix.
//
//   <home>/pristine/           0700
//       files/                 0700: the configuration files as loaded (0600 each)
//       Packet.zip             0600: the packet as it came, before the program's own
//                                    after-download changes (absent when not given)
#include <filesystem>
#include <string>

namespace tv {

std::filesystem::path pristineRoot(const std::filesystem::path& home);
// The configuration files of the copy, flat, under their own names.
std::filesystem::path pristineDirectory(const std::filesystem::path& home);
// The downloaded packet of the copy; does not exist when none was kept.
std::filesystem::path downloadedPacket(const std::filesystem::path& home);

bool hasPristineCopy(const std::filesystem::path& home);

// Replaces the pristine copy with the configuration files of workDir (configurationFiles) and,
// when packet is not empty, a copy of that archive. Returns an empty string on success, else
// what went wrong; the old copy is then left as it was.
std::string keepPristineCopy(const std::filesystem::path& workDir,
                             const std::filesystem::path& home,
                             const std::filesystem::path& packet = {});

}  // namespace tv
