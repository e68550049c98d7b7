// The end of a data block: whatever bytes arrive, in whatever reads, the block ends in the read
// where it ends when the stream so far arrives in one piece; what is written is the stream up
// to the terminator, less none of what comes before it and never the whole terminator.
#include "session/protocol.h"

#include "require.h"
#include "split_reads.h"

#include <string>

namespace {

using tv::protocol::DownloadSink;

struct Outcome {
    std::string written;
    bool ended = false;
};

Outcome inOnePiece(std::string_view stream) {
    DownloadSink sink;
    const DownloadSink::Step step = sink.feed(stream);
    return {std::string(step.write), step.ended};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tv::fuzz::require;
    const tv::fuzz::SplitStream input = tv::fuzz::splitReads(data, size);
    const std::string_view stream = input.stream;

    DownloadSink sink;
    std::string written;
    std::size_t before = 0;    // bytes of the stream fed before the last read
    std::size_t received = 0;  // and with it
    bool ended = false;
    for (const std::string_view read : input.reads) {
        before = received;
        received += read.size();
        const DownloadSink::Step step = sink.feed(read);
        written.append(step.write);
        if (step.ended) {
            ended = true;
            break;
        }
    }

    const Outcome whole = inOnePiece(stream.substr(0, received));
    require(ended == whole.ended);
    if (ended) require(!inOnePiece(stream.substr(0, before)).ended);
    require(stream.starts_with(written));
    if (!ended) {
        require(written == stream);
        return 0;
    }
    require(whole.written.size() <= written.size());
    require(written.size() < whole.written.size() + tv::protocol::kTerminator.size());
    return 0;
}
