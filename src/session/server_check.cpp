/*
 * Compares a fetched copy of the server's configuration with the copy kept at the last download.
 * The merge base is the downloaded packet unpacked into its own folder when it exists and unpacks
 * cleanly, else the pristine files. A packet identical to the server's short-circuits to no
 * changes. The server copy and the unpacked base share one folder, so discardServerCopy removes
 * both at once.
 */
#include "session/server_check.h"

#include <system_error>

#include "common/atomic_file.h"
#include "platform/app_home.h"
#include "session/packet_zip.h"
#include "session/pristine_copy.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCheckFolder = "servercheck";
constexpr const char* kServerFolder = "server";
constexpr const char* kBaseFolder = "base";
constexpr const char* kPacketFile = "Packet.zip";

fs::path checkRoot(const fs::path& home) {
    return home / kCheckFolder;
}

// Either file failing to read gives false, so a missing server packet counts as different and the
// comparison goes on.
bool sameBytes(const fs::path& a, const fs::path& b) {
    std::string left, right;
    return readWholeFile(a, left) && readWholeFile(b, right) && left == right;
}

}  // namespace

fs::path serverCopyDirectory(const fs::path& home) {
    return checkRoot(home) / kServerFolder;
}

std::optional<ServerChanges> compareWithServerCopy(const fs::path& home, const fs::path& workDir) {
    if (!hasPristineCopy(home)) return std::nullopt;
    const fs::path server = serverCopyDirectory(home);
    std::error_code ec;
    // The packet as downloaded is the server's configuration before the program's own
    // after-download changes, which belong to this copy's side of the merge.
    fs::path base = pristineDirectory(home);
    if (const fs::path packet = downloadedPacket(home); fs::exists(packet, ec)) {
        // The same packet again: nothing changed, and nothing needs unpacking.
        if (sameBytes(packet, server / kPacketFile)) return ServerChanges{};
        const fs::path unpacked = checkRoot(home) / kBaseFolder;
        // An older unpack is removed first, so that its files cannot join the new base.
        fs::remove_all(unpacked, ec);
        // Only a clean kZipOk result switches the base; a failed or warned unpack leaves the
        // pristine files as base.
        if (ensurePrivateDirectory(unpacked) && packet::unzipTo(packet, unpacked) == packet::kZipOk)
            base = unpacked;
    }
    return findServerChanges(base, workDir, server);
}

std::string serverCheckSummary(const std::optional<ServerChanges>& changes) {
    if (!changes)
        return "No downloaded copy to compare with: the server's changes are not checked.";
    if (!changes->serverChanged())
        return "The server's configuration is unchanged since the download.";
    std::string names;
    // Names joined by commas, for example "a.ini, b.txt".
    for (const FileMerge& f : changes->files) names += (names.empty() ? "" : ", ") + f.name;
    const std::size_t conflicts = changes->conflictCount();
    // With two conflicts this ends "; 2 conflicts with this copy.", with one "; 1 conflict with
    // this copy.".
    return "The server changed since the download: " + names + "; " + std::to_string(conflicts) +
           (conflicts == 1 ? " conflict" : " conflicts") + " with this copy.";
}

void discardServerCopy(const fs::path& home) {
    std::error_code ec;
    fs::remove_all(checkRoot(home), ec);
}

}  // namespace tv
