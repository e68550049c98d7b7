/*
 * Tests that parseIpv4 returns the four bytes of a dotted decimal address and refuses other text:
 * missing or extra parts, values over 255, signs, blanks, hexadecimal, wildcards and prefix
 * lengths.
 */
#include "common/ipv4.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Address = std::array<std::uint8_t, 4>;

TEST(Ipv4, ParsesDottedAddresses) {
    const std::pair<const char*, Address> cases[] = {
        {"192.168.0.1", {192, 168, 0, 1}},
        {"0.0.0.0", {0, 0, 0, 0}},
        {"255.255.255.255", {255, 255, 255, 255}},
        {"010.001.000.099", {10, 1, 0, 99}},  // leading zeros are decimal
    };
    for (const auto& [text, address] : cases) EXPECT_EQ(tv::parseIpv4(text), address) << text;
}

TEST(Ipv4, RefusesAnythingElse) {
    const char* const cases[] = {
        "",          "1.2.3",      "1.2.3.4.5", "1.2.3.4.", ".1.2.3.4", "1..2.3",     "256.1.1.1",
        "1.1.1.999", "1.1.1.0255", "+1.2.3.4",  "-1.2.3.4", " 1.2.3.4", "1.2.3.4 ",   "1.2. 3.4",
        "1.2.3.4\n", "a.b.c.d",    "0x1.2.3.4", "1.2.3.*",  "1,2,3,4",  "1.2.3.4/24",
    };
    for (const char* text : cases) EXPECT_FALSE(tv::parseIpv4(text)) << '"' << text << '"';
    // The explicit length of 8 keeps the trailing NUL, which must be refused rather than treated
    // as the end of the text.
    EXPECT_FALSE(tv::parseIpv4(std::string("1.2.3.4\0", 8)));
    // A run of 100000 digits with no dots is refused.
    EXPECT_FALSE(tv::parseIpv4(std::string(100000, '1')));
}

}  // namespace
