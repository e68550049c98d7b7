/*
 * Encodes bytes as padded base64 and decodes base64 text, possibly arriving in pieces. Both
 * directions use tables built at compile time. encode and encodeAppend size their output with
 * encodedSize and then call encodeInto. decodeLenient sizes its output with maxDecodedSize, feeds
 * a RunDecoder past each foreign character, and trims the string to what was written.
 */
#include "common/base64.h"

#include <array>
#include <cstdint>

namespace tv::base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Two output characters per 12 input bits: halves the table look-ups of the hot loop.
struct PairTable {
    // Entry 2*i holds the characters for the high and the low six bits of i; i = 0 gives "AA", and
    // i = 4095 gives "//".
    std::array<char, 2 * 4096> chars{};
    constexpr PairTable() {
        for (int i = 0; i < 4096; ++i) {
            chars[static_cast<std::size_t>(2 * i)] = kAlphabet[i >> 6];
            chars[static_cast<std::size_t>(2 * i + 1)] = kAlphabet[i & 63];
        }
    }
};
constexpr PairTable kPairs;

struct ValueTable {
    std::array<std::int8_t, 256> values{};
    constexpr ValueTable() {
        // -1 marks every byte outside the alphabet, '=' included.
        values.fill(-1);
        for (int i = 0; i < 64; ++i)
            values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    }
};
constexpr ValueTable kValues;

}  // namespace

void encodeInto(std::string_view bytes, char* dst) {
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t left = bytes.size();
    // Example: "Man" gives v = 0x4D616E, so hi = 0x4D6 yields "TW" and lo = 0x16E yields "Fu",
    // making "TWFu".
    for (; left >= 3; left -= 3, src += 3, dst += 4) {
        const std::uint32_t v =
            (std::uint32_t{src[0]} << 16) | (std::uint32_t{src[1]} << 8) | src[2];
        const char* hi = &kPairs.chars[(v >> 12) * 2];
        const char* lo = &kPairs.chars[(v & 0xFFF) * 2];
        dst[0] = hi[0];
        dst[1] = hi[1];
        dst[2] = lo[0];
        dst[3] = lo[1];
    }
    if (left == 0) return;
    // Example: a single "M" gives v = 0x4D0000, which yields 'T', 'Q' and two pads, making "TQ==".
    const std::uint32_t v =
        (std::uint32_t{src[0]} << 16) | (left == 2 ? std::uint32_t{src[1]} << 8 : 0);
    dst[0] = kAlphabet[v >> 18];
    dst[1] = kAlphabet[(v >> 12) & 63];
    dst[2] = left == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    dst[3] = '=';
}

void encodeAppend(std::string_view bytes, std::string& out) {
    const std::size_t start = out.size();
    // The string is grown first so that encodeInto writes into storage the string owns.
    out.resize(start + encodedSize(bytes.size()));
    encodeInto(bytes, out.data() + start);
}

std::string encode(std::string_view bytes) {
    std::string out;
    encodeAppend(bytes, out);
    return out;
}

bool isAlphabet(unsigned char c) {
    return kValues.values[c] >= 0;
}

int value(unsigned char c) {
    return kValues.values[c];
}

std::size_t RunDecoder::feed(std::string_view text, char*& out) {
    const auto* src = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    const auto& table = kValues.values;
    std::size_t i = 0;
    for (;;) {
        // The quad loop runs only when no bits are pending; otherwise its quads would not line up
        // with bytes.
        if (bitCount_ == 0) {
            // Whole quads while the run lasts: four characters, three bytes, no leftover.
            for (; size - i >= 4; i += 4, out += 3) {
                const int a = table[src[i]], b = table[src[i + 1]], c = table[src[i + 2]],
                          d = table[src[i + 3]];
                // A foreign character makes the OR negative; the loop breaks with i at the quad's
                // start, so the slow path decodes up to that character.
                if ((a | b | c | d) < 0) break;
                const auto v = static_cast<std::uint32_t>((a << 18) | (b << 12) | (c << 6) | d);
                out[0] = static_cast<char>(v >> 16);
                out[1] = static_cast<char>(v >> 8);
                out[2] = static_cast<char>(v);
            }
        }
        if (i == size) return i;
        const int v = table[src[i]];
        if (v < 0) return i;
        ++i;
        // Example: 'T' (19), then 'W' (22), gives 1238 over 12 bits; 4 bits are left over, and
        // 1238 >> 4 = 77 ('M') is written.
        bits_ = (bits_ << 6) | static_cast<unsigned>(v);
        bitCount_ += 6;
        if (bitCount_ >= 8) {
            bitCount_ -= 8;
            *out++ = static_cast<char>(bits_ >> bitCount_);
        }
    }
}

std::string decodeLenient(std::string_view text) {
    std::string out(maxDecodedSize(text.size()), '\0');
    char* end = out.data();
    RunDecoder decoder;
    // Foreign characters are stepped over without ending the run.
    for (std::size_t pos = 0; pos < text.size(); ++pos) pos += decoder.feed(text.substr(pos), end);
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

}  // namespace tv::base64
