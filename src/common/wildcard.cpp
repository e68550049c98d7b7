#include "common/wildcard.h"

#include "common/strings.h"

namespace tv {

// Greedy scan that remembers only the last '*': on a mismatch the star takes one more
// character and the scan resumes after it. Earlier stars never need revisiting, so the cost
// stays within pattern length times text length instead of growing exponentially.
bool wildcardMatch(std::string_view pattern, std::string_view text) {
    constexpr auto none = std::string_view::npos;
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t starP = none;  // pattern position just after the last '*'
    std::size_t starT = 0;     // text position that star's run currently ends at
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starT = t;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(text[t]))) {
            ++p;
            ++t;
        } else if (starP != none) {
            p = starP;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace tv
