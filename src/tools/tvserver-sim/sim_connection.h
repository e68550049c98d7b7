#pragma once
// One accepted TCP connection with blocking, bounded reads. Every failure (peer closed, idle
// time-out, signal, send error) simply ends the connection: the session then stops.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace tv::sim {

class Connection {
  public:
    // Longest command line accepted; the client's lines are a few dozen bytes.
    static constexpr std::size_t kMaxLineBytes = 4096;

    Connection(int fd, std::chrono::seconds idleTimeout);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    enum class LineResult { Line, Closed, TooLong };
    // Next line without its LF or CR LF.
    LineResult readLine(std::string& line);

    // Appends whatever arrives next to pending(); false when nothing more can arrive.
    bool receiveMore();
    // Bytes received and not yet consumed.
    std::string& pending() { return buffer_; }

    bool send(std::string_view bytes);
    bool sendLine(std::string_view line);  // adds CR LF

  private:
    int fd_;
    std::string buffer_;
};

}  // namespace tv::sim
