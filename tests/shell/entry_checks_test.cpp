/*
 * Table-driven checks of the entry validators. Each case pairs a text with whether the check must
 * accept it, and a mismatch prints the offending text. Wildcard addresses, IPv4 patterns, host
 * names and domain patterns are each probed at their edges, including length limits, and the
 * header-name helper is checked for the form it produces.
 */
#include "shell/entry_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

// One input text and whether the check under test must accept it.
struct CheckCase {
    const char* text;
    bool accepted;
};

TEST(EntryChecks, WildcardAddressesTakeAPlainAddressOrAStarForOneSide) {
    const CheckCase cases[] = {
        {"john@example.test", true},
        {"*@example.test", true},
        {"john@*", true},
        {"first.last+tag@mail.example.test", true},
        {"*@*", false},
        {"j*n@example.test", false},
        {"john@ex*.test", false},
        {"john", false},
        {"@example.test", false},
        {"john@", false},
        {"john smith@example.test", false},
        {"john@@example.test", false},
        {"john@example..test", false},
        {"<john@example.test>", false},
        {"a,b@example.test", false},
    };
    // Streaming the text names the failing input, since one test covers many cases.
    for (const CheckCase& c : cases) EXPECT_EQ(isWildcardAddress(c.text), c.accepted) << c.text;
}

TEST(EntryChecks, IpPatternsHaveFourPartsOfNumbersOrWildcards) {
    const CheckCase cases[] = {
        {"192.168.0.1", true}, {"192.168.0.*", true},
        {"10.*.*.*", true},    {"10.1?.2*.255", true},
        {"0.0.0.0", true},     {"255.255.255.255", true},
        {"192.168.0", false},  {"192.168.0.1.2", false},
        {"256.1.1.1", false},  {"1.2.3.1000", false},
        {"1..2.3", false},     {"1.2.3.", false},
        {"a.b.c.d", false},    {" 1.2.3.4", false},
        {"1.2.3.4/24", false}, {"", false},
    };
    for (const CheckCase& c : cases) EXPECT_EQ(isIpv4Pattern(c.text), c.accepted) << c.text;
}

TEST(EntryChecks, HostNamesAreDottedLabelsOfLettersDigitsAndInnerHyphens) {
    // A 63-character label is accepted, and one character more is refused.
    const std::string longest(63, 'a');
    const CheckCase cases[] = {
        {"example.test", true},
        {"MAIL-1.Example.TEST", true},
        {"intranet", true},
        {"3com.example", true},
        {"", false},
        {"example.test.", false},
        {".example.test", false},
        {"-mail.example.test", false},
        {"mail-.example.test", false},
        {"mail_1.example.test", false},
        {"mail example.test", false},
        {"*.example.test", false},
    };
    for (const CheckCase& c : cases) EXPECT_EQ(isHostName(c.text), c.accepted) << c.text;
    EXPECT_TRUE(isHostName(longest + ".test"));
    EXPECT_FALSE(isHostName(longest + "a.test"));
    std::string tooLong;
    while (tooLong.size() <= 253) tooLong += "abcdefgh.";
    tooLong += "test";
    EXPECT_FALSE(isHostName(tooLong));
}

TEST(EntryChecks, DomainPatternsAreDottedLabelsThatMayHoldWildcards) {
    const CheckCase cases[] = {
        {"example.test", true},   {"*", true},
        {"*.example.test", true}, {"mail?.Example.test", true},
        {"intranet", true},       {"", false},
        {"example.test.", false}, {"*..test", false},
        {"a, b.test", false},     {"mail example.test", false},
        {"mail@example", false},
    };
    for (const CheckCase& c : cases) EXPECT_EQ(isDomainPattern(c.text), c.accepted) << c.text;
    // A single label of 253 wildcards passes and 254 fails. The limit here is the overall length,
    // not a 63-character label limit.
    EXPECT_TRUE(isDomainPattern(std::string(253, '*')));
    EXPECT_FALSE(isDomainPattern(std::string(254, '*')));
}

TEST(EntryChecks, HeaderNamesAreUpperCaseWithOneColon) {
    EXPECT_EQ(headerName("subject"), "SUBJECT:");
    EXPECT_EQ(headerName("X-Spam:"), "X-SPAM:");
    // Only a missing colon is added, and a name already ending in "::" keeps both colons.
    EXPECT_EQ(headerName("Reply-To::"), "REPLY-TO::");
}

}  // namespace
}  // namespace tv
