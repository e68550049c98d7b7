/*
 * Tests scramble and unscramble from common/scramble: each plain byte has the matching key byte
 * added modulo 256, the key restarting from its start when it runs out, and the result is base64
 * encoded. unscramble decodes and subtracts. The one-argument calls use the key installed by
 * setScrambleKey while one is set and the built-in key otherwise.
 */
#include "common/scramble.h"

#include "common/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Scramble, BuiltInKeyIsOnePrintableSentenceOf242Bytes) {
    const auto key = tv::defaultScrambleKey();
    EXPECT_EQ(key.size(), 242u);
    for (char c : key) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << int(c);
}

struct Vector {
    const char* plain;
    const char* key;
    const char* scrambled;
};

constexpr Vector kVectors[] = {
    {"A", "\x01", "Qg=="},        // 'A' + 1 = 'B'
    {"AAA", "\x01\x02", "QkNC"},  // the key walk wraps: +1 +2 +1
    {"\x02", "\xFF", "AQ=="},     // bytes add as unsigned, modulo 256
    {"", "\x01", ""},
    // Pinned under the built-in key: changing the key makes every stored credential unreadable.
    {"Secret-Passw0rd", "", "mNfI0J1Ylg/A7nbnm9ZT"},
    {"admin", "", "ptrS2+c="},
};

TEST(Scramble, AddsTheKeyThenEncodes) {
    for (const auto& v : kVectors) {
        EXPECT_EQ(tv::scramble(v.plain, v.key), v.scrambled) << v.plain;
        EXPECT_EQ(tv::unscramble(v.scrambled, v.key), v.plain) << v.scrambled;
    }
}

TEST(Scramble, RoundTripsEveryLengthAndByteValue) {
    std::string plain;
    for (int length = 0; length <= 189; ++length) {
        const std::string scrambled = tv::scramble(plain);
        for (char c : scrambled)
            ASSERT_TRUE(tv::base64::isAlphabet(static_cast<unsigned char>(c)) || c == '=');
        ASSERT_EQ(tv::unscramble(scrambled), plain) << length;
        // length * 7 % 255 + 1 stays within 1 to 255, so no NUL enters the plain text, since
        // unscramble stops at a NUL.
        plain.push_back(static_cast<char>(length * 7 % 255 + 1));
    }

    std::string everyByte;
    // Starts at 1 for the same reason: a NUL would end the unscrambled text.
    for (int b = 1; b <= 0xFF; ++b) everyByte.push_back(static_cast<char>(b));
    EXPECT_EQ(tv::unscramble(tv::scramble(everyByte)), everyByte);
}

TEST(Scramble, UnscrambleSkipsForeignCharactersAndEndsAtNul) {
    // Blanks and line breaks are skipped before decoding, as in decodeLenient.
    EXPECT_EQ(tv::unscramble(" Qk\r\nN=C\t", "\x01\x02"), "AAA");
    // The embedded NUL survives scrambling, but unscrambling stops at it, leaving "ab".
    EXPECT_EQ(tv::unscramble(tv::scramble(std::string("ab\0cd", 5))), "ab");
    EXPECT_EQ(tv::unscramble("!!!"), "");
}

TEST(Scramble, AnotherKeyCannotRead) {
    const std::string scrambled = tv::scramble("password", "first key");
    EXPECT_NE(tv::unscramble(scrambled, "other key"), "password");
}

TEST(Scramble, InstalledKeyReplacesTheBuiltInOneUntilCleared) {
    const std::string builtIn = tv::scramble("secret");
    tv::setScrambleKey("site key");
    EXPECT_EQ(tv::scrambleKey(), "site key");
    EXPECT_EQ(tv::scramble("secret"), tv::scramble("secret", "site key"));
    EXPECT_NE(tv::scramble("secret"), builtIn);
    // An empty key puts the built-in one back, which later tests in the same process depend on.
    tv::setScrambleKey("");
    EXPECT_EQ(tv::scrambleKey(), tv::defaultScrambleKey());
    EXPECT_EQ(tv::scramble("secret"), builtIn);
}

}  // namespace
