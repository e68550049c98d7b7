#include "session/protocol.h"

#include <algorithm>

namespace tv::protocol {

bool isAcceptance(std::string_view line) {
    return line.substr(0, 3) == "+OK";
}

long parseSizeReply(std::string_view line) {
    std::size_t open = line.find('<');
    if (open == std::string_view::npos) return 0;
    std::string_view rest = line.substr(open + 1);
    if (std::size_t close = rest.rfind('>'); close != std::string_view::npos)
        rest = rest.substr(0, close);
    std::string digits(rest);
    return std::strtol(digits.c_str(), nullptr, 10);
}

bool LineBuffer::append(std::string_view bytes) {
    if (start_ > 0 && start_ == buffer_.size()) clear();
    buffer_.append(bytes);
    // Whatever is unconsumed and holds no line end must fit the receive buffer.
    std::string_view pending(buffer_.data() + start_, buffer_.size() - start_);
    std::size_t lastLf = pending.rfind('\n');
    std::size_t partial =
        lastLf == std::string_view::npos ? pending.size() : pending.size() - lastLf - 1;
    return partial < kReceiveBufferSize;
}

std::optional<std::string> LineBuffer::nextLine() {
    std::size_t lf = buffer_.find('\n', start_);
    if (lf == std::string::npos) return std::nullopt;
    std::string line = buffer_.substr(start_, lf - start_);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start_ = lf + 1;
    return line;
}

std::string LineBuffer::takeRest() {
    std::string rest = buffer_.substr(start_);
    clear();
    return rest;
}

DownloadSink::Step DownloadSink::feed(std::string_view bytes) {
    // A terminator split over reads shows in the carry joined to the first new bytes. The
    // carry is the stream's last four bytes, also when a read is shorter than four.
    std::string joint = carry_;
    joint.append(bytes.substr(0, std::min<std::size_t>(4, bytes.size())));
    if (joint.find(kTerminator) != std::string::npos) {
        carry_.clear();
        return {{}, true};
    }
    if (std::size_t at = bytes.find(kTerminator); at != std::string_view::npos) {
        carry_.clear();
        return {bytes.substr(0, at), true};
    }
    // A read shorter than four bytes is wholly inside the joint.
    std::string_view stream = bytes.size() >= 4 ? bytes : std::string_view(joint);
    carry_.assign(stream.substr(stream.size() - std::min<std::size_t>(4, stream.size())));
    return {bytes, false};
}

UploadChunker::~UploadChunker() {
    close();
}

bool UploadChunker::open(const std::filesystem::path& file) {
    close();
    file_ = std::fopen(file.c_str(), "rb");
    first_ = true;
    finished_ = false;
    return file_ != nullptr;
}

void UploadChunker::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

std::string UploadChunker::next() {
    if (finished_ || !file_) return {};
    const std::size_t want = first_ ? kFirstChunkSize : kChunkSize;
    first_ = false;
    std::string raw(want, '\0');
    raw.resize(std::fread(raw.data(), 1, want, file_));
    const bool atEnd = raw.size() < want;

    // A line holding a single dot would end the block early: double its dot. (The upload
    // file is base64 text, which never holds a dot; this keeps the framing sound anyway.)
    std::string chunk;
    chunk.reserve(raw.size() + 8);
    std::size_t from = 0;
    for (std::size_t at; (at = raw.find(kTerminator, from)) != std::string::npos; from = at + 3) {
        chunk.append(raw, from, at + 3 - from);
        chunk += '.';
    }
    chunk.append(raw, from);
    if (atEnd) {
        chunk.append(kTerminator);
        finished_ = true;
        close();
    }
    return chunk;
}

}  // namespace tv::protocol
