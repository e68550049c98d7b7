#pragma once
// The client side of the configuration port's line protocol, without sockets: reply lines,
// the download sink that finds the end of a data block, and the upload chunker that frames
// the upload file as a data block.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv::protocol {

inline constexpr std::size_t kReceiveBufferSize = 12288;
inline constexpr std::size_t kReadSize = 4096;
inline constexpr std::size_t kFirstChunkSize = 8192;
inline constexpr std::size_t kChunkSize = 4096;
inline constexpr std::string_view kTerminator = "\r\n.\r\n";

// A reply accepts when its first three characters are "+OK", case-sensitively.
bool isAcceptance(std::string_view line);

// The size announced by "GETS Size": the digits after the first '<', cut at the last '>';
// 0 without brackets.
long parseSizeReply(std::string_view line);

// Collects received bytes into reply lines (LF ends a line, a CR before it is dropped).
class LineBuffer {
  public:
    // Appends bytes; false when a line would not fit the receive buffer (the caller treats
    // that as a refusal).
    bool append(std::string_view bytes);
    // The next complete line, without its line end.
    std::optional<std::string> nextLine();
    // Bytes received after the last complete line (handed to the download sink when a reply
    // switches the session to data mode).
    std::string takeRest();
    void clear() {
        buffer_.clear();
        start_ = 0;
    }

  private:
    std::string buffer_;
    std::size_t start_ = 0;
};

// Receives a data block: finds CR LF "." CR LF even when it straddles reads.
class DownloadSink {
  public:
    struct Step {
        std::string_view write;  // bytes of the block to write to the received data file
        bool ended = false;
    };
    // Takes the bytes of one read. The returned view points into `bytes`.
    Step feed(std::string_view bytes);
    void reset() { carry_ = kReplyLineEnd; }

  private:
    // The block follows the line end of the reply that announced it, which may begin the
    // terminator: an empty block is "." CR LF alone, in however many reads it comes.
    static constexpr std::string_view kReplyLineEnd = "\r\n";
    std::string carry_{kReplyLineEnd};  // the last bytes of the stream, at most four
};

// Frames the upload file as a data block: a first chunk of 8192 bytes, then 4096-byte
// chunks; the dot of a line holding a single dot is doubled; the terminator follows the last
// byte.
class UploadChunker {
  public:
    ~UploadChunker();
    bool open(const std::filesystem::path& file);
    // The next chunk to send; empty once the terminator has gone out.
    std::string next();
    bool finished() const { return finished_; }
    void close();

  private:
    std::FILE* file_ = nullptr;
    bool first_ = true;
    bool finished_ = false;
};

}  // namespace tv::protocol
