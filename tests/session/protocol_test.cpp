/*
 * Checks the session protocol helpers. isAcceptance and parseSizeReply read reply lines, and
 * LineBuffer cuts received bytes into lines while keeping any trailing data. DownloadSink watches
 * successive reads for the "." CR LF terminator and reports what to write and whether the block
 * ended. UploadChunker reads a file in chunks, doubles lone dot lines and appends the terminator.
 * The last test feeds random bytes through the parsers.
 */
#include "session/protocol.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace tv::protocol {
namespace {

// Only a case-sensitive "+OK" at the very start accepts, so "+OKAY" counts and " +OK" does not.
TEST(ProtocolReplies, AcceptanceIsACaseSensitivePlusOk) {
    struct Case {
        const char* line;
        bool accepted;
    } cases[] = {{"+OK", true},      {"+OK ready", true}, {"+OKAY", true}, {"+ok", false},
                 {"-ERR no", false}, {"", false},         {" +OK", false}};
    for (const auto& c : cases) EXPECT_EQ(isAcceptance(c.line), c.accepted) << c.line;
}

// The number follows the first '<': a missing closing bracket still gives 12, and a missing number
// or missing bracket gives 0. With two bracket pairs the first wins.
TEST(ProtocolReplies, SizeIsReadBetweenTheBrackets) {
    struct Case {
        const char* line;
        long size;
    } cases[] = {{"+OK <1048576>", 1048576},
                 {"+OK size <42> bytes", 42},
                 {"+OK 1048576", 0},
                 {"+OK <12", 12},
                 {"+OK <>", 0},
                 {"+OK <7> <8>", 7}};
    for (const auto& c : cases) EXPECT_EQ(parseSizeReply(c.line), c.size) << c.line;
}

// CR LF and bare LF both end a line and are stripped. "+OK thr" waits for the next append, and
// takeRest hands back whatever follows the last complete line.
TEST(ProtocolLines, TwoRepliesInOneReadComeOutInOrder) {
    LineBuffer buffer;
    ASSERT_TRUE(buffer.append("+OK one\r\n+OK two\n+OK thr"));
    EXPECT_EQ(buffer.nextLine(), "+OK one");
    EXPECT_EQ(buffer.nextLine(), "+OK two");
    EXPECT_EQ(buffer.nextLine(), std::nullopt);
    ASSERT_TRUE(buffer.append("ee\r\nDATA"));
    EXPECT_EQ(buffer.nextLine(), "+OK three");
    EXPECT_EQ(buffer.takeRest(), "DATA");
}

// kReceiveBufferSize - 1 bytes fit, and two more would pass the limit, so append refuses them.
TEST(ProtocolLines, ALineLongerThanTheReceiveBufferIsRefused) {
    LineBuffer buffer;
    std::string huge(kReceiveBufferSize - 1, 'x');
    EXPECT_TRUE(buffer.append(huge));
    EXPECT_FALSE(buffer.append("yy"));
}

// Feeds the reads to a sink and returns what it wrote, and whether the block ended.
std::pair<std::string, bool> sink(const std::vector<std::string>& reads) {
    DownloadSink s;
    std::string written;
    for (const auto& r : reads) {
        auto step = s.feed(r);
        written.append(step.write);
        if (step.ended) return {written, true};
    }
    return {written, false};
}

// Bytes from an earlier read stay written even if they turn out to begin the terminator. A read
// holding the whole CR LF "." CR LF writes none of it. For {"QUJD\r\n", ".\r\n"}, the first read's
// CR LF is written and the second read ends the block. A ".." line is passed through unchanged.
TEST(ProtocolDownload, TheTerminatorEndsTheBlockWhereverItFalls) {
    struct Case {
        std::vector<std::string> reads;
        std::string written;
        bool ended;
    } cases[] = {
        {{"QUJD\r\n.\r\n"}, "QUJD", true},
        {{"QUJD\r\n", ".\r\n"}, "QUJD\r\n", true},   // a read of "." CR LF alone
        {{"QUJD\r\n.", "\r\n"}, "QUJD\r\n.", true},  // split after the dot
        {{"QUJD\r", "\n.\r\n"}, "QUJD\r", true},
        {{"QUJD\r\n", ".", "\r\n"}, "QUJD\r\n.", true},  // split over three reads
        {{"QU", "JD", "\r\n", ".", "\r", "\n"}, "QUJD\r\n.\r", true},
        {{"QUJD\r\n..\r\nRU\r\n"}, "QUJD\r\n..\r\nRU\r\n", false},  // stuffed dot stays
        {{"QUJD\r\n"}, "QUJD\r\n", false},
    };
    for (const auto& c : cases) {
        auto [written, ended] = sink(c.reads);
        EXPECT_EQ(ended, c.ended) << c.reads.size();
        EXPECT_EQ(written, c.written) << c.reads.size();
    }
}

// The block follows the line end of the reply that announced it: an empty block is "." CR LF.
TEST(ProtocolDownload, AnEmptyBlockEndsHoweverItsReadsFall) {
    EXPECT_EQ(sink({".\r\n"}), std::pair(std::string(), true));
    // A dot arriving alone is written, and the CR LF in the next read still ends the block.
    EXPECT_EQ(sink({".", "\r\n"}), std::pair(std::string("."), true));
    EXPECT_EQ(sink({".\r", "\n"}), std::pair(std::string(".\r"), true));
    EXPECT_EQ(sink({".", "\r", "\n"}), std::pair(std::string(".\r"), true));
}

// "QUJD" has no line end, so the dot after it is data. Later "RU\r\n.\r\n" ends the block with its
// CR LF held back.
TEST(ProtocolDownload, ADotLineEndsTheBlockOnlyAfterALineEnd) {
    EXPECT_EQ(sink({"QUJD", ".\r\n"}), std::pair(std::string("QUJD.\r\n"), false));
    EXPECT_EQ(sink({"QUJD", ".\r\n", "RU\r\n.\r\n"}), std::pair(std::string("QUJD.\r\nRU"), true));
}

// Reads of 1 to 9 bytes over 300 splits. Written output is always a prefix of the block between
// body - 2 (the last CR LF held back) and body + 2 (".\r" written), never the full terminator.
TEST(ProtocolDownload, RandomSplitsOfABlockAlwaysEndAtTheTerminator) {
    std::string body;
    for (int i = 0; i < 200; ++i) body += "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo=\r\n";
    const std::string block = body + ".\r\n";
    std::mt19937 rng(7);
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<std::string> reads;
        for (std::size_t at = 0; at < block.size();) {
            std::size_t n = std::min<std::size_t>(block.size() - at, 1 + rng() % 9);
            reads.push_back(block.substr(at, n));
            at += n;
        }
        auto [written, ended] = sink(reads);
        ASSERT_TRUE(ended);
        // The block is written up to its terminator; a split terminator may leave its first
        // bytes in the file, never all five.
        ASSERT_EQ(written, block.substr(0, written.size()));
        ASSERT_GE(written.size(), body.size() - 2);
        ASSERT_LT(written.size(), body.size() + 3);
    }
}

class ProtocolUpload : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps the file name apart from other test runs; TearDown removes the
        // file.
        file_ = std::filesystem::temp_directory_path() /
                ("upload-" + std::to_string(::getpid()) + ".XXX");
    }
    void TearDown() override { std::filesystem::remove(file_); }
    std::vector<std::string> chunks(const std::string& content) {
        std::ofstream(file_, std::ios::binary) << content;
        UploadChunker chunker;
        EXPECT_TRUE(chunker.open(file_));
        std::vector<std::string> out;
        while (!chunker.finished()) out.push_back(chunker.next());
        // Once finished, next must return nothing more.
        EXPECT_TRUE(chunker.next().empty());
        return out;
    }
    std::filesystem::path file_;
};

// The first chunk holds up to 8192 bytes and later chunks 4096. CR LF "." CR LF goes on the last
// chunk, or alone when the file ends on a chunk boundary: 8192 + 4096 + 10 bytes give 8192, 4096,
// then 10 plus the terminator.
TEST_F(ProtocolUpload, ChunkSizesAndTheTerminator) {
    auto small = chunks(std::string(100, 'A'));
    ASSERT_EQ(small.size(), 1u);
    EXPECT_EQ(small[0], std::string(100, 'A') + "\r\n.\r\n");

    auto exact = chunks(std::string(8192, 'B'));
    ASSERT_EQ(exact.size(), 2u);
    EXPECT_EQ(exact[0], std::string(8192, 'B'));
    EXPECT_EQ(exact[1], "\r\n.\r\n");

    auto longer = chunks(std::string(8192 + 4096 + 10, 'C'));
    ASSERT_EQ(longer.size(), 3u);
    EXPECT_EQ(longer[1].size(), 4096u);
    EXPECT_EQ(longer[2], std::string(10, 'C') + "\r\n.\r\n");
}

TEST_F(ProtocolUpload, ALoneDotLineIsDoubled) {
    auto out = chunks("AB\r\n.\r\nCD\r\n");
    ASSERT_EQ(out.size(), 1u);
    // The terminator brings its own CR LF even when the file already ends with one.
    EXPECT_EQ(out[0], "AB\r\n..\r\nCD\r\n\r\n.\r\n");
}

TEST_F(ProtocolUpload, AMissingFileCannotBeOpened) {
    UploadChunker chunker;
    EXPECT_FALSE(chunker.open(file_.string() + ".missing"));
}

}  // namespace
}  // namespace tv::protocol

namespace tv::protocol {
namespace {

// One byte in four comes from CR, LF, dot and brackets, so terminators and size brackets actually
// occur. After an overlong line is refused, the sink still gets every piece. Lines never contain
// LF, and the sink never writes more than it was given.
TEST(ProtocolHostile, RandomBytesNeverBreakTheParsers) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 500; ++trial) {
        std::string bytes(rng() % 6000, '\0');
        for (char& c : bytes) c = static_cast<char>(rng() % 4 == 0 ? "\r\n.<>"[rng() % 5] : rng());
        LineBuffer lines;
        DownloadSink sink;
        std::size_t written = 0;
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t n = std::min<std::size_t>(bytes.size() - at, 1 + rng() % 700);
            const std::string_view piece(bytes.data() + at, n);
            at += n;
            if (lines.append(piece))
                while (auto line = lines.nextLine()) {
                    ASSERT_EQ(line->find('\n'), std::string::npos);
                    // Reading a reply must survive any text; the values themselves are free.
                    (void)isAcceptance(*line);
                    (void)parseSizeReply(*line);
                }
            auto step = sink.feed(piece);
            ASSERT_LE(step.write.size(), piece.size());
            written += step.write.size();
            if (step.ended) break;
        }
        ASSERT_LE(written, bytes.size());
    }
}

}  // namespace
}  // namespace tv::protocol
