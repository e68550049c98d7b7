#pragma once
// Extracting the packet's zip archive while it arrives, so that unpacking costs little once
// the transfer ends.
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tv::packet {

// Takes the archive's bytes in order and writes each entry, inflated and checked against its
// size and checksum, into a staging folder as soon as its data is in. Only a plain archive is
// taken so: local entries one after the other from the first byte, each stored or deflated with
// its sizes and checksum in its header and a name unzipTo accepts, then a central directory that
// repeats exactly what came (names, sizes, checksums, places, order) and the end record. On
// anything else (a data descriptor, zip64, encryption, an unsafe or repeated name, damaged data,
// a mismatch, an archive cut short) what was staged is dropped and finish() leaves the work to
// unzipTo, so that the outcome is always unzipTo's.
class StreamingUnzip {
  public:
    // `staging` must not exist: it is made for the first entry and removed again.
    explicit StreamingUnzip(std::filesystem::path staging);
    ~StreamingUnzip();
    StreamingUnzip(const StreamingUnzip&) = delete;
    StreamingUnzip& operator=(const StreamingUnzip&) = delete;

    void feed(std::string_view bytes);
    // Whether what was fed is a whole archive taken as it streamed: finish() then moves the
    // staged entries rather than running unzipTo.
    bool taken() const { return state_ == State::Directory && directoryMatches(); }
    // With the whole archive fed, which is the file zipPath: moves the staged entries into
    // folder, or runs unzipTo(zipPath, folder) when the archive was not taken or an entry's
    // name is taken in folder already. Returns unzipTo's result code.
    int finish(const std::filesystem::path& zipPath, const std::filesystem::path& folder);
    // Drops whatever is staged (a transfer that failed).
    void abandon() { refuse(); }

  private:
    enum class State { Header, Data, Directory, Refused };
    struct Streamed {
        std::string name;
        std::uint64_t offset;
        std::uint32_t crc;
        std::uint32_t compressedSize;
        std::uint32_t size;
        std::uint16_t flags;
        std::uint16_t method;
    };

    void readHeader(std::string_view& bytes);
    bool startEntry();
    void readData(std::string_view& bytes);
    bool inflateInto(std::string_view data);
    bool writeOut(const char* data, std::size_t size);
    void endEntry();
    bool directoryMatches() const;
    bool closeOutput();
    void refuse();

    std::filesystem::path staging_;
    bool stagingMade_ = false;
    State state_ = State::Header;
    std::uint64_t consumed_ = 0;  // archive bytes taken so far
    std::string header_;          // of the entry being read, as far as it has come
    std::vector<Streamed> entries_;
    std::uint64_t directoryOffset_ = 0;
    std::string directory_;  // the central directory and the end record

    // The entry being extracted.
    Streamed entry_{};
    std::uint32_t remaining_ = 0;  // its compressed bytes still to come
    std::uint32_t crc_ = 0;
    std::uint64_t written_ = 0;
    int output_ = -1;
    z_stream inflater_{};
    bool inflaterReady_ = false;
    bool inflateEnded_ = false;
    std::vector<unsigned char> inflated_;
};

}  // namespace tv::packet
