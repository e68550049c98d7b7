#pragma once
// Data blocks of the configuration protocol: lines ended by CR LF "." CR LF, where a data line
// that is a single dot travels as "..".
#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>

namespace tv::sim {

class Connection;

// Un-stuffs a block as it arrives and writes its data to `out`; the CR LF in front of the
// terminating dot belongs to the terminator and is not written.
class BlockReceiver {
  public:
    // No line of the text form comes near this; a longer one ends the upload.
    static constexpr std::size_t kMaxLineBytes = 65536;

    explicit BlockReceiver(std::ostream& out) : out_(out) {}

    enum class State { More, Done, LineTooLong };
    // Consumes bytes from the front of `bytes`; on Done whatever followed the terminator is
    // left in `bytes`.
    State feed(std::string& bytes);

  private:
    bool endLine();  // true at the terminator

    std::ostream& out_;
    std::string line_;     // the line being received, without its LF
    std::string heldEnd_;  // end of the last line written, written once the next line is data
    bool atStart_ = true;
};

// Where the terminator is cut into two sends (a fault for tests); None sends it whole.
enum class TerminatorSplit {
    None,
    AfterCr,    // ...CR | LF "." CR LF
    BeforeDot,  // ...CR LF | "." CR LF
    AfterDot,   // ...CR LF "." | CR LF
};

struct BlockFaults {
    bool closeMidway = false;  // stop after about half of the data
    TerminatorSplit split = TerminatorSplit::None;
};

// Sends the lines of `textFile` as a block with its terminator. False when the connection
// failed or the block was cut short on purpose.
bool sendBlock(Connection& connection, const std::filesystem::path& textFile,
               const BlockFaults& faults);

}  // namespace tv::sim
