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

// True for the 64 alphabet characters ('=' is not one).
bool isAlphabet(unsigned char c);

// Value 0..63 of an alphabet character, -1 for anything else.
int value(unsigned char c);

// Decodes every alphabet character of text, skipping all others ('=' included); incomplete
// trailing bits are dropped.
std::string decodeLenient(std::string_view text);

}  // namespace tv::base64
