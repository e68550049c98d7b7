// Unpacking a packet while it arrives, in reads of any length, ends exactly as unpacking the
// whole archive file does: the same result and the same files, and no staging folder left.
#include "session/packet_zip.h"
#include "session/scratch_dir.h"
#include "session/zip_stream.h"

#include "require.h"
#include "split_reads.h"

#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = tv::test::ScratchDir::read(entry.path());
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tv::fuzz::require;
    static const tv::test::ScratchDir scratch;
    const tv::fuzz::SplitStream split = tv::fuzz::splitReads(data, size);
    const fs::path streamed = scratch.path() / "streamed";
    const fs::path whole = scratch.path() / "whole";
    fs::create_directories(streamed);
    fs::create_directories(whole);
    const fs::path archive = scratch.write("Packet.zip", split.stream);

    int result = 0;
    {
        tv::packet::StreamingUnzip unzip(streamed / ".staging");
        for (const std::string_view read : split.reads) unzip.feed(read);
        result = unzip.finish(archive, streamed);
    }
    require(result == tv::packet::unzipTo(archive, whole));
    require(!fs::is_directory(streamed / ".staging"));
    require(contents(streamed) == contents(whole));
    fs::remove_all(streamed);
    fs::remove_all(whole);
    return 0;
}
