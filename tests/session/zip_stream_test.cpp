/*
 * Tests StreamingUnzip, which takes an archive while its bytes arrive, against unzipTo, which
 * reads the whole file. Each archive is fed to StreamingUnzip in pieces, and unzipTo runs on the
 * same bytes written to disk. The result code, the removal of the staging folder and the extracted
 * files must all match. storedArchive builds archives by hand with stored entries, data
 * descriptors and broken layouts. For each of the broken or unusual ones the stream must report
 * taken() false, while finish still returns unzipTo's result. The PacketReceiver tests add text
 * decoding in front: an abandoned transfer must leave nothing, and a receiver fed any cut of the
 * text must match decodeStream followed by unzipTo.
 */
#include "session/zip_stream.h"

#include "archive_files.h"
#include "scratch_dir.h"
#include "session/packet_codec.h"
#include "session/packet_receiver.h"
#include "session/packet_zip.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <map>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using tv::test::folderContents;
using tv::test::ScratchDir;
using tv::test::writeArchive;

// Appends the low 16 bits of v as two bytes, low byte first, which is the byte order of ZIP
// fields. For example, 0x0814 becomes 0x14 then 0x08, and any bits above 16 are dropped.
void put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8 & 0xFF);
}

// Writes the low half, then the high half, so the whole value is little-endian: 0x04034b50 becomes
// the bytes 50 4b 03 04.
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A stored entry of a hand-made archive; with a data descriptor its local header leaves the
// checksum and sizes to the descriptor after the data.
struct StoredEntry {
    std::string name;
    std::string data;
    // When true, storedArchive sets general-purpose flag bit 3 (0x0008) in both the local header
    // and the directory record.
    bool descriptor = false;
};

// Lays out a complete archive using method 0, so every entry's data appears verbatim. Local
// headers and data go into `zip`, and each central directory record is built at the same time in
// `directory` with the offset of its local header. The directory and the end record are appended
// after the last entry. Names are neither checked nor deduplicated, which lets tests build unsafe
// and repeated names.
std::string storedArchive(const std::vector<StoredEntry>& entries) {
    std::string zip;
    std::string directory;
    for (const StoredEntry& e : entries) {
        // crc32 seeded with 0 is zlib's starting value. The same checksum goes into the local
        // header or the descriptor, and always into the directory record.
        const auto crc = static_cast<std::uint32_t>(crc32(
            0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
        const auto size = static_cast<std::uint32_t>(e.data.size());
        const unsigned flags = e.descriptor ? 0x0008 : 0;
        // Taken before the header is written, so it is the local header's start that the directory
        // record points to.
        const auto offset = static_cast<std::uint32_t>(zip.size());
        put32(zip, 0x04034b50);
        put16(zip, 20);
        put16(zip, flags);
        put16(zip, 0);  // stored
        put32(zip, 0);  // time, date
        // With a descriptor, the local header carries zeros for the checksum and both sizes, and
        // the real values follow the data.
        put32(zip, e.descriptor ? 0 : crc);
        put32(zip, e.descriptor ? 0 : size);
        put32(zip, e.descriptor ? 0 : size);
        put16(zip, static_cast<unsigned>(e.name.size()));
        put16(zip, 0);
        zip += e.name;
        zip += e.data;
        if (e.descriptor) {
            // Data descriptor: signature, checksum, compressed size, then uncompressed size (equal
            // here because the entry is stored).
            put32(zip, 0x08074b50);
            put32(zip, crc);
            put32(zip, size);
            put32(zip, size);
        }
        // The directory record always carries the real checksum and sizes, even for an entry that
        // has a descriptor.
        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, flags);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, static_cast<unsigned>(e.name.size()));
        // One zero 32-bit value covers two adjacent zero 16-bit fields. The same holds on the next
        // line.
        put32(directory, 0);  // extra and comment lengths
        put32(directory, 0);  // disk, internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, offset);
        directory += e.name;
    }
    // The directory starts right after the last local entry. For {"a.txt","alpha"} and
    // {"b.txt","beta"} that is 40 + 39 = 79 bytes in.
    const auto directoryOffset = static_cast<std::uint32_t>(zip.size());
    zip += directory;
    // End of central directory record: both disk numbers as one zero value, the entry count twice,
    // the directory's size and offset, and finally a 16-bit comment length of zero as the
    // archive's last two bytes.
    put32(zip, 0x06054b50);
    put32(zip, 0);
    put16(zip, static_cast<unsigned>(entries.size()));
    put16(zip, static_cast<unsigned>(entries.size()));
    put32(zip, static_cast<std::uint32_t>(directory.size()));
    put32(zip, directoryOffset);
    put16(zip, 0);
    return zip;
}

// Replaces every occurrence of `from` by `to` (of the same length).
std::string patched(std::string bytes, std::string_view from, std::string_view to) {
    // Each match is overwritten in place. Because `to` has the same length as `from`, the later
    // offsets of the archive stay valid.
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at))
        bytes.replace(at, from.size(), to);
    return bytes;
}

// The CRC-32 of data in the four-byte little-endian form it takes inside an archive, so that
// patched can find it and replace it.
std::string checksumBytes(std::string_view data) {
    std::string out;
    put32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()),
                                                static_cast<uInt>(data.size()))));
    return out;
}

class StreamingUnzipTest : public testing::Test {
  protected:
    // The staging folder lies inside the work folder itself, which is why an entry named
    // ".staging" is among the cases expected to fall back.
    fs::path staging() const { return dir.path() / "work" / ".staging"; }

    // Streams the archive in pieces of `piece` bytes into "work" and runs unzipTo on the same
    // bytes into "reference"; both must end alike. Returns whether it was taken as it streamed.
    bool expectSameAsUnzip(const std::string& bytes, std::size_t piece, const std::string& what) {
        // Both folders are emptied on every call, because one test calls this once per piece size.
        for (const char* folder : {"work", "reference"}) {
            fs::remove_all(dir.path() / folder);
            fs::create_directory(dir.path() / folder);
        }
        const fs::path zip = dir.write("Packet.zip", bytes);
        // The reference runs on the file on disk, and its result code is what the streamed run
        // must return.
        const int expected = tv::packet::unzipTo(zip, dir.path() / "reference");
        bool streamed = false;
        int result = -1;
        {
            // The scope ends the StreamingUnzip before the staging folder is checked.
            tv::packet::StreamingUnzip unzip(staging());
            // substr clamps the last piece. For example, 11 bytes in pieces of 4 are fed as 4, 4
            // and 3.
            for (std::size_t at = 0; at < bytes.size(); at += piece)
                unzip.feed(std::string_view(bytes).substr(at, piece));
            // Read after every byte has been fed and before finish, which is also given the
            // archive file and must return unzipTo's result in any case.
            streamed = unzip.taken();
            result = unzip.finish(zip, dir.path() / "work");
        }
        EXPECT_EQ(result, expected) << what << ", pieces of " << piece;
        EXPECT_FALSE(fs::is_directory(staging())) << what;
        EXPECT_EQ(folderContents(dir.path() / "work"), folderContents(dir.path() / "reference"))
            << what << ", pieces of " << piece;
        return streamed;
    }

    ScratchDir dir;
};

TEST_F(StreamingUnzipTest, PlainArchivesStreamToTheSameFiles) {
    // A fixed seed keeps the random bytes, and so the archive, the same on every run.
    std::mt19937 rng(7);
    const fs::path made = dir.path() / "made.zip";
    // Deflated text, incompressible bytes (which the writer stores), an empty file.
    writeArchive(made, {{"UserList.dat", std::string(300000, 'u') + "end"},
                        {"noise.bin", tv::test::randomBytes(70000, rng)},
                        {"empty.txt", ""},
                        {"Tervane.ini", "[Domain]\r\nDomainName=example.test\r\n"}});
    const std::string archive = ScratchDir::read(made);
    // Single bytes split every header field, 7 falls out of step with the field sizes, and the
    // whole size feeds everything in one call.
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, archive.size()})
        EXPECT_TRUE(expectSameAsUnzip(archive, piece, "libzip archive"));
    EXPECT_TRUE(expectSameAsUnzip(storedArchive({{"a.txt", "alpha"}, {"b.txt", "beta"}}), 3,
                                  "stored entries"));
}

TEST_F(StreamingUnzipTest, UnusualArchivesFallBackToUnzip) {
    const std::string plain = storedArchive({{"a.txt", "alpha"}, {"b.txt", "beta"}});
    std::string commented = plain;
    // The second-to-last byte is the low byte of the end record's comment length. Setting it to 1
    // declares a comment that is not there.
    commented[commented.size() - 2] = 1;  // a comment length without the comment
    // Each case must be declined by the stream. "cut short" loses the last 10 of the end record's
    // 22 bytes. "cut in an entry" keeps 40 bytes, which is exactly a 30-byte header, the 5-byte
    // name and "alpha", so no second header and no directory remain. patched changes beta's
    // checksum wherever it occurs. In the 203-byte plain archive the half point is byte 101, so
    // only the directory's "b.txt" becomes "c.txt", and the local header still says "b.txt".
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut short", plain.substr(0, plain.size() - 10)},
        {"cut in an entry", plain.substr(0, 40)},
        {"unsafe name", storedArchive({{"a.txt", "alpha"}, {"../x", "evil"}})},
        {"checksum wrong", patched(plain, checksumBytes("beta"), "\x01\x02\x03\x04")},
        {"data descriptor", storedArchive({{"a.txt", "alpha"}, {"b.txt", "beta", true}})},
        {"repeated name", storedArchive({{"a.txt", "alpha"}, {"a.txt", "again"}})},
        {"directory names another file",
         plain.substr(0, plain.size() / 2) +
             patched(plain.substr(plain.size() / 2), "b.txt", "c.txt")},
        {"end record wrong", commented},
        {"staging folder's name", storedArchive({{".staging", "x"}})},
        {"not an archive", "PK\x05\x06 nothing here"},
    };
    // Pieces of 5 and the whole archive at once. Either way taken() must stay false, and the
    // result and files must still equal unzipTo's.
    for (const auto& c : cases)
        for (std::size_t piece : {std::size_t{5}, c.bytes.size()})
            EXPECT_FALSE(expectSameAsUnzip(c.bytes, piece, c.what)) << c.what;
}

// Files of the same names are replaced as unzipTo replaces them: a link itself, never what it
// points to, and with the permissions of unzipTo's own files.
TEST_F(StreamingUnzipTest, WhatTheFolderHoldsIsReplacedAsUnzipReplacesIt) {
    const std::string archive = storedArchive({{"a.txt", "new a"}, {"b.txt", "new b"}});
    const fs::path outside = dir.write("outside.txt", "keep");
    const fs::path zip = dir.write("Packet.zip", archive);
    fs::create_directory(dir.path() / "work");
    dir.write("work/a.txt", "old");
    // b.txt starts as a symlink to a file outside the work folder. The checks below expect the
    // link itself to be replaced and its target kept.
    fs::create_symlink(outside, dir.path() / "work" / "b.txt");
    tv::packet::StreamingUnzip unzip(staging());
    unzip.feed(archive);
    ASSERT_TRUE(unzip.taken());
    ASSERT_EQ(unzip.finish(zip, dir.path() / "work"), tv::packet::kZipOk);
    EXPECT_EQ(folderContents(dir.path() / "work"),
              (std::map<std::string, std::string>{{"a.txt", "new a"}, {"b.txt", "new b"}}));
    EXPECT_FALSE(fs::is_symlink(dir.path() / "work" / "b.txt"));
    EXPECT_EQ(ScratchDir::read(outside), "keep");
    fs::create_directory(dir.path() / "reference");
    dir.write("reference/a.txt", "old");
    // unzipTo also replaces an existing a.txt, so the permissions are compared between two files
    // that were each written over an old one.
    ASSERT_EQ(tv::packet::unzipTo(zip, dir.path() / "reference"), tv::packet::kZipOk);
    EXPECT_EQ(fs::status(dir.path() / "work" / "a.txt").permissions(),
              fs::status(dir.path() / "reference" / "a.txt").permissions());
}

TEST_F(StreamingUnzipTest, AbandonedTransferLeavesNothing) {
    const std::string archive = storedArchive({{"a.txt", "alpha"}, {"b.txt", "beta"}});
    fs::create_directory(dir.path() / "work");
    {
        tv::packet::PacketReceiver receiver(dir.path() / "work" / "Packet.zip", staging());
        // Only the encoded text of all but the last 30 bytes arrives, and the receiver is
        // destroyed without finish.
        receiver.feed(tv::packet::encodeText(archive.substr(0, archive.size() - 30)));
    }
    // Neither a packet file, nor the staging folder, nor any partly written file may remain.
    EXPECT_TRUE(fs::is_empty(dir.path() / "work"));
}

// The receiver's packet file and files are those of decodeStream and unzipTo on the whole text,
// however the text is cut: lines of any length, a boundary line ending the data.
TEST_F(StreamingUnzipTest, ReceiverMatchesDecodingTheWholeText) {
    // Fixed seed so the noise bytes repeat on every run.
    std::mt19937 rng(3);
    const fs::path made = dir.path() / "made.zip";
    writeArchive(made, {{"UserList.dat", std::string(100000, 'u')},
                        {"noise.bin", tv::test::randomBytes(5000, rng)}});
    const std::string archive = ScratchDir::read(made);
    // The text opens with an empty line, and the data ends with a bare "\n" before the boundary
    // line, after which more lines follow that must not be decoded.
    const std::string text = "\r\n" + tv::packet::encodeText(archive) + "\n_BOUNDARY_\r\nQUJD\r\n";
    const fs::path ref = dir.path() / "reference";
    fs::create_directory(ref);
    fs::path refPacket = ref / "Packet.zip";
    std::istringstream in(text);
    // The reference decodes the whole text from a stream up to kBoundary into its own packet file,
    // and the next line unzips that file.
    ASSERT_TRUE(tv::packet::decodeStream(in, tv::packet::kBoundary, refPacket));
    ASSERT_EQ(tv::packet::unzipTo(refPacket, ref), tv::packet::kZipOk);
    // Pieces of 1 and 4 cut lines and line endings at every point, while 4096 passes several lines
    // in each call.
    for (std::size_t piece : {std::size_t{1}, std::size_t{4}, std::size_t{4096}}) {
        const fs::path work = dir.path() / "work";
        fs::remove_all(work);
        fs::create_directory(work);
        tv::packet::PacketReceiver receiver(work / "Packet.zip", staging());
        for (std::size_t at = 0; at < text.size(); at += piece)
            receiver.feed(std::string_view(text).substr(at, piece));
        ASSERT_TRUE(receiver.finish());
        // The packet file is the path given to the receiver's constructor.
        EXPECT_EQ(receiver.packetFile(), work / "Packet.zip");
        ASSERT_EQ(receiver.unpackTo(work), tv::packet::kZipOk);
        EXPECT_EQ(folderContents(work), folderContents(ref)) << "pieces of " << piece;
    }
}

}  // namespace
