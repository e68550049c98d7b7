#pragma once
// The limits of account record values that the editor's pages and the user database library's
// checks share, declared once: what a page lets through, the library takes, and the other way
// round. Header only, so that the library reads the same numbers without linking the store.
#include <cstddef>
#include <cstdint>

namespace tv::accountlimit {

inline constexpr std::size_t kMailboxChars = 30;
inline constexpr std::size_t kForwardPortDigits = 8;  // leading zeros count
inline constexpr std::uint32_t kMaxForwardPort = 65535;
inline constexpr std::size_t kCountDigits = 4;      // messages, days, MultiFetch limits
inline constexpr std::size_t kDiskSpaceDigits = 6;  // KB of 1000 bytes
inline constexpr std::size_t kListNameChars = 75;   // lists the auto responder adds to

// The largest number written with that many decimal digits.
constexpr std::uint32_t largestWithDigits(std::size_t digits) {
    std::uint32_t largest = 0;
    for (std::size_t i = 0; i < digits; ++i) largest = largest * 10 + 9;
    return largest;
}

}  // namespace tv::accountlimit
