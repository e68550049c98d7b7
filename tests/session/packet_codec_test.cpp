/*
 * Checks the packet codec: encodeText wraps base64 in 60-character CR LF lines, and encodeFile
 * appends optional MIME-style headers and the encoded data to a destination file. decodeText and
 * decodeStream read line by line: a '=' or a foreign character ends a line, leftover bits are
 * dropped, and a line starting with the boundary stops decoding. decodeStream writes to a path it
 * may rename to a free name, and it leaves the stream at the boundary line. The PacketFiles
 * fixture round-trips data through encodeFile and decodeStream inside one ScratchDir. The last
 * test checks that the stream and text decoders give the same bytes for damaged input.
 */
#include "session/packet_codec.h"

#include "common/base64.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using tv::test::randomBytes;
using tv::test::ScratchDir;

// 45 bytes make exactly 60 characters (15 groups of 4), so 46 bytes spill into a second line of 4
// characters ending "==". 44 bytes are 14 groups plus 2 bytes, which is 56 + 4 = 60 characters
// with one '='. 90 bytes fill two lines exactly, and 91 start a third.
TEST(PacketEncode, BreaksLinesAfterSixtyCharacters) {
    struct Case {
        std::size_t bytes;
        std::size_t lines;
        std::size_t lastLineChars;
        std::string_view lastLineEnd;
    };
    const Case cases[] = {
        {1, 1, 4, "=="}, {44, 1, 60, "="}, {45, 1, 60, ""},  {46, 2, 4, "=="},
        {47, 2, 4, "="}, {90, 2, 60, ""},  {91, 3, 4, "=="},
    };
    for (const auto& c : cases) {
        const std::string text = tv::packet::encodeText(std::string(c.bytes, 'x'));
        std::vector<std::string> lines;
        // The text is split only at CR LF, and the assertion makes a last line without its CR LF
        // fail instead of being dropped silently.
        for (std::size_t pos = 0; pos < text.size();) {
            const std::size_t crlf = text.find("\r\n", pos);
            ASSERT_NE(crlf, std::string::npos) << "every line, the last too, ends in CR LF";
            lines.push_back(text.substr(pos, crlf - pos));
            pos = crlf + 2;
        }
        ASSERT_EQ(lines.size(), c.lines) << c.bytes;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 60u);
        EXPECT_EQ(lines.back().size(), c.lastLineChars) << c.bytes;
        EXPECT_TRUE(lines.back().ends_with(c.lastLineEnd)) << lines.back();
        // ends_with("") matches every string, so this extra check is what proves there is no
        // padding when the byte count is a multiple of 3.
        if (c.lastLineEnd.empty()) {
            EXPECT_FALSE(lines.back().ends_with("=")) << lines.back();
        }
    }
    // Empty input gives empty text, not a lone CR LF line.
    EXPECT_EQ(tv::packet::encodeText(""), "");
    EXPECT_EQ(tv::packet::encodeText("foob"), "Zm9vYg==\r\n");
}

// The destination already holds "before\r\n", so each case proves encodeFile appends. kEncodeOnly
// writes no header, even when a description is given. Any other identifier gives a
// Content-Transfer-Encoding line, then Content-ID if the identifier is non-empty, then
// Content-Description if the description is non-empty, then a blank line.
TEST(PacketEncode, FileFormsAppendToTheDestination) {
    ScratchDir dir;
    const std::string bytes = "foobar";
    const fs::path source = dir.write("in.zip", bytes);
    struct Case {
        std::string_view identifier;
        std::string_view description;
        std::string_view header;
    };
    const Case cases[] = {
        {tv::packet::kEncodeOnly, "", ""},
        {tv::packet::kEncodeOnly, "ignored", ""},
        {"", "", "Content-Transfer-Encoding: base64\r\n\r\n"},
        {"pkt", "", "Content-Transfer-Encoding: base64\r\nContent-ID: pkt\r\n\r\n"},
        {"", "the packet",
         "Content-Transfer-Encoding: base64\r\nContent-Description: the packet\r\n\r\n"},
        {"pkt", "the packet",
         "Content-Transfer-Encoding: base64\r\nContent-ID: pkt\r\n"
         "Content-Description: the packet\r\n\r\n"},
    };
    for (const auto& c : cases) {
        // The destination is rewritten for each case, so every comparison sees exactly one append.
        const fs::path dest = dir.write("out.XXX", "before\r\n");
        ASSERT_TRUE(tv::packet::encodeFile(source, dest, c.identifier, c.description));
        EXPECT_EQ(ScratchDir::read(dest), "before\r\n" + std::string(c.header) + "Zm9vYmFy\r\n")
            << c.identifier << "/" << c.description;
    }
}

// A missing source, or a directory given as the source, must fail before the destination is
// created. A destination inside a missing folder also fails.
TEST(PacketEncode, UnreadableSourceWritesNothing) {
    ScratchDir dir;
    const fs::path dest = dir.path() / "out.XXX";
    EXPECT_FALSE(tv::packet::encodeFile(dir.path() / "missing.zip", dest));
    EXPECT_FALSE(fs::exists(dest));
    EXPECT_FALSE(tv::packet::encodeFile(dir.path(), dest, "id", "a directory"));
    EXPECT_FALSE(fs::exists(dest));
    EXPECT_FALSE(tv::packet::encodeFile(dir.write("in", "x"), dir.path() / "no" / "out.XXX"));
}

// Worked traces: "Zm8=Zm9v" gives "fo", and the rest of that line after '=' is ignored.
// "Zm9v*YmFy" stops at '*', and "YQ" still yields "a" from its first 8 of 12 bits. "Zm9vY" yields
// "foo" and drops the extra 6 bits. "_BOUND" starts with a character that is not base64, so that
// line yields nothing, but decoding goes on.
TEST(PacketDecode, LineRules) {
    struct Case {
        const char* name;
        std::string_view text;
        std::string_view bytes;
    };
    const Case cases[] = {
        {"CR LF lines", "Zm9v\r\nYmFy\r\n", "foobar"},
        {"LF lines, no final line end", "Zm9v\nYmFy", "foobar"},
        {"empty lines skipped", "\r\nZm9v\r\n\r\n\nYmFy\r\n", "foobar"},
        {"'=' ends the line", "Zm8=Zm9v\r\nYmFy\r\n", "fobar"},
        {"foreign character ends the line", "Zm9v*YmFy\r\nYQ\r\n", "fooa"},
        {"incomplete bits dropped per line", "Zm9vY\r\nYmFy\r\n", "foobar"},
        {"lone dot decodes to nothing", "Zm9v\r\n.\r\nYmFy\r\n", "foobar"},
        {"boundary stops for good", "Zm9v\r\n_BOUNDARY_\r\nYmFy\r\n", "foo"},
        {"boundary as a line prefix", "Zm9v\r\n_BOUNDARY_xyz\r\nYmFy\r\n", "foo"},
        {"boundary only at a line start", "Zm9v _BOUNDARY_\r\nYmFy\r\n", "foobar"},
        {"partial boundary is a line", "_BOUND\r\nZm9v", "foo"},
        {"boundary first", "_BOUNDARY_\r\nZm9v\r\n", ""},
        {"empty text", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(tv::packet::decodeText(c.text), c.bytes) << c.name;
}

// 3000 bytes encode to one unbroken line of 4000 characters; the decoder must not cut long lines
// at any fixed width.
TEST(PacketDecode, LongLinesAreDecodedWhole) {
    std::mt19937 rng(3);
    const std::string bytes = randomBytes(3000, rng);
    const std::string text = tv::base64::encode(bytes);  // one line of 4000 characters
    ASSERT_GT(text.size(), 79u);
    EXPECT_EQ(tv::packet::decodeText(text + "\r\n"), bytes);
}

TEST(PacketDecode, RoundTripsInMemory) {
    std::mt19937 rng(11);
    // The step 1 + size / 16 tries every size up to 16, then widening gaps; at 160 the step is 11.
    // This keeps every padding case covered with few iterations.
    for (std::size_t size = 0; size <= 1000; size += 1 + size / 16) {
        const std::string bytes = randomBytes(size, rng);
        ASSERT_EQ(tv::packet::decodeText(tv::packet::encodeText(bytes)), bytes) << size;
    }
}

// Old text and output files are removed before each round trip. encodeFile appends to an existing
// file, and decodeStream would pick a counted name instead of reusing out.
class PacketFiles : public testing::Test {
  protected:
    // Encodes bytes through the file encoder and decodes the file through decodeStream.
    std::string roundTrip(const std::string& bytes) {
        const fs::path zip = dir.write("in.zip", bytes);
        const fs::path text = dir.path() / "in.XXX";
        fs::remove(text);
        EXPECT_TRUE(tv::packet::encodeFile(zip, text));
        std::ifstream in(text, std::ios::binary);
        fs::path out = dir.path() / "out.zip";
        fs::remove(out);
        EXPECT_TRUE(tv::packet::decodeStream(in, tv::packet::kBoundary, out));
        return ScratchDir::read(out);
    }

    ScratchDir dir;
};

TEST_F(PacketFiles, RoundTripsThroughFiles) {
    std::mt19937 rng(5);
    for (std::size_t size : {0u, 1u, 44u, 45u, 46u, 999u}) {
        const std::string bytes = randomBytes(size, rng);
        EXPECT_EQ(roundTrip(bytes), bytes) << size;
    }
    // Several encoder blocks and decoder chunks.
    const std::string big = randomBytes((std::size_t{5} << 20) + 17, rng);
    EXPECT_EQ(roundTrip(big), big);
}

// With Packet.zip and Packet1.zip taken, decodeStream writes Packet2.zip and updates out in place.
// The counter is appended to the whole stem, so Packet1.zip becomes Packet11.zip, not Packet2.zip.
TEST_F(PacketFiles, TakenOutputNamesGetACounter) {
    dir.write("Packet.zip", "old");
    dir.write("Packet1.zip", "old");
    fs::path out = dir.path() / "Packet.zip";
    std::istringstream in("Zm9v\r\n");
    ASSERT_TRUE(tv::packet::decodeStream(in, tv::packet::kBoundary, out));
    EXPECT_EQ(out, dir.path() / "Packet2.zip");
    EXPECT_EQ(ScratchDir::read(out), "foo");
    EXPECT_EQ(ScratchDir::read(dir.path() / "Packet.zip"), "old");

    EXPECT_EQ(tv::packet::uniqueOutputPath(dir.path() / "Other.zip"), dir.path() / "Other.zip");
    EXPECT_EQ(tv::packet::uniqueOutputPath(dir.path() / "Packet1.zip"),
              dir.path() / "Packet11.zip");
}

// decodeStream must stop without consuming the boundary line, so the next getline returns it, CR
// included, for the caller to handle.
TEST_F(PacketFiles, ReaderIsLeftAtTheBoundaryLine) {
    std::istringstream in("Zm9v\r\n_BOUNDARY_\r\nYmFy\r\n");
    fs::path out = dir.path() / "Packet.zip";
    ASSERT_TRUE(tv::packet::decodeStream(in, tv::packet::kBoundary, out));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "_BOUNDARY_\r");
}

// The boundary begins at index start, after start - 1 'A' characters and a LF. Each full group of
// 4 gives 3 bytes, and a remainder of k characters gives k * 6 / 8 bytes. For example, 10
// characters give 2 * 3 + 12 / 8 = 7 bytes.
TEST_F(PacketFiles, BoundaryFoundAcrossReadChunks) {
    // The boundary line starts around the reader's chunk size, split at every place.
    constexpr std::size_t kChunk = tv::packet::kDecodeChunkChars;
    for (std::size_t start = kChunk - 12; start <= kChunk + 2; ++start) {
        std::string text(start - 1, 'A');
        text += "\n_BOUNDARY_\r\nZm9v\r\n";
        std::istringstream in(text);
        fs::path out = dir.path() / "Packet.zip";
        fs::remove(out);
        ASSERT_TRUE(tv::packet::decodeStream(in, tv::packet::kBoundary, out));
        EXPECT_EQ(fs::file_size(out), (start - 1) / 4 * 3 + ((start - 1) % 4 * 6) / 8) << start;
    }
}

// An unreadable stream, a path with no file name and a path in a missing folder must all fail and
// leave the scratch directory empty.
TEST_F(PacketFiles, FailuresCreateNothing) {
    std::ifstream unreadable(dir.path() / "missing.txt");
    fs::path out = dir.path() / "Packet.zip";
    EXPECT_FALSE(tv::packet::decodeStream(unreadable, tv::packet::kBoundary, out));

    std::istringstream in("Zm9v\r\n");
    fs::path noName = dir.path() / "";
    EXPECT_FALSE(tv::packet::decodeStream(in, tv::packet::kBoundary, noName));
    fs::path noFolder = dir.path() / "missing" / "Packet.zip";
    EXPECT_FALSE(tv::packet::decodeStream(in, tv::packet::kBoundary, noFolder));
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Rounds alternate between valid encoded text and random bytes of up to 19999 characters, each
// with up to 20 random overwrites. Output may never exceed 3 bytes per 4 input characters plus 3,
// and decodeStream must write exactly what decodeText returns.
TEST_F(PacketFiles, HostileTextNeverBreaksTheDecoder) {
    std::mt19937 rng(99);
    const std::string valid = tv::packet::encodeText(randomBytes(4000, rng));
    for (int round = 0; round < 200; ++round) {
        std::string text = round % 2 ? randomBytes(rng() % 20000, rng) : valid;
        for (int flips = 0; flips < 20 && !text.empty(); ++flips)
            text[rng() % text.size()] = static_cast<char>(rng());
        const std::string bytes = tv::packet::decodeText(text);
        ASSERT_LE(bytes.size(), text.size() / 4 * 3 + 3);

        std::istringstream in(text);
        fs::path out = dir.path() / "Packet.zip";
        fs::remove(out);
        ASSERT_TRUE(tv::packet::decodeStream(in, tv::packet::kBoundary, out));
        ASSERT_EQ(ScratchDir::read(out), bytes) << "stream and text forms agree";
    }
}

}  // namespace
