// Unpacking a received packet into a fresh folder: whatever the archive holds, nothing appears
// beside the folder or above it, and nothing inside it leads out of it.
#include "session/packet_zip.h"
#include "session/scratch_dir.h"

#include "require.h"

#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every name below dir, links listed and not followed.
std::set<fs::path> listing(const fs::path& dir) {
    std::set<fs::path> names;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        names.insert(it->path());
    tv::fuzz::require(!ec);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tv::fuzz::require;
    // parent/ holds the archive and the target folder, and parent/../ holds parent alone.
    static const tv::test::ScratchDir scratch;
    const fs::path parent = scratch.path() / "parent";
    const fs::path folder = parent / "TVCFGWRK";
    fs::create_directories(folder);
    const fs::path archive =
        scratch.write("parent/Packet.zip", {reinterpret_cast<const char*>(data), size});
    const std::set<fs::path> above = listing(scratch.path());

    tv::packet::unzipTo(archive, folder);

    std::set<fs::path> now = listing(scratch.path());
    for (const fs::path& name : listing(folder)) {
        require(fs::is_regular_file(fs::symlink_status(name)));
        require(name.parent_path() == folder);
        now.erase(name);
    }
    require(now == above);
    fs::remove_all(parent);
    return 0;
}
