/*
 * Wraps one accepted socket and owns its descriptor, which the destructor closes. The constructor
 * sets send and receive time-outs and turns off Nagle batching. readLine and receiveMore share
 * buffer_, so bytes arriving after a line stay there for the next readLine or for a caller reading
 * pending() directly. send loops until every byte is written.
 */
#include "tools/tvserver-sim/sim_connection.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace tv::sim {

Connection::Connection(int fd, std::chrono::seconds idleTimeout) : fd_(fd) {
    // A client that stops talking must not block the next one for ever.
    timeval timeout{};
    // Only whole seconds are used; a zero count leaves tv_sec 0, which for SO_RCVTIMEO means reads
    // never time out.
    timeout.tv_sec = static_cast<time_t>(idleTimeout.count());
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    // Separate sends stay separate segments (the split-terminator fault relies on it).
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

Connection::~Connection() {
    ::close(fd_);
}

Connection::LineResult Connection::readLine(std::string& line) {
    std::size_t scanned = 0;
    for (;;) {
        // Starting at scanned skips bytes already searched on earlier passes of the loop.
        const std::size_t lf = buffer_.find('\n', scanned);
        if (lf != std::string::npos) {
            // A complete line is still refused when its LF lies beyond kMaxLineBytes.
            if (lf > kMaxLineBytes) return LineResult::TooLong;
            std::size_t end = lf;
            if (end > 0 && buffer_[end - 1] == '\r') --end;
            line.assign(buffer_, 0, end);
            buffer_.erase(0, lf + 1);
            return LineResult::Line;
        }
        // With no LF yet, more than kMaxLineBytes buffered can only become an overlong line.
        if (buffer_.size() > kMaxLineBytes) return LineResult::TooLong;
        scanned = buffer_.size();
        if (!receiveMore()) return LineResult::Closed;
    }
}

bool Connection::receiveMore() {
    char chunk[65536];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return false;  // closed, error, time-out or interrupted by a stop signal
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
}

bool Connection::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        // MSG_NOSIGNAL keeps a vanished peer from raising SIGPIPE; a partial send loops over the
        // remaining bytes.
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool Connection::sendLine(std::string_view line) {
    std::string text(line);
    text += "\r\n";
    return send(text);
}

}  // namespace tv::sim
