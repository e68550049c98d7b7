/*
 * Implements the server half of a configuration session and injects the faults named in
 * config.faults at each Step. runSession builds a Session; run sends the greeting and passes each
 * line read to dispatch. dispatch finds the verb case-insensitively in kCommands, applies any
 * fault for that step, then calls the handler through a member pointer. Handlers share state: VERS
 * must come before USER, USER before PASS, and a successful PASS sets user_, which GETS, GETF,
 * SIZE and SETF require. Uploads need SIZE, then SETF, after which receiveUpload reads the data
 * block from the connection's pending bytes.
 */
#include "tools/tvserver-sim/sim_session.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iostream>

#include "common/strings.h"
#include "platform/profile.h"
#include "session/packet_codec.h"
#include "session/packet_zip.h"
#include "tools/tvserver-sim/sim_connection.h"
#include "tools/tvserver-sim/site_packet.h"
#include "tools/tvserver-sim/upload_apply.h"

namespace tv::sim {

namespace fs = std::filesystem;

namespace {

// "after-upload" is a second name for Data, so either selects the upload's data block; Step::None
// has no name and cannot be parsed.
constexpr std::array<std::pair<std::string_view, Step>, 11> kStepNames = {{
    {"greeting", Step::Greeting},
    {"vers", Step::Vers},
    {"user", Step::User},
    {"pass", Step::Pass},
    {"gets", Step::Gets},
    {"getf", Step::Getf},
    {"size", Step::Size},
    {"setf", Step::Setf},
    {"data", Step::Data},
    {"after-upload", Step::Data},
    {"quit", Step::Quit},
}};

// Largest upload announced with SIZE that is accepted.
constexpr std::uintmax_t kMaxUploadBytes = std::uintmax_t{4} << 30;
// The third refused PASS in one session closes the connection.
constexpr int kMaxFailedLogons = 3;

// The session's own scratch directory for packets, removed with everything in it at the end.
class ScratchDir {
  public:
    ScratchDir() {
        std::error_code ec;
        // mkdtemp rewrites XXXXXX in place. On failure path_ stays empty, and buildPacket and
        // receiveUpload check for that before using the directory.
        std::string pattern = (fs::temp_directory_path(ec) / "tvsim-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        // Errors are collected in ec, so the destructor never throws.
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

class Session {
  public:
    Session(Connection& connection, const ServerConfig& config)
        : connection_(connection), config_(config) {}

    void run();

  private:
    enum class Next { Continue, Close };
    using Handler = Next (Session::*)(std::string_view);
    struct Command {
        std::string_view verb;
        Step step;
        Handler handler;
    };

    Next dispatch(const std::string& line);
    Next vers(std::string_view argument);
    Next user(std::string_view argument);
    Next pass(std::string_view argument);
    Next gets(std::string_view argument);
    Next getf(std::string_view argument);
    Next size(std::string_view argument);
    Next setf(std::string_view argument);
    Next quit(std::string_view argument);

    Next stall();
    Next reply(std::string_view line) {
        return connection_.sendLine(line) ? Next::Continue : Next::Close;
    }
    // USER resets user_, so a new USER logs the session off until PASS succeeds again.
    bool loggedOn() const { return user_ != nullptr; }
    std::string buildPacket();
    Next receiveUpload();
    std::string applyReceived();
    void note(std::string_view text) const {
        std::clog << "tvserver-sim: " << (user_ ? user_->logon : "-") << ": " << text << '\n';
    }

    static constexpr std::array<Command, 8> kCommands = {{
        {"VERS", Step::Vers, &Session::vers},
        {"USER", Step::User, &Session::user},
        {"PASS", Step::Pass, &Session::pass},
        {"GETS", Step::Gets, &Session::gets},
        {"GETF", Step::Getf, &Session::getf},
        {"SIZE", Step::Size, &Session::size},
        {"SETF", Step::Setf, &Session::setf},
        {"QUIT", Step::Quit, &Session::quit},
    }};

    Connection& connection_;
    const ServerConfig& config_;
    // Each Session creates its own scratch directory, so packets and uploads never mix between
    // sessions.
    ScratchDir scratch_;
    bool versionSeen_ = false;
    std::string logon_;
    const SimUser* user_ = nullptr;
    int failedLogons_ = 0;
    // Set by buildPacket; getf reuses it when GETS has already built the packet.
    fs::path packet_;
    // Holds the size announced by SIZE until SETF; receiveUpload clears it, so every upload needs
    // a fresh SIZE.
    std::optional<std::uintmax_t> uploadSize_;
};

void Session::run() {
    const Faults& faults = config_.faults;
    // Greeting faults act before any byte is sent: close drops the client at once, and stall never
    // greets.
    if (faults.closeAt == Step::Greeting) return;
    if (faults.stallAt == Step::Greeting) {
        stall();
        return;
    }
    if (reply(faults.refuseAt == Step::Greeting
                  ? "-ERR Service not available"
                  : "+OK Tervane configuration port ready") == Next::Close)
        return;
    std::string line;
    for (;;) {
        switch (connection_.readLine(line)) {
            case Connection::LineResult::Closed:
                return;
            // The error is sent and the session ends; the overlong bytes are never drained.
            case Connection::LineResult::TooLong:
                reply("-ERR Line too long");
                return;
            case Connection::LineResult::Line:
                break;
        }
        if (dispatch(line) == Next::Close) return;
    }
}

Session::Next Session::dispatch(const std::string& line) {
    const std::string verb = cutAtFirst(line, ' ');
    const auto command = std::find_if(kCommands.begin(), kCommands.end(),
                                      [&](const Command& c) { return equalsNoCase(c.verb, verb); });
    if (command == kCommands.end()) return reply("-ERR Unknown command");
    const Faults& faults = config_.faults;
    // Downloads are cut inside their data instead (see getf).
    if (faults.closeAt == command->step && command->step != Step::Getf) return Next::Close;
    if (faults.stallAt == command->step) return stall();
    if (faults.refuseAt == command->step) {
        const Next next = reply("-ERR Simulated refusal");
        // A refused QUIT still ends the session after the error reply.
        return command->step == Step::Quit ? Next::Close : next;
    }
    // The password is the whole rest of the line, blanks included.
    const std::size_t blank = line.find(' ');
    const std::string_view argument =
        blank == std::string::npos ? std::string_view{} : std::string_view(line).substr(blank + 1);
    return (this->*command->handler)(argument);
}

// A server that hangs: what arrives is read and dropped until the client gives up (or the
// connection's idle time-out ends it).
Session::Next Session::stall() {
    note("stalling");
    // The do-while clears the buffer first, so data buffered before the stall is also dropped. The
    // loop ends when receiveMore fails through peer close, time-out or signal.
    do connection_.pending().clear();
    while (connection_.receiveMore());
    return Next::Close;
}

Session::Next Session::vers(std::string_view argument) {
    if (trim(argument).empty()) return reply("-ERR Version missing");
    versionSeen_ = true;
    return reply("+OK Version accepted");
}

Session::Next Session::user(std::string_view argument) {
    if (!versionSeen_) return reply("-ERR Send VERS first");
    if (argument.empty()) return reply("-ERR Logon name missing");
    logon_ = argument;
    user_ = nullptr;
    return reply("+OK Send PASS");
}

Session::Next Session::pass(std::string_view argument) {
    if (logon_.empty()) return reply("-ERR Send USER first");
    user_ = checkLogon(config_.users, logon_, argument);
    if (user_ == nullptr) {
        std::clog << "tvserver-sim: logon refused for " << logon_ << '\n';
        logon_.clear();
        const Next next = reply("-ERR Logon refused");
        // The refusal is sent first; then the count decides, so a third failure closes the session
        // even if the reply succeeded.
        return ++failedLogons_ >= kMaxFailedLogons ? Next::Close : next;
    }
    return reply(user_->level == AccessLevel::Administrator ? "+OK Logged on as administrator"
                                                            : "+OK Logged on as supervisor");
}

Session::Next Session::gets(std::string_view argument) {
    if (!loggedOn()) return reply("-ERR Log on first");
    if (!equalsNoCase(trim(argument), "Size")) return reply("-ERR Unknown GETS argument");
    // GETS always rebuilds the packet, so the size it reports is that of the file GETF will send.
    if (std::string error = buildPacket(); !error.empty()) {
        note(error);
        return reply("-ERR Cannot build the configuration packet");
    }
    std::error_code ec;
    const std::string bytes = std::to_string(fs::file_size(packet_, ec));
    return reply(config_.faults.noSizeBrackets ? "+OK " + bytes : "+OK <" + bytes + ">");
}

Session::Next Session::getf(std::string_view argument) {
    if (!loggedOn()) return reply("-ERR Log on first");
    if (!equalsNoCase(trim(argument), "Collect")) return reply("-ERR Unknown GETF argument");
    // A GETF without an earlier GETS builds the packet itself.
    if (packet_.empty()) {
        if (std::string error = buildPacket(); !error.empty()) {
            note(error);
            return reply("-ERR Cannot build the configuration packet");
        }
    }
    const BlockFaults faults{config_.faults.closeAt == Step::Getf, config_.faults.split};
    // The packet goes out as a data block with no "+OK" line of its own; a send failure or the
    // injected close ends the session.
    if (!sendBlock(connection_, packet_, faults)) return Next::Close;
    note("configuration sent");
    return Next::Continue;
}

Session::Next Session::size(std::string_view argument) {
    if (!loggedOn()) return reply("-ERR Log on first");
    const std::string text = trim(argument);
    std::uintmax_t bytes = 0;
    // The whole trimmed text must be digits. "12k" stops at 'k' and is refused, as is anything
    // above kMaxUploadBytes (4 << 30 = 4294967296).
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        bytes > kMaxUploadBytes)
        return reply("-ERR Invalid size");
    uploadSize_ = bytes;
    return reply("+OK Size accepted");
}

Session::Next Session::setf(std::string_view argument) {
    if (!loggedOn()) return reply("-ERR Log on first");
    if (!equalsNoCase(trim(argument), "Update")) return reply("-ERR Unknown SETF argument");
    if (!uploadSize_) return reply("-ERR Send SIZE first");
    // The go-ahead must reach the client before any data is read.
    if (reply("+OK Send the update") == Next::Close) return Next::Close;
    return receiveUpload();
}

Session::Next Session::quit(std::string_view) {
    reply("+OK Goodbye");
    return Next::Close;
}

std::string Session::buildPacket() {
    if (scratch_.path().empty()) return "cannot create a scratch directory";
    profile::clearCache();  // the site may have been edited since the last session
    return sim::buildPacket(config_.site, user_->level, scratch_.path(),
                            config_.faults.corruptPacket, packet_);
}

Session::Next Session::receiveUpload() {
    if (scratch_.path().empty()) return reply("-ERR Cannot receive the update");
    const fs::path received = scratch_.path() / "Upload.txt";
    std::ofstream out(received, std::ios::binary | std::ios::trunc);
    BlockReceiver receiver(out);
    // Stuffing can grow a block by a third at most; anything beyond that is not this upload.
    const std::uintmax_t limit = *uploadSize_ * 2 + 65536;
    uploadSize_.reset();
    std::uintmax_t count = 0;
    for (;;) {
        std::string& pending = connection_.pending();
        const std::size_t before = pending.size();
        // feed consumes from pending(), and the drop in its size is what count measures. Bytes
        // that arrived with the SETF line are fed before any further recv.
        const BlockReceiver::State state = receiver.feed(pending);
        count += before - pending.size();
        if (count > limit || state == BlockReceiver::State::LineTooLong) {
            reply("-ERR Update does not match its announced size");
            return Next::Close;
        }
        if (state == BlockReceiver::State::Done) break;
        // The close and stall faults at Data fire only after some data has been consumed, so they
        // interrupt the block midway.
        if (config_.faults.closeAt == Step::Data && count > 0) return Next::Close;
        if (config_.faults.stallAt == Step::Data && count > 0) return stall();
        if (!connection_.receiveMore()) return Next::Close;
    }
    out.close();
    if (!out) return reply("-ERR Cannot store the update");
    if (config_.faults.refuseAt == Step::Data) return reply("-ERR Simulated refusal");
    // A block that completes in its first feed skips the check inside the loop, so the close fault
    // also applies here, before anything is stored on the site.
    if (config_.faults.closeAt == Step::Data) return Next::Close;
    const std::string error = applyReceived();
    if (!error.empty()) {
        note(error);
        return reply("-ERR " + error);
    }
    return reply("+OK Update applied");
}

std::string Session::applyReceived() {
    const fs::path& scratch = scratch_.path();
    const fs::path unpacked = scratch / "upload";
    std::error_code ec;
    // Clears what an earlier upload in this session unpacked, so applyUpload sees only this
    // archive.
    fs::remove_all(unpacked, ec);
    fs::create_directory(unpacked, ec);
    fs::path zip = scratch / "Upload.zip";
    fs::remove(zip, ec);
    std::ifstream in(scratch / "Upload.txt", std::ios::binary);
    // The received text is decoded into a zip, unpacked into the scratch directory, then applied
    // to the site with the logged-on user's access level.
    if (!packet::decodeStream(in, packet::kBoundary, zip)) return "Cannot decode the update";
    if (const int result = packet::unzipTo(zip, unpacked); result != packet::kZipOk)
        return "Cannot unpack the update, err: " + std::to_string(result);
    const ApplyResult result = applyUpload(config_.site, unpacked, user_->level);
    note("update: " + std::to_string(result.replaced) + " files replaced, " +
         std::to_string(result.deleted) + " deleted");
    for (const std::string& change : result.switches) note("switched " + change);
    for (const std::string& skipped : result.skipped) note("not allowed: " + skipped);
    // An empty error means success; the counts and switched or refused items are logged either
    // way.
    return result.error;
}

}  // namespace

std::optional<Step> parseStep(std::string_view name) {
    for (const auto& [text, step] : kStepNames)
        if (equalsNoCase(text, name)) return step;
    return std::nullopt;
}

void runSession(Connection& connection, const ServerConfig& config) {
    // The Session exists only for this call, so its scratch directory is removed when runSession
    // returns or throws.
    Session(connection, config).run();
}

}  // namespace tv::sim
