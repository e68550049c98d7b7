// The base64 text form of the packet: whatever the text, the decoder gives what a plain
// character-by-character decoder gives, in memory and from a stream whose read boundary falls
// anywhere in the text; and encoding round-trips.
#include "session/packet_codec.h"
#include "session/scratch_dir.h"

#include "require.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct Reference {
    std::string bytes;
    std::size_t boundaryAt;  // where the boundary line starts; the text's size without one
};

// Line by line up to a line starting with the boundary; each line up to its first character
// outside the alphabet, six bits a character, incomplete bits dropped.
Reference referenceDecode(std::string_view text, std::string_view boundary) {
    Reference out{{}, text.size()};
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t lf = text.find('\n', start);
        const std::string_view line = text.substr(start, lf - start);
        if (line.starts_with(boundary)) {
            out.boundaryAt = start;
            break;
        }
        unsigned bits = 0;
        unsigned count = 0;
        for (const char c : line) {
            const std::size_t v = kAlphabet.find(c);
            if (v == std::string_view::npos) break;
            bits = bits << 6 | static_cast<unsigned>(v);
            count += 6;
            if (count >= 8) {
                count -= 8;
                out.bytes += static_cast<char>(bits >> count);
            }
        }
        start = lf == std::string_view::npos ? text.size() : lf + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tv;
    static const test::ScratchDir scratch;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Reference expected = referenceDecode(text, packet::kBoundary);

    const std::string decoded = packet::decodeText(text);
    fuzz::require(decoded == expected.bytes);
    fuzz::require(packet::decodeText(packet::encodeText(decoded)) == decoded);

    // The stream path costs a megabyte of reading: one input in eight takes it.
    if (size == 0 || data[0] % 8 != 0) return 0;
    // The stream is read in chunks: a line in front that decodes to nothing puts the text's
    // first `shift` characters in the first chunk and the rest in the second. Its CRs end the
    // run at once, and the decoder skips the rest of the line in one search.
    const std::size_t shift = (data[0] * 257u + (size > 1 ? data[1] : 0u)) % (size + 1);
    const std::size_t padding = packet::kDecodeChunkChars - shift;
    static std::string stream;  // moved in and out of the reader, not made anew
    stream.assign(padding - 1, '\r').append("\n").append(text);
    std::istringstream in(std::move(stream));
    std::filesystem::path output = scratch.path() / "Packet.zip";
    fuzz::require(packet::decodeStream(in, packet::kBoundary, output));
    fuzz::require(output == scratch.path() / "Packet.zip");
    fuzz::require(test::ScratchDir::read(output) == expected.bytes);
    // The reader is left at the start of the boundary line.
    if (expected.boundaryAt < size)
        fuzz::require(in.tellg() == static_cast<std::streamoff>(padding + expected.boundaryAt));
    std::filesystem::remove(output);
    stream = std::move(in).str();
    return 0;
}
