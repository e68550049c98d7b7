#include "common/wildcard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* pattern;
    const char* text;
    bool matches;
};

constexpr Case kCases[] = {
    {"Postmaster@???.*.com", "POSTMASTER@abc.mail.example.COM", true},
    {"Postmaster@???.*.com", "postmaster@ab.mail.com", false},
    {"*@example.com", "anyone@Example.Com", true},
    {"*@example.com", "anyone@example.com.evil", false},  // the whole text must match
    {"name@*", "NAME@", true},
    {"192.168.0.*", "192.168.0.17", true},
    {"192.168.*.1", "192.168.44.12", false},
    {"a*b*c", "abc", true},
    {"a*b*c", "aXXbYYc", true},
    {"a*b*c", "aXXcYYb", false},
    {"*", "", true},
    {"**", "x", true},
    {"", "", true},
    {"", "x", false},
    {"?", "", false},
    {"?", "\xE9", true},
    {"\xC9", "\xE9", false},  // case folding is ASCII only
    {"abc", "ab", false},
    {"ab", "abc", false},
    {"*a", "baba", true},
    {"*a", "bab", false},
    {"*ab", "aab", true},  // needs the star to take one more character after a false start
    {"*?*?", "x", false},
};

TEST(Wildcard, MatchesTheWholeTextIgnoringCase) {
    for (const auto& c : kCases)
        EXPECT_EQ(tv::wildcardMatch(c.pattern, c.text), c.matches)
            << '"' << c.pattern << "\" vs \"" << c.text << '"';
}

// Patterns with many stars against long texts that almost match: a backtracking matcher that
// retries every split never finishes these.
TEST(Wildcard, HostilePatternsFinish) {
    const std::string as(200000, 'a');
    EXPECT_FALSE(tv::wildcardMatch("*a*a*a*a*a*a*a*a*a*a*b", as));
    EXPECT_TRUE(tv::wildcardMatch("*a*a*a*a*a*a*a*a*a*a*a", as));
    EXPECT_TRUE(tv::wildcardMatch("*a*a*a*a*a*a*a*a*a*a*", as + "b"));
    EXPECT_FALSE(tv::wildcardMatch(std::string(5000, '*') + "b", as));
    EXPECT_TRUE(tv::wildcardMatch(as, as));
}

}  // namespace
