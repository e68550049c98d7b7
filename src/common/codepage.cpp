/*
 * Converts between Windows-1252 bytes and UTF-16 or UTF-8. Every byte maps to one code unit
 * through toUtf16, which uses a table only for 0x80 to 0x9F. The reverse direction uses fromUtf16,
 * which scans that table and gives '?' for anything unmapped. utf8ToCp1252 rejects malformed UTF-8
 * outright, but turns well-formed characters that Windows-1252 lacks into '?'.
 */
#include "common/codepage.h"

#include <array>

namespace tv {

namespace {

// Windows-1252 bytes 0x80-0x9F; the undefined 0x81, 0x8D, 0x8F, 0x90 and 0x9D keep their value.
constexpr std::array<char16_t, 32> upperControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t toUtf16(unsigned char byte) {
    // Example: 0x80 becomes U+20AC, while 0xE9 stays U+00E9.
    return byte >= 0x80 && byte < 0xA0 ? upperControls[byte - 0x80] : char16_t{byte};
}

char fromUtf16(char16_t c) {
    // Only code units 0x80 to 0x9F, plus those above 0xFF, reach the scan; undefined bytes such as
    // 0x81 are found there as themselves, and U+0100 gives '?'.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < upperControls.size(); ++i) {
        if (upperControls[i] == c) return static_cast<char>(0x80 + i);
    }
    return '?';
}

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Only ever called with toUtf16 results, all at or below 0xFFFF; for example, U+20AC becomes E2 82
// AC.
void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {  // every Windows-1252 character lies in the basic plane
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The code point that starts at bytes[at], advancing at past it; nothing for bytes that are not
// a shortest, valid UTF-8 form.
std::optional<char32_t> nextUtf8(std::string_view bytes, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(bytes[at++]);
    if (lead < 0x80) return lead;
    // A stray continuation byte (0x80 to 0xBF) gives extra = 0, so it is refused.
    const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // at has already passed the lead byte, so this checks that all continuation bytes fit.
    if (extra == 0 || lead > 0xF4 || at + extra > bytes.size()) return std::nullopt;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three extra
    // bytes.
    char32_t c = lead & (0x3F >> extra);
    for (std::size_t i = 0; i < extra; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at++]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (C0 80 decodes to 0, which is below 0x80), values beyond U+10FFFF,
    // and surrogates.
    if (c < kShortest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    return c;
}

}  // namespace

std::u16string cp1252ToUtf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (char c : bytes) out.push_back(toUtf16(static_cast<unsigned char>(c)));
    return out;
}

std::string utf16ToCp1252(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(fromUtf16(text[i]));
        // A character beyond the basic plane is one '?', not one per surrogate.
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) ++i;
    }
    return out;
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) appendUtf8(toUtf16(static_cast<unsigned char>(c)), out);
    return out;
}

std::optional<std::string> utf8ToCp1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::optional<char32_t> c = nextUtf8(bytes, at);
        // One bad sequence discards the whole result, not just that character.
        if (!c) return std::nullopt;
        // A character beyond the basic plane becomes a single '?'.
        out.push_back(*c > 0xFFFF ? '?' : fromUtf16(static_cast<char16_t>(*c)));
    }
    return out;
}

}  // namespace tv
