#pragma once
// Standard base64 (RFC 4648 alphabet, '=' padding).
#include <cstddef>
#include <string>
#include <string_view>

namespace tv::base64 {

// One continuous line, no line breaks.
std::string encode(std::string_view bytes);

// Appends the encoding of `bytes` to `out`; used by the streaming packet encoder.
void encodeAppend(std::string_view bytes, std::string& out);

// Writes the encoding of `bytes` to out, which must hold encodedSize(bytes.size()) characters.
void encodeInto(std::string_view bytes, char* out);

constexpr std::size_t encodedSize(std::size_t byteCount) {
    return (byteCount + 2) / 3 * 4;
}

// True for the 64 alphabet characters ('=' is not one).
bool isAlphabet(unsigned char c);

// Value 0..63 of an alphabet character, -1 for anything else.
int value(unsigned char c);

// Decodes a run of alphabet characters that may arrive in pieces; a byte is produced as soon as
// its eight bits are complete, the leftover bits wait for the next piece.
class RunDecoder {
  public:
    // Decodes text up to its first character outside the alphabet and returns how many
    // characters were taken (text.size() when all were). Writes at most
    // maxDecodedSize(text.size()) bytes at out and advances it.
    std::size_t feed(std::string_view text, char*& out);

    // Ends the run: incomplete bits are dropped.
    void reset() { bitCount_ = 0; }

  private:
    unsigned bits_ = 0;
    unsigned bitCount_ = 0;
};

constexpr std::size_t maxDecodedSize(std::size_t charCount) {
    return charCount / 4 * 3 + 3;
}

// Decodes every alphabet character of text, skipping all others ('=' included); incomplete
// trailing bits are dropped.
std::string decodeLenient(std::string_view text);

}  // namespace tv::base64
