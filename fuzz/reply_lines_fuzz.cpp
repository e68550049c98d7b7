// Reply lines: whatever bytes arrive, in whatever reads, the lines and the bytes after the
// last one are those of the stream received in one piece, and those are the stream cut at each
// LF with one CR before it dropped.
#include "session/protocol.h"

#include "require.h"
#include "split_reads.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using tv::protocol::LineBuffer;

void drain(LineBuffer& buffer, std::vector<std::string>& lines) {
    while (std::optional<std::string> line = buffer.nextLine()) lines.push_back(std::move(*line));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tv::fuzz::require;
    const tv::fuzz::SplitStream input = tv::fuzz::splitReads(data, size);
    const std::string_view stream = input.stream;

    std::vector<std::string> expected;
    std::size_t restAt = 0;
    for (std::size_t lf; (lf = stream.find('\n', restAt)) != std::string_view::npos;
         restAt = lf + 1) {
        std::string_view line = stream.substr(restAt, lf - restAt);
        if (line.ends_with('\r')) line.remove_suffix(1);
        expected.emplace_back(line);
    }

    LineBuffer whole;
    const bool wholeFits = whole.append(stream);
    std::vector<std::string> wholeLines;
    drain(whole, wholeLines);
    require(wholeLines == expected);
    require(whole.takeRest() == stream.substr(restAt));

    LineBuffer pieces;
    std::vector<std::string> pieceLines;
    bool refused = false;
    for (const std::string_view read : input.reads) {
        if (!pieces.append(read)) {
            refused = true;
            break;
        }
        drain(pieces, pieceLines);
    }
    if (refused) {
        // A line too long for the receive buffer is refused as soon as it is seen to be.
        require(pieceLines.size() <= expected.size());
        require(std::equal(pieceLines.begin(), pieceLines.end(), expected.begin()));
        return 0;
    }
    require(wholeFits);
    require(pieceLines == expected);
    require(pieces.takeRest() == stream.substr(restAt));
    return 0;
}
