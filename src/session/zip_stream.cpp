/*
 * Unpacks a zip archive while it is still arriving, staging each entry in a directory of its own
 * and checking it. feed moves the bytes through local headers, entry data (stored or inflated,
 * size and CRC checked by endEntry) and the central directory, which is buffered whole. Anything
 * outside the plain subset accepted calls refuse, which deletes the staging directory and ignores
 * all later bytes. finish moves the staged files into the folder, or falls back to unzipTo on the
 * complete archive.
 */
#include "session/zip_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "session/packet_zip.h"

namespace tv::packet {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
// General purpose flags taken: the deflate level hint (bits 1, 2) and UTF-8 names (bit 11).
constexpr std::uint16_t kPlainFlags = 0x0006 | 0x0800;
// An all-ones 32-bit size means the real size is in a zip64 extra field; such entries, and any
// zip64 extra record, are refused.
constexpr std::uint32_t kZip64Size = 0xFFFFFFFF;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
// A central directory names each file once: far below this even for a very large site.
constexpr std::size_t kMaxDirectoryBytes = std::size_t{16} << 20;
constexpr std::size_t kInflateBytes = std::size_t{1} << 16;

std::uint16_t le16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t le32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(le16(bytes, at)) |
           static_cast<std::uint32_t>(le16(bytes, at + 2)) << 16;
}

// Extra fields each whole, none of them zip64's.
bool isPlainExtra(std::string_view extra) {
    while (!extra.empty()) {
        // Each record is a 2-byte id and a 2-byte size followed by that many bytes; a cut-off
        // record fails.
        if (extra.size() < 4 || le16(extra, 0) == kZip64ExtraId) return false;
        const std::size_t size = 4 + std::size_t{le16(extra, 2)};
        if (size > extra.size()) return false;
        extra.remove_prefix(size);
    }
    return true;
}

// Moves up to `count` bytes from the front of bytes to the end of into.
void take(std::string_view& bytes, std::size_t count, std::string& into) {
    const std::size_t n = std::min(count, bytes.size());
    into.append(bytes.substr(0, n));
    bytes.remove_prefix(n);
}

}  // namespace

StreamingUnzip::StreamingUnzip(fs::path staging) : staging_(std::move(staging)) {}

// Without a finish, or after a refusal, the staging directory and any half-written file are
// removed here.
StreamingUnzip::~StreamingUnzip() {
    refuse();
    if (inflaterReady_) inflateEnd(&inflater_);
}

void StreamingUnzip::feed(std::string_view bytes) {
    // consumed_ counts every byte handed to a state, giving the archive offsets that
    // directoryMatches compares with the central directory.
    while (!bytes.empty()) {
        const std::size_t before = bytes.size();
        switch (state_) {
            case State::Header:
                readHeader(bytes);
                break;
            case State::Data:
                readData(bytes);
                break;
            case State::Directory:
                if (directory_.size() + bytes.size() > kMaxDirectoryBytes) {
                    refuse();
                    break;
                }
                directory_.append(bytes);
                bytes = {};
                break;
            case State::Refused:
                return;
        }
        consumed_ += before - bytes.size();
    }
}

void StreamingUnzip::readHeader(std::string_view& bytes) {
    // Header bytes taken in earlier calls are already in consumed_, so subtracting them gives
    // where the header began; e.g. 10 header bytes from the last piece and consumed_ 10 give
    // offset 0.
    const std::uint64_t offset = consumed_ - header_.size();
    // The header is completed in stages, each returning to wait for more bytes: the 4-byte
    // signature, the 30-byte fixed part, then the name and extra field whose lengths are at
    // offsets 26 and 28.
    take(bytes, 4 - std::min<std::size_t>(4, header_.size()), header_);
    if (header_.size() < 4) return;
    const std::uint32_t signature = le32(header_, 0);
    if (signature == kCentralSignature) {
        directoryOffset_ = offset;
        // The signature bytes become the start of directory_; header_ is cleared because a
        // moved-from string has no guaranteed content.
        directory_ = std::move(header_);
        header_.clear();
        state_ = State::Directory;
        return;
    }
    if (signature != kLocalSignature) {
        refuse();
        return;
    }
    take(bytes, kLocalHeaderSize - std::min(kLocalHeaderSize, header_.size()), header_);
    if (header_.size() < kLocalHeaderSize) return;
    const std::size_t whole = kLocalHeaderSize + le16(header_, 26) + le16(header_, 28);
    take(bytes, whole - header_.size(), header_);
    if (header_.size() < whole) return;
    entry_.offset = offset;
    if (!startEntry()) refuse();
}

bool StreamingUnzip::startEntry() {
    const std::string_view h = header_;
    entry_.flags = le16(h, 6);
    entry_.method = le16(h, 8);
    entry_.crc = le32(h, 14);
    entry_.compressedSize = le32(h, 18);
    entry_.size = le32(h, 22);
    entry_.name.assign(h.substr(kLocalHeaderSize, le16(h, 26)));
    const std::string_view extra = h.substr(kLocalHeaderSize + entry_.name.size());
    header_.clear();
    // Flags outside kPlainFlags, such as a trailing data descriptor or encryption, are refused, so
    // the sizes in this header are known before the data.
    if ((entry_.flags & ~kPlainFlags) != 0 || entry_.compressedSize == kZip64Size ||
        entry_.size == kZip64Size || !isPlainExtra(extra))
        return false;
    if (entry_.method != kDeflated &&
        (entry_.method != kStored || entry_.compressedSize != entry_.size))
        return false;
    // A NUL would cut the name short where unzipTo reads it.
    if (entry_.name.find('\0') != std::string::npos || isUnsafeEntryName(entry_.name.c_str()) ||
        entry_.name == staging_.filename())
        return false;

    // create_directory reports false when the path already exists, which refuses the archive.
    if (!stagingMade_) {
        std::error_code ec;
        if (!fs::create_directory(staging_, ec)) return false;
        stagingMade_ = true;
    }
    // A repeated name exists already: unzipTo's replacing is left to it.
    output_ = ::open((staging_ / entry_.name).c_str(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // O_EXCL makes a repeated entry name fail here, and O_NOFOLLOW a link in its place; either
    // refuses the archive.
    if (output_ < 0) return false;
    if (entry_.method == kDeflated) {
        if (!inflaterReady_) {
            // Negative window bits select raw deflate, the form zip entries store; one inflater
            // serves every entry through inflateReset.
            if (inflateInit2(&inflater_, -MAX_WBITS) != Z_OK) return false;
            inflaterReady_ = true;
            inflated_.resize(kInflateBytes);
        } else if (inflateReset(&inflater_) != Z_OK) {
            return false;
        }
    }
    inflateEnded_ = false;
    crc_ = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    written_ = 0;
    remaining_ = entry_.compressedSize;
    state_ = State::Data;
    // An entry with no compressed bytes ends at once: stored with size 0 passes, while a deflated
    // one fails in endEntry because its stream never ended.
    if (remaining_ == 0) endEntry();
    return true;
}

void StreamingUnzip::readData(std::string_view& bytes) {
    // Only the entry's remaining compressed bytes are taken; the rest of the piece waits for the
    // next header.
    const std::string_view data = bytes.substr(0, std::min<std::size_t>(remaining_, bytes.size()));
    bytes.remove_prefix(data.size());
    remaining_ -= static_cast<std::uint32_t>(data.size());
    const bool ok =
        entry_.method == kStored ? writeOut(data.data(), data.size()) : inflateInto(data);
    if (!ok) {
        refuse();
        return;
    }
    if (remaining_ == 0) endEntry();
}

bool StreamingUnzip::inflateInto(std::string_view data) {
    // The deflate stream must end exactly with the entry's compressed bytes.
    if (inflateEnded_) return data.empty();
    inflater_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    inflater_.avail_in = static_cast<uInt>(data.size());
    for (;;) {
        inflater_.next_out = inflated_.data();
        inflater_.avail_out = static_cast<uInt>(inflated_.size());
        const int result = inflate(&inflater_, Z_NO_FLUSH);
        const std::size_t produced = inflated_.size() - inflater_.avail_out;
        if (!writeOut(reinterpret_cast<const char*>(inflated_.data()), produced)) return false;
        if (result == Z_STREAM_END) {
            inflateEnded_ = true;
            // The stream must end with no input left over, and inflateEnded_ makes any later data
            // for this entry fail.
            return inflater_.avail_in == 0;
        }
        if (result != Z_OK && result != Z_BUF_ERROR) return false;
        // All input is used and the output buffer is not full, so inflate needs the next piece.
        if (inflater_.avail_in == 0 && inflater_.avail_out != 0) return true;
        if (result == Z_BUF_ERROR) return false;  // input and room left, yet no progress
    }
}

bool StreamingUnzip::writeOut(const char* data, std::size_t size) {
    crc_ = static_cast<std::uint32_t>(
        crc32(crc_, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size)));
    written_ += size;
    // The declared size caps what is written, so output beyond what the header states is refused
    // before it reaches the file.
    if (written_ > entry_.size) return false;
    while (size > 0) {
        const ssize_t n = ::write(output_, data, size);
        // A write may be interrupted or take only part of the buffer; the loop goes on until every
        // byte is out.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void StreamingUnzip::endEntry() {
    // An entry counts only when a deflated stream reached its end, the byte count equals the
    // declared size and the CRC matches.
    const bool whole = (entry_.method == kStored || inflateEnded_) && written_ == entry_.size &&
                       crc_ == entry_.crc;
    if (!closeOutput() || !whole) {
        refuse();
        return;
    }
    entries_.push_back(std::move(entry_));
    entry_ = {};
    state_ = State::Header;
}

bool StreamingUnzip::closeOutput() {
    if (output_ < 0) return true;
    const bool closed = ::close(output_) == 0;
    output_ = -1;
    return closed;
}

// The central directory lists exactly the entries streamed, as they came, and the end record
// closes it with nothing after its comment.
bool StreamingUnzip::directoryMatches() const {
    const std::string_view d = directory_;
    std::size_t at = 0;
    for (const Streamed& e : entries_) {
        // Fields at fixed offsets: flags 8, method 10, CRC 16, sizes 20 and 24, name, extra and
        // comment lengths 28 to 32, start disk 34, local header offset 42.
        if (d.size() < at + kCentralHeaderSize || le32(d, at) != kCentralSignature) return false;
        const std::size_t nameSize = le16(d, at + 28);
        const std::size_t extraSize = le16(d, at + 30);
        const std::size_t whole = kCentralHeaderSize + nameSize + extraSize + le16(d, at + 32);
        if (d.size() < at + whole) return false;
        if (le16(d, at + 8) != e.flags || le16(d, at + 10) != e.method ||
            le32(d, at + 16) != e.crc || le32(d, at + 20) != e.compressedSize ||
            le32(d, at + 24) != e.size || le16(d, at + 34) != 0 || le32(d, at + 42) != e.offset ||
            d.substr(at + kCentralHeaderSize, nameSize) != e.name ||
            !isPlainExtra(d.substr(at + kCentralHeaderSize + nameSize, extraSize)))
            return false;
        at += whole;
    }
    if (d.size() < at + kEndRecordSize || le32(d, at) != kEndSignature) return false;
    const std::size_t count = entries_.size();
    // The end record must follow the last header directly, with disk numbers 0, both counts equal
    // to the entries streamed, a directory size equal to at, the offset where the directory began,
    // and a comment reaching exactly to the end.
    return le16(d, at + 4) == 0 && le16(d, at + 6) == 0 && le16(d, at + 8) == count &&
           le16(d, at + 10) == count && le32(d, at + 12) == at &&
           le32(d, at + 16) == directoryOffset_ &&
           d.size() == at + kEndRecordSize + le16(d, at + 20);
}

int StreamingUnzip::finish(const fs::path& zipPath, const fs::path& folder) {
    // unzipTo replaces a file that exists through a temporary file of its own making, whose
    // permissions the staged file would not have: such an archive is left to it.
    const auto exists = [&](const Streamed& e) {
        std::error_code ec;
        return fs::exists(fs::symlink_status(folder / e.name, ec));
    };
    // Staged files are used only when taken() reports true and no entry's name exists in the
    // folder; otherwise everything staged is dropped and unzipTo extracts the whole archive from
    // zipPath.
    if (!taken() || std::any_of(entries_.begin(), entries_.end(), exists)) {
        refuse();
        return unzipTo(zipPath, folder);
    }
    // A failure stops at that entry, as with unzipTo.
    int result = kZipOk;
    std::error_code ec;
    for (const Streamed& e : entries_) {
        // Entries moved before a failing rename stay in the folder.
        fs::rename(staging_ / e.name, folder / e.name, ec);
        if (ec) {
            result = kZipExtractFailed;
            break;
        }
    }
    // Removes the staging directory with whatever a failure left in it.
    refuse();
    return result;
}

void StreamingUnzip::refuse() {
    closeOutput();
    if (stagingMade_) {
        std::error_code ec;
        fs::remove_all(staging_, ec);
        stagingMade_ = false;
    }
    // From here on feed ignores all bytes, and the buffered directory's memory is released.
    state_ = State::Refused;
    header_.clear();
    entries_.clear();
    directory_.clear();
    directory_.shrink_to_fit();
}

}  // namespace tv::packet
