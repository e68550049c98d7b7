/*
 * Tests the Windows-1252 conversions in common/codepage to and from UTF-16 and UTF-8. Every byte
 * maps to one UTF-16 unit and back. Bytes 0x80 to 0x9F take the Windows characters rather than the
 * Latin-1 control codes, and the bytes the table leaves undefined keep their own value. Going
 * back, each character outside the code page becomes one '?', and utf8ToCp1252 returns no value
 * for input that is not well-formed UTF-8.
 */
#include "common/codepage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(Codepage, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::u16string text = tv::cp1252ToUtf16(all);
    // 256 bytes give exactly 256 units, so no byte becomes a surrogate pair or is dropped.
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(tv::utf16ToCp1252(text), all);
}

TEST(Codepage, MapsTheWindowsRangeNotLatin1) {
    const std::pair<unsigned char, char16_t> cases[] = {
        {0x41, u'A'},   {0x80, 0x20AC},  // euro sign
        {0x8A, 0x0160}, {0x92, 0x2019}, {0x96, 0x2013}, {0x99, 0x2122},
        {0x9F, 0x0178}, {0x81, 0x0081},  // undefined bytes keep their value
        {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
        {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const auto& [byte, unit] : cases) {
        const std::string bytes(1, static_cast<char>(byte));
        EXPECT_EQ(tv::cp1252ToUtf16(bytes), std::u16string(1, unit)) << int(byte);
        EXPECT_EQ(tv::utf16ToCp1252(std::u16string(1, unit)), bytes) << int(byte);
    }
}

TEST(Codepage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(tv::utf16ToCp1252(u"\u0080\u0100 \u4E2D"), "?? ?");
    // A surrogate pair is one character, so it gives one '?', not two.
    EXPECT_EQ(tv::utf16ToCp1252(u"a\U0001F600b"), "a?b");  // one per character, not per unit
    // A lone high surrogate at the end and a lone low surrogate at the start each become one '?'.
    EXPECT_EQ(tv::utf16ToCp1252(std::u16string{u'a', char16_t(0xD800)}), "a?");
    EXPECT_EQ(tv::utf16ToCp1252(std::u16string{char16_t(0xDC00), u'b'}), "?b");
    EXPECT_EQ(tv::utf16ToCp1252(u""), "");
}

TEST(Codepage, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(tv::utf8ToCp1252(tv::cp1252ToUtf8(all)), all);
    EXPECT_EQ(tv::cp1252ToUtf8("Jos\xE9 \x80"), "Jos\xC3\xA9 \xE2\x82\xAC");
}

TEST(Codepage, Utf8ThatIsNotUtf8IsRefused) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"plain", "plain"},
        {"Jos\xC3\xA9 M\xC3\xBCller", "Jos\xE9 M\xFCller"},
        {"\xE4\xB8\xAD \xF0\x9F\x98\x80", "? ?"},  // outside the code page
        {"Jos\xE9", std::nullopt},                 // Windows-1252, not UTF-8
        {"\xC3", std::nullopt},                    // cut short
        {"\xA9", std::nullopt},                    // stray continuation byte
        {"\xC0\xAF", std::nullopt},                // overlong '/'
        {"\xED\xA0\x80", std::nullopt},            // a surrogate
        {"\xF4\x90\x80\x80", std::nullopt},        // beyond U+10FFFF
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(tv::utf8ToCp1252(bytes), expected) << bytes;
}

}  // namespace
