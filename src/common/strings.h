#pragma once
// Small text helpers over single-byte (Windows-1252) strings.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

namespace tv {

// Text before the first (last) occurrence of c; the whole text when c does not occur.
std::string cutAtFirst(std::string_view text, char c);
std::string cutAtLast(std::string_view text, char c);

// Text after the first occurrence of c; empty when c does not occur.
std::string textAfter(std::string_view text, char c);

// Blanks and control characters (bytes <= 0x20 and 0x7F) removed at both ends.
std::string trim(std::string_view text);
// The same, as a view into the text.
std::string_view trimmedView(std::string_view text);

// Decimal digits with an optional leading minus sign, at least one digit.
bool isSignedNumber(std::string_view text);

std::size_t countChar(std::string_view text, char c);

// Replaces the first occurrence of `what` (found ignoring ASCII case) by `with`; the result is
// cut to at most maxLen bytes. Returns false, leaving text alone, when `what` does not occur
// (an empty `what` never does).
bool replaceNoCase(std::string& text, std::string_view what, std::string_view with,
                   std::size_t maxLen);

// ASCII case folding and comparison (the server's names compare this way).
char lowerAscii(char c);
std::string toLower(std::string_view text);
std::string toUpper(std::string_view text);
bool equalsNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view prefix);
// Byte order of the folded texts: the sort order of lists shown without regard to case.
bool lessNoCase(std::string_view a, std::string_view b);
// Whether one of the names equals `name` ignoring case.
bool containsNoCase(std::span<const std::string> names, std::string_view name);
// Position of the first occurrence at or after `from`, else npos.
std::size_t searchNoCase(std::string_view text, std::string_view what, std::size_t from = 0);

// Hash and equality for unordered containers keyed ignoring ASCII case.
struct NoCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept;
};
struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept {
        return equalsNoCase(a, b);
    }
};
// Addresses and names compared as the server compares them.
using NoCaseSet = std::unordered_set<std::string, NoCaseHash, NoCaseEqual>;

}  // namespace tv
