/*
 * Encodes files and byte strings as base64 lines of at most 60 characters ended by CR LF,
 * optionally after header lines, and decodes such text back into a file. encodeFile reads the
 * source in blocks of whole lines, so each block's text can be written as soon as it is made.
 * decodeStream first picks a free output name, then streams the text through StreamDecoder until
 * the boundary line or the end. It removes the output if anything fails. encodeText and decodeText
 * apply the same rules in memory.
 */
#include "session/packet_codec.h"

#include "common/base64.h"
#include "session/stdio_file.h"
#include "session/text_decoder.h"

#include <system_error>
#include <vector>

namespace tv::packet {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLineBytes = kLineChars / 4 * 3;  // 45 input bytes make one line
// Whole lines per block, so that only the last block of a file ends in a short line.
constexpr std::size_t kEncodeBlockBytes = kLineBytes * 2048;

// Gives the exact size of the encoded text. For example, 100 bytes make 2 full lines of 62
// characters (60 plus CR LF), then the encoded size of the remaining 10 bytes plus 2. Zero bytes
// give 0.
std::size_t encodedLinesSize(std::size_t byteCount) {
    const std::size_t rest = byteCount % kLineBytes;
    return byteCount / kLineBytes * (kLineChars + 2) + (rest ? base64::encodedSize(rest) + 2 : 0);
}

// Appends bytes as CR LF ended lines of at most 60 characters.
void appendLines(std::string_view bytes, std::string& out) {
    const std::size_t start = out.size();
    // Resizing once to the exact total lets each line be written in place. This relies on
    // encodedLinesSize matching the per-line sizes the loop adds.
    out.resize(start + encodedLinesSize(bytes.size()));
    char* dst = out.data() + start;
    while (!bytes.empty()) {
        const std::string_view line = bytes.substr(0, kLineBytes);
        base64::encodeInto(line, dst);
        dst += base64::encodedSize(line.size());
        *dst++ = '\r';
        *dst++ = '\n';
        bytes.remove_prefix(line.size());
    }
}

std::string headerLines(std::string_view identifier, std::string_view description) {
    std::string header;
    // With ENCODE ONLY there is no header at all, not even the empty line that ends it.
    if (identifier == kEncodeOnly) return header;
    header += "Content-Transfer-Encoding: base64\r\n";
    if (!identifier.empty()) (header += "Content-ID: ").append(identifier) += "\r\n";
    if (!description.empty()) (header += "Content-Description: ").append(description) += "\r\n";
    header += "\r\n";
    return header;
}

bool isTaken(const fs::path& path) {
    std::error_code ec;
    // Using symlink_status makes a dangling symbolic link count as taken, so a new name is chosen
    // rather than writing through the link.
    return fs::exists(fs::symlink_status(path, ec));
}

// Decodes the whole stream into `out`; false on a read or write failure.
bool decodeInto(std::istream& in, std::string_view boundary, std::FILE* out) {
    // Holds -1 for a stream that cannot seek, and then the reader is left wherever reading
    // stopped.
    const std::istream::pos_type start = in.tellg();
    StreamDecoder decoder(boundary);
    std::vector<char> text(kDecodeChunkChars);
    std::string bytes;
    for (;;) {
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        if (in.bad()) return false;
        // The stream reaches eof when it returns less than a full chunk. Passing last then lets
        // the decoder finish any pending characters.
        const bool last = in.eof();
        bytes.clear();
        decoder.feed({text.data(), static_cast<std::size_t>(in.gcount())}, last, bytes);
        if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) return false;
        if (decoder.atBoundary()) {
            // Leave the reader at the start of the boundary line where the stream allows it.
            if (start != std::istream::pos_type(-1)) {
                // The eof flag from the last read would otherwise make seekg fail.
                in.clear();
                in.seekg(start + static_cast<std::streamoff>(decoder.taken()));
            }
            return true;
        }
        if (last) return true;
    }
}

}  // namespace

bool encodeFile(const fs::path& source, const fs::path& dest, std::string_view identifier,
                std::string_view description) {
    StdioFile in = openStdio(source, "rb");
    if (!in) return false;
    std::vector<char> block(kEncodeBlockBytes);
    // The first block is read before dest is opened, so a source that cannot be read leaves dest
    // untouched.
    std::size_t got = std::fread(block.data(), 1, block.size(), in.get());
    if (std::ferror(in.get())) return false;  // e.g. a directory: nothing written yet

    // Opened for appending, so the text follows whatever dest already holds.
    StdioFile out = openStdio(dest, "ab");
    if (!out) return false;
    std::string text = headerLines(identifier, description);
    text.reserve(text.size() + encodedLinesSize(block.size()));
    for (;;) {
        appendLines({block.data(), got}, text);
        if (std::fwrite(text.data(), 1, text.size(), out.get()) != text.size()) return false;
        // A short read marks the end. If the size is an exact multiple of the block, one more pass
        // reads 0 bytes and writes nothing. An empty source writes only the header.
        if (got < block.size()) break;
        text.clear();
        got = std::fread(block.data(), 1, block.size(), in.get());
    }
    // Catches read errors after the first block.
    return !std::ferror(in.get()) && closeStdio(out);
}

std::string encodeText(std::string_view bytes) {
    std::string text;
    appendLines(bytes, text);
    return text;
}

std::string decodeText(std::string_view text) {
    // Sized to the largest possible result, then cut down to where the decoder's end pointer
    // stopped.
    std::string bytes(base64::maxDecodedSize(text.size()), '\0');
    char* end = bytes.data();
    TextDecoder(kBoundary).feed(text, true, end);
    bytes.resize(static_cast<std::size_t>(end - bytes.data()));
    return bytes;
}

bool decodeStream(std::istream& in, std::string_view boundary, fs::path& output) {
    if (!in) return false;
    // output is updated even when a later step fails.
    output = uniqueOutputPath(output);
    // An empty file name, such as a path ending in a separator, is refused here because
    // uniqueOutputPath returns it unchanged.
    if (output.filename().empty()) return false;
    StdioFile out = openStdio(output, "wb");
    if (!out) return false;
    if (decodeInto(in, boundary, out.get()) && closeStdio(out)) return true;
    // The file is closed before it is removed.
    out.reset();
    std::error_code ec;
    fs::remove(output, ec);  // no half-decoded packet left behind
    return false;
}

fs::path uniqueOutputPath(const fs::path& wanted) {
    if (wanted.filename().empty() || !isTaken(wanted)) return wanted;
    const std::string stem = wanted.stem().string();
    const std::string extension = wanted.extension().string();
    // The counter starts at 1, so a taken "Packet.zip" becomes "Packet1.zip", then "Packet2.zip"
    // if that is taken as well.
    for (unsigned long counter = 1;; ++counter) {
        fs::path candidate = wanted.parent_path() / (stem + std::to_string(counter) + extension);
        if (!isTaken(candidate)) return candidate;
    }
}

}  // namespace tv::packet
