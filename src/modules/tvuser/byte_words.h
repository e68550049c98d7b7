#pragma once
// Eight bytes at a time: tests on the bytes of a 64-bit word, for the loops that read every
// byte of the database (cutting lines into fields, hashing keys).
#include <bit>
#include <cstdint>
#include <cstring>

namespace tv::tvuser::words {

inline constexpr std::uint64_t kOnes = 0x0101010101010101u;
inline constexpr std::uint64_t kLows = kOnes * 0x7F;
inline constexpr std::uint64_t kHighs = kOnes * 0x80;

// Eight bytes from at, the first in the lowest bits.
inline std::uint64_t load(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

// The high bit of every byte of word that equals c.
inline std::uint64_t bytesEqual(std::uint64_t word, unsigned char c) {
    const std::uint64_t t = word ^ (kOnes * c);
    return ~(((t & kLows) + kLows) | t | kLows);
}

// Not zero when some byte of word is below n (at most 0x80). Cheaper than an exact mask: a
// borrow may mark bytes above the first such byte too.
inline std::uint64_t anyBelow(std::uint64_t word, unsigned char n) {
    return (word - kOnes * n) & ~word & kHighs;
}

// Not zero when some byte of word equals c.
inline std::uint64_t anyEqual(std::uint64_t word, unsigned char c) {
    return anyBelow(word ^ (kOnes * c), 1);
}

// word with its ASCII capitals made small.
inline std::uint64_t foldCase(std::uint64_t word) {
    const std::uint64_t low7 = word & kLows;
    const std::uint64_t capitals =
        (low7 + kOnes * (0x80 - 'A')) & ~(low7 + kOnes * (0x80 - 'Z' - 1)) & ~word & kHighs;
    return word | capitals >> 2;  // 0x80 >> 2 is the case bit
}

}  // namespace tv::tvuser::words
