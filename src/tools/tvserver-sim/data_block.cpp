/*
 * Receives and sends dot-stuffed data blocks. BlockReceiver keeps a partial line across feed calls
 * and holds back each written line's ending until the next line turns out to be data, so the CR LF
 * in front of the terminating dot never reaches the output. sendBlock reads a file line by line,
 * stuffs lone dots, sends in chunks of at least 64 KiB, and can cut the block short or split its
 * terminator across two sends.
 */
#include "tools/tvserver-sim/data_block.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <thread>

#include "tools/tvserver-sim/sim_connection.h"

namespace tv::sim {

BlockReceiver::State BlockReceiver::feed(std::string& bytes) {
    std::size_t pos = 0;
    for (;;) {
        const std::size_t lf = bytes.find('\n', pos);
        if (lf == std::string::npos) {
            line_.append(bytes, pos);
            bytes.clear();
            // A partial line already over the limit is reported before its LF arrives.
            return line_.size() > kMaxLineBytes ? State::LineTooLong : State::More;
        }
        line_.append(bytes, pos, lf - pos);
        pos = lf + 1;
        if (line_.size() > kMaxLineBytes) return State::LineTooLong;
        if (endLine()) {
            // Only the bytes up to the terminator's LF are consumed; anything after it stays for
            // the caller.
            bytes.erase(0, pos);
            return State::Done;
        }
    }
}

bool BlockReceiver::endLine() {
    const bool crlf = !line_.empty() && line_.back() == '\r';
    if (crlf) line_.pop_back();
    // A dot line ends the block only at the start or after a line ended by CR LF. Example:
    // "a\r\n.\r\n" writes "a", holds "\r\n", then sees "." after CR LF and returns true, so the
    // held CR LF is never written.
    const bool afterCrlf = atStart_ || heldEnd_ == "\r\n";
    if (crlf && afterCrlf && line_ == ".") return true;
    // A stuffed ".." in the same place is un-stuffed to "." and written as data.
    if (crlf && afterCrlf && line_ == "..") line_.pop_back();
    out_ << heldEnd_ << line_;
    heldEnd_ = crlf ? "\r\n" : "\n";
    atStart_ = false;
    line_.clear();
    return false;
}

namespace {

constexpr std::size_t kSendChunk = 65536;
constexpr std::string_view kTerminator = ".\r\n";

std::size_t splitTailLength(TerminatorSplit split) {
    switch (split) {
        case TerminatorSplit::AfterCr:
            return 4;  // LF "." CR LF
        case TerminatorSplit::BeforeDot:
            return 3;  // "." CR LF
        case TerminatorSplit::AfterDot:
            return 2;  // CR LF
        case TerminatorSplit::None:
            break;
    }
    return 0;
}

}  // namespace

bool sendBlock(Connection& connection, const std::filesystem::path& textFile,
               const BlockFaults& faults) {
    std::ifstream in(textFile, std::ios::binary);
    if (!in) return false;
    std::error_code ec;
    const auto total = std::filesystem::file_size(textFile, ec);
    // With the size unknown, the chunk loop never stops early.
    const std::uintmax_t stopAfter = faults.closeMidway && !ec ? total / 2 : UINTMAX_MAX;

    std::string out;
    std::uintmax_t sent = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == ".") line = "..";
        out += line;
        out += "\r\n";
        if (out.size() >= kSendChunk) {
            if (!connection.send(out)) return false;
            sent += out.size();
            out.clear();
            if (sent >= stopAfter) return false;
        }
    }
    if (faults.closeMidway) {
        // Small packets: still cut inside the data, never at its end.
        out.resize(out.size() / 2);
        connection.send(out);
        return false;
    }
    out += kTerminator;
    // The tail is clipped to the output's size. Example: AfterDot gives 2, so "...\r\n." goes
    // first and "\r\n" follows 200 ms later.
    const std::size_t tail = std::min(splitTailLength(faults.split), out.size());
    if (tail == 0) return connection.send(out);
    if (!connection.send(std::string_view(out).substr(0, out.size() - tail))) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return connection.send(std::string_view(out).substr(out.size() - tail));
}

}  // namespace tv::sim
