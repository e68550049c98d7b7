/*
 * Tests common/base64: whole-string encode and lenient decode, the alphabet lookups, and
 * RunDecoder, which decodes base64 fed in pieces into a buffer sized by maxDecodedSize. The
 * lenient decoder skips every character outside the alphabet, '=' included, and drops bits left
 * over at the end. RunDecoder instead stops at the first character outside the alphabet and
 * reports how many characters it took, carrying incomplete bits from one feed to the next until
 * reset.
 */
#include "common/base64.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using tv::base64::decodeLenient;
using tv::base64::encode;

struct Vector {
    const char* plain;
    const char* coded;
};

// RFC 4648 test vectors: every padding case.
constexpr Vector kVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64, EncodesAndDecodesStandardVectors) {
    for (const auto& v : kVectors) {
        EXPECT_EQ(encode(v.plain), v.coded) << v.plain;
        EXPECT_EQ(decodeLenient(v.coded), v.plain) << v.coded;
    }
}

TEST(Base64, UsesTheFullAlphabetForEveryByteValue) {
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    const std::string coded = encode(all);
    EXPECT_EQ(coded.substr(0, 8), "AAECAwQF");
    // 256 bytes are 85 groups of three plus one byte, so the encoding ends with two '=' of
    // padding.
    EXPECT_EQ(coded.substr(coded.size() - 8), "/P3+/w==");
    EXPECT_EQ(decodeLenient(coded), all);
}

TEST(Base64, EncodeAppendKeepsWhatIsThere) {
    std::string out = "head:";
    tv::base64::encodeAppend("foob", out);
    EXPECT_EQ(out, "head:Zm9vYg==");
}

TEST(Base64, LenientDecodeSkipsForeignCharactersAndDropsIncompleteBits) {
    EXPECT_EQ(decodeLenient("Zm9v\r\nYmFy"), "foobar");
    EXPECT_EQ(decodeLenient(" Z m = 9 v "), "foo");
    // Five characters carry 30 bits: 24 of them make three bytes and the 6 left over make none.
    EXPECT_EQ(decodeLenient("Zm9vY"), "foo");  // 6 bits left over: no byte
    // None of these characters is in the alphabet, so nothing is decoded.
    EXPECT_EQ(decodeLenient("!!!"), "");
}

TEST(Base64, AlphabetAndValues) {
    EXPECT_EQ(tv::base64::value('A'), 0);
    EXPECT_EQ(tv::base64::value('a'), 26);
    EXPECT_EQ(tv::base64::value('0'), 52);
    EXPECT_EQ(tv::base64::value('+'), 62);
    EXPECT_EQ(tv::base64::value('/'), 63);
    int members = 0;
    for (int c = 0; c < 256; ++c) {
        const bool in = tv::base64::isAlphabet(static_cast<unsigned char>(c));
        EXPECT_EQ(in, tv::base64::value(static_cast<unsigned char>(c)) >= 0) << c;
        members += in ? 1 : 0;
    }
    // Exactly 64 byte values are members, and value() is non-negative for exactly those; '=' is
    // padding, not a member.
    EXPECT_EQ(members, 64);
    EXPECT_FALSE(tv::base64::isAlphabet('='));
}

TEST(Base64, RoundTripsRandomData) {
    std::mt19937 rng(7);
    for (std::size_t size = 0; size < 300; ++size) {
        std::string data(size, '\0');
        for (char& c : data) c = static_cast<char>(rng());
        const std::string coded = encode(data);
        // The encoded length is four characters per started group of three: 4 bytes give (4 + 2) /
        // 3 * 4 = 8.
        ASSERT_EQ(coded.size(), (size + 2) / 3 * 4);
        ASSERT_EQ(decodeLenient(coded), data) << size;
    }
}

std::string feedAll(tv::base64::RunDecoder& decoder, std::string_view text, std::size_t* taken) {
    // feed moves end past the bytes it wrote, and the resize trims the string to them.
    std::string out(tv::base64::maxDecodedSize(text.size()), '\0');
    char* end = out.data();
    *taken = decoder.feed(text, end);
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

TEST(Base64RunDecoder, StopsAtTheFirstForeignCharacter) {
    struct Case {
        const char* text;
        std::size_t taken;
        const char* bytes;
    };
    const Case cases[] = {
        {"Zm9vYmFy", 8, "foobar"}, {"Zm9v=YmFy", 4, "foo"}, {"Zm8=", 3, "fo"},
        {"Zg==", 2, "f"},          {"Z\r\n", 1, ""},        {"", 0, ""},
    };
    for (const auto& c : cases) {
        tv::base64::RunDecoder decoder;
        std::size_t taken = 0;
        EXPECT_EQ(feedAll(decoder, c.text, &taken), c.bytes) << c.text;
        EXPECT_EQ(taken, c.taken) << c.text;
    }
}

TEST(Base64RunDecoder, GivesTheSameBytesWhateverThePieces) {
    const std::string coded = encode("The quick brown fox jumps over the lazy dog");
    for (std::size_t cut1 = 0; cut1 <= coded.size(); ++cut1) {
        // Every first cut is combined with second cuts three apart, and three consecutive feeds
        // must give the same bytes as one whole decode.
        for (std::size_t cut2 = cut1; cut2 <= coded.size(); cut2 += 3) {
            tv::base64::RunDecoder decoder;
            std::size_t taken = 0;
            std::string out = feedAll(decoder, std::string_view(coded).substr(0, cut1), &taken);
            out += feedAll(decoder, std::string_view(coded).substr(cut1, cut2 - cut1), &taken);
            out += feedAll(decoder, std::string_view(coded).substr(cut2), &taken);
            ASSERT_EQ(out, decodeLenient(coded)) << cut1 << "," << cut2;
        }
    }
}

TEST(Base64RunDecoder, ResetDropsIncompleteBits) {
    tv::base64::RunDecoder decoder;
    std::size_t taken = 0;
    // Three characters carry 18 bits: two bytes come out and two bits wait. reset discards them,
    // so the next feed starts on a fresh group.
    EXPECT_EQ(feedAll(decoder, "Zm9", &taken), "fo");  // two bits wait
    decoder.reset();
    EXPECT_EQ(feedAll(decoder, "Zm9v", &taken), "foo");
}

}  // namespace
