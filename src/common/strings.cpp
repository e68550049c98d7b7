/*
 * Case-insensitive and trimming helpers for byte strings. Every no-case function folds through
 * lowerAscii, so equality, search, ordering and hashing all agree on which names count as the
 * same. Only A-Z and a-z are folded; bytes 0x80 and above compare as they stand. Most functions
 * return new strings, while trimmedView returns a view into its argument.
 */
#include "common/strings.h"

#include <algorithm>
#include <cstdint>

namespace tv {

namespace {

bool isTrimmed(char c) {
    const auto b = static_cast<unsigned char>(c);
    // NUL, tab, CR, LF, space and DEL are trimmed; bytes 0x80 and above, 0xA0 among them, are
    // kept.
    return b <= 0x20 || b == 0x7F;
}

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameNoCase(char a, char b) {
    return lowerAscii(a) == lowerAscii(b);
}

}  // namespace

std::string cutAtFirst(std::string_view text, char c) {
    // When c is absent, find gives npos and substr(0, npos) keeps the whole text; cutAtLast below
    // works the same way with rfind.
    return std::string(text.substr(0, text.find(c)));
}

std::string cutAtLast(std::string_view text, char c) {
    return std::string(text.substr(0, text.rfind(c)));
}

std::string textAfter(std::string_view text, char c) {
    const auto pos = text.find(c);
    // Only the first c splits: textAfter("k=v=x", '=') gives "v=x".
    return pos == std::string_view::npos ? std::string() : std::string(text.substr(pos + 1));
}

std::string trim(std::string_view text) {
    return std::string(trimmedView(text));
}

bool isSignedNumber(std::string_view text) {
    // A lone "-" leaves nothing and fails, and "+5" and "--5" fail on their non-digits.
    if (text.starts_with('-')) text.remove_prefix(1);
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view trimmedView(std::string_view text) {
    while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
    return text;
}

std::size_t countChar(std::string_view text, char c) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

bool replaceNoCase(std::string& text, std::string_view what, std::string_view with,
                   std::size_t maxLen) {
    // searchNoCase would find an empty `what` at position 0, so it is turned away here first.
    if (what.empty()) return false;
    const auto pos = searchNoCase(text, what);
    if (pos == std::string::npos) return false;
    text.replace(pos, what.size(), with);
    // The cut comes after the replacement. With maxLen 5, replacing "b" by "xyz" in "abcde" gives
    // "axyzcde", which is cut to "axyzc".
    if (text.size() > maxLen) text.resize(maxLen);
    return true;
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string toLower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lowerAscii);
    return out;
}

std::string toUpper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), upperAscii);
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameNoCase);
}

bool containsNoCase(std::span<const std::string> names, std::string_view name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return equalsNoCase(n, name); });
}

bool lessNoCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Comparing as unsigned puts bytes 0x80 and above after ASCII, where a signed char would
        // put them first.
        return static_cast<unsigned char>(lowerAscii(x)) <
               static_cast<unsigned char>(lowerAscii(y));
    });
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

std::size_t searchNoCase(std::string_view text, std::string_view what, std::size_t from) {
    // A start past the end finds nothing. A start equal to the size is allowed, and finds only an
    // empty `what`.
    if (from > text.size()) return std::string_view::npos;
    const auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                                what.begin(), what.end(), sameNoCase);
    // std::search returns its start for an empty needle, so an empty `what` is found at `from`. A
    // miss of a non-empty one returns the end.
    if (it == text.end() && !what.empty()) return std::string_view::npos;
    return static_cast<std::size_t>(it - text.begin());
}

std::size_t NoCaseHash::operator()(std::string_view s) const noexcept {
    // FNV-1a over the folded bytes, so names equal under equalsNoCase hash alike.
    std::uint64_t h = 14695981039346656037ull;
    for (char c : s) {
        h ^= static_cast<unsigned char>(lowerAscii(c));
        h *= 1099511628211ull;
    }
    // Where size_t is narrower than 64 bits, only the low bits of the hash are kept.
    return static_cast<std::size_t>(h);
}

}  // namespace tv
