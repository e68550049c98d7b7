#pragma once
// Decoding the base64 text form of a packet as it comes, by the rules of decodeStream (see
// packet_codec.h).
#include <cstddef>
#include <string>
#include <string_view>

#include "common/base64.h"

namespace tv::packet {

// Reads the text form piece by piece: each line is decoded up to its first character outside
// the alphabet, and everything from a line that begins with the boundary on is left unread.
class TextDecoder {
  public:
    explicit TextDecoder(std::string_view boundary) : boundary_(boundary) {}

    struct Step {
        std::size_t taken;  // characters consumed from the piece
        bool atBoundary;    // the piece continues with the boundary line at `taken`
    };

    // Without `last`, stops early before a line start too short to compare with the boundary;
    // the caller hands those characters in again with the next piece. Writes at most
    // base64::maxDecodedSize(text.size()) bytes at out.
    Step feed(std::string_view text, bool last, char*& out);

  private:
    enum class At { LineStart, Run, LineRest };
    std::string_view boundary_;
    base64::RunDecoder run_;
    At at_ = At::LineStart;
};

// The same for pieces cut anywhere: what the decoder cannot judge yet waits for the next one.
class StreamDecoder {
  public:
    explicit StreamDecoder(std::string_view boundary) : decoder_(boundary) {}

    // Appends to out the bytes the piece completes; `last` when no text follows it. Text from
    // the boundary line on is ignored.
    void feed(std::string_view piece, bool last, std::string& out);
    bool atBoundary() const { return atBoundary_; }
    // Characters consumed so far, the boundary line not included.
    std::size_t taken() const { return taken_; }

  private:
    TextDecoder decoder_;
    std::string kept_;
    std::size_t taken_ = 0;
    bool atBoundary_ = false;
};

}  // namespace tv::packet
