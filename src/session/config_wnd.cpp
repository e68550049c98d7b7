/*
 * Runs one session with a configuration server over TCP: a download into the work directory (or,
 * for a server copy, into a separate directory) or an upload of the work directory. start settles
 * host, port and logon, connectToHost resolves a name to its first IPv4 address, and each reply
 * line then drives handleReply's state machine, every accepted reply sending the next command:
 * VERS, USER, PASS, then GETS and GETF for a download or SIZE and SETF for an upload. Downloaded
 * bytes pass through the sink into the received file and the packet receiver; an upload goes out
 * chunk by chunk as the socket buffer empties. refuse, close and fail all end in finish, which
 * emits ended once.
 */
#include "session/config_wnd.h"

#include <QDir>
#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "common/ipv4.h"
#include "common/strings.h"
#include "platform/app_home.h"
#include "platform/file_names.h"
#include "platform/profile.h"
#include "session/config_file_kind.h"
#include "session/download_directives.h"
#include "session/packet_codec.h"
#include "session/packet_zip.h"
#include "session/pristine_copy.h"
#include "session/prompter.h"
#include "session/update_builder.h"
#include "session/work_dir.h"
#include "store/file_ids.h"
#include "store/ntutil_loader.h"
#include "store/settings.h"
#include "store/tvlist_loader.h"
#include "store/tvuser_loader.h"
#include "store/write_failure.h"

namespace tv {
namespace {

// Found in the work directory without regard to case; any such file is deleted before an upload is
// built.
constexpr const char* kDirectiveFile = "TVCONFIG.DIS";
constexpr const char* kPacketFile = "Packet.zip";
// Where the packet's files wait until the whole packet has come and been checked; hidden, and
// removed with everything else when the work directory is emptied.
constexpr const char* kStagingFolder = ".TVUNZIP";
constexpr std::size_t kDirectiveLineMax = 999;
constexpr std::size_t kCopiedSectionMax = 10000;

// The pattern must hold "%s"; only its first one is replaced, and the argument goes in as it is,
// so a '%' in a path is not read as a format.
std::string format(const char* pattern, const std::string& a) {
    std::string out(pattern);
    out.replace(out.find("%s"), 2, a);
    return out;
}

std::string quoted(const std::string& a, const std::string& b) {
    return "[" + a + ":" + b + "]";
}

// Copies [section] of the directive file over the section of the same name in Tervane.ini,
// lines without '=' too, as GetPrivateProfileSection gives them.
void copySection(const std::filesystem::path& from, const std::filesystem::path& to,
                 const char* section) {
    // Counts each entry's line plus one byte; the entry that takes the total past
    // kCopiedSectionMax and all after it are dropped: with lines of 3999 bytes the totals run
    // 4000, 8000, 12000, so only two are copied.
    std::size_t size = 0;
    profile::Entries kept;
    for (profile::Entry& e : profile::readSection(from, section)) {
        size += profile::entryLine(e).size() + 1;
        if (size > kCopiedSectionMax) break;
        kept.push_back(std::move(e));
    }
    profile::writeSection(to, section, kept);
}

// False after the message when a file of dir could not be removed.
bool emptiedForDownload(const std::filesystem::path& dir, Prompter& prompter) {
    // emptyDirectory returns the path of a file it could not remove, or an empty path when all are
    // gone.
    if (auto stuck = workdir::emptyDirectory(dir); !stuck.empty()) {
        prompter.fail(format(
            "Can't remove:\r\n\r\n%s\r\n\r\nConnection cannot be completed until all previous temp "
            "files are removed.  This file may be flagged read only or may be open in another "
            "process.",
            stuck.string()));
        return false;
    }
    return true;
}

// Logged and shown once after a download whose account database has lines the user library
// could not read.
std::string unreadAccountLinesText(int lines) {
    return "UserList.dat holds " + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
           " that could not be read as accounts.  They are kept as they are and go back to the "
           "server unchanged with the next Update.";
}

// How a gather session starts: on a released configuration, with a user library that loads and
// the process library loaded. False after the message of the step that failed.
bool prepareForGather(SessionEnvironment& env) {
    // The configuration is released first: libraries are unloaded and the work directory emptied
    // before the user library is checked and the process library loaded.
    if (!releaseConfiguration(env)) return false;
    if (int err = env.libraries.checkUserLibrary(); err != 0) {
        env.prompter.inform(tvUserLoadFailureText(err));
        return false;
    }
    if (int err = env.libraries.loadProcessLibrary(); err != 0) {
        env.prompter.inform(ntUtilLoadFailureText(err));
        return false;
    }
    return true;
}

}  // namespace

bool releaseConfiguration(SessionEnvironment& env) {
    // Libraries are unloaded before the work directory is emptied; false, after the message, when
    // a file could not be removed.
    env.libraries.unloadAll();
    return emptiedForDownload(env.workDir, env.prompter);
}

ConfigWnd::ConfigWnd(SessionEnvironment env, SessionMode mode, QObject* parent)
    : QObject(parent), env_(env), mode_(mode), inactivity_(new QTimer(this)) {
    // Single-shot and started only by heardFromHost while active, so it measures the time since
    // the last sign of life.
    inactivity_->setSingleShot(true);
    inactivity_->setInterval(std::chrono::seconds(env_.timeoutSeconds));
    connect(inactivity_, &QTimer::timeout, this, &ConfigWnd::onInactive);
}

ConfigWnd::~ConfigWnd() {
    // The socket is destroyed after this body; its signals no longer reach this object while that
    // happens.
    if (socket_) socket_->disconnect(this);
    if (progressOpen_) env_.progress.close();
}

std::unique_ptr<ConfigWnd> ConfigWnd::serverCopy(SessionEnvironment env,
                                                 std::filesystem::path copyDir, QObject* parent) {
    // A gather session with copyDir_ set: it downloads into that directory and only unpacks there,
    // leaving the work directory, the libraries and the changes flag as they are.
    auto session = std::make_unique<ConfigWnd>(env, SessionMode::Gather, parent);
    session->copyDir_ = std::move(copyDir);
    return session;
}

const std::filesystem::path& ConfigWnd::downloadDir() const {
    return copyDir_.empty() ? env_.workDir : copyDir_;
}

// Returns false only when nothing started: a failed preparation or a cancelled dialog. Once active
// it returns true even when the session fails at once, since fail has then already emitted ended.
bool ConfigWnd::start() {
    if (!copyDir_.empty()) {
        if (!ensurePrivateDirectory(copyDir_) || !emptiedForDownload(copyDir_, env_.prompter))
            return false;
        // A server copy logs on with the session stored in the work directory, asking through the
        // dialog only when there is none.
        if (auto stored = session_file::read(env_.workDir))
            session_ = *stored;
        else if (!env_.dialog.run(session_))
            return false;
    } else if (mode_ == SessionMode::Gather) {
        if (!prepareForGather(env_)) return false;
        if (!env_.dialog.run(session_)) return false;
        // Directives queued for the configuration being replaced must not reach whichever
        // server this download comes from.
        env_.host.pendingDirectives().clear();
    } else if (auto stored = session_file::read(env_.workDir)) {
        session_ = *stored;
    } else if (!env_.dialog.run(session_)) {
        return false;
    }
    // Only now: a dialog cancelled (as at start-up) leaves no session to report in the log.
    initNetwork();
    active_ = true;
    host_ = session_.host;
    env_.progress.open();
    progressOpen_ = true;
    if (session_.host.empty()) {
        fail("no host to connect to", FailureKind::Local);
        return true;
    }
    // A port kept in HOST.INI is not checked by any dialog; 16 bits of a larger number would
    // quietly reach another port.
    if (checkPort(session_.port).verdict != ConnectOutcome::Accepted) {
        fail("the port " + session_.port + " is not a number from 1 to 65535", FailureKind::Local);
        return true;
    }
    connectToHost();
    return true;
}

void ConfigWnd::initNetwork() {
    socket_ = std::make_unique<QTcpSocket>();
    log("Network layer initialized.");
    connect(socket_.get(), &QTcpSocket::connected, this, &ConfigWnd::onConnected);
    connect(socket_.get(), &QTcpSocket::readyRead, this, &ConfigWnd::onReadable);
    connect(socket_.get(), &QTcpSocket::bytesWritten, this, &ConfigWnd::onBytesWritten);
    connect(socket_.get(), &QTcpSocket::errorOccurred, this, &ConfigWnd::onSocketError);
    connect(socket_.get(), &QTcpSocket::disconnected, this, &ConfigWnd::onDisconnected);
}

void ConfigWnd::connectToHost() {
    // Starts the inactivity timer, so a connection attempt or lookup that hangs times out.
    heardFromHost();
    state_ = ReplyState::AwaitingGreeting;
    dataMode_ = false;
    lines_.clear();
    const std::string attempt =
        "Attempting TCP connection to " + quoted(session_.host, session_.port);
    log(attempt);
    env_.progress.setText(attempt);
    // A dotted IPv4 address connects at once; any other name is looked up first, asynchronously.
    if (parseIpv4(session_.host)) {
        env_.progress.setText("Connecting to remote host");
        // checkPort accepted the port in start, so atoi yields 1 to 65535 and the cast to quint16
        // keeps it whole.
        socket_->connectToHost(QHostAddress(QString::fromStdString(session_.host)),
                               static_cast<quint16>(std::atoi(session_.port.c_str())));
        return;
    }
    log("A-record resolution of [" + session_.host + "] in progress...");
    QHostInfo::lookupHost(QString::fromStdString(session_.host), this, &ConfigWnd::onLookupDone);
}

void ConfigWnd::onLookupDone(const QHostInfo& info) {
    heardFromHost();
    QHostAddress address;
    // Only the first IPv4 address is used; a name with IPv6 addresses only fails as unresolved.
    for (const QHostAddress& a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol) {
            address = a;
            break;
        }
    if (info.error() != QHostInfo::NoError || address.isNull()) {
        log("Host [" + session_.host + "] couldn't be resolved.");
        fail("host " + session_.host + " could not be resolved", FailureKind::Network);
        return;
    }
    const std::string dotted = address.toString().toStdString();
    log("Host [" + session_.host + "] resolved to [" + dotted + "]");
    // From here session_.host holds the dotted address, which the session file and the snapshots
    // record.
    session_.host = dotted;
    env_.progress.setText("Connecting to remote host");
    socket_->connectToHost(address, static_cast<quint16>(std::atoi(session_.port.c_str())));
}

void ConfigWnd::onConnected() {
    heardFromHost();
    log("Socket connection established...");
    env_.progress.setText(mode_ == SessionMode::Gather ? "Gathering configuration information"
                                                       : "Updating remote site");
}

void ConfigWnd::onReadable() {
    // Qt buffers: drain everything, in reads of the protocol's size.
    char piece[protocol::kReadSize];
    heardFromHost();
    // active_ turns false when a reply closes the session, which stops the loop with any remaining
    // bytes unread.
    while (active_ && socket_->bytesAvailable() > 0) {
        const qint64 n = socket_->read(piece, sizeof piece);
        if (n <= 0) break;
        const std::string_view bytes(piece, static_cast<std::size_t>(n));
        // Downloaded data bypasses the line buffer, since its bytes need not form lines.
        if (dataMode_ && !uploading_) {
            receiveData(bytes);
            continue;
        }
        env_.progress.setText("Talking to host");
        if (!lines_.append(bytes)) {
            log("Reply line too long");
            refuse("a reply line did not fit the receive buffer", FailureKind::ServerRefused);
            return;
        }
        handleLines();
    }
}

void ConfigWnd::handleLines() {
    while (active_) {
        if (dataMode_ && !uploading_) {
            // The reply that started the data block may share a read with its first bytes.
            if (std::string rest = lines_.takeRest(); !rest.empty()) receiveData(rest);
            return;
        }
        // Stops when no complete line is buffered; the rest waits for the next read.
        auto line = lines_.nextLine();
        if (!line) return;
        handleReply(*line);
    }
}

void ConfigWnd::handleReply(const std::string& line) {
    log(line);
    // Any reply that is not an acceptance ends the session, as LogonRefused in the three logon
    // states and as ServerRefused elsewhere.
    if (!protocol::isAcceptance(line)) {
        const bool logon = state_ == ReplyState::AwaitingUserReply ||
                           state_ == ReplyState::AwaitingGatherLogonReply ||
                           state_ == ReplyState::AwaitingUpdateLogonReply;
        // A server copy logs on with the password of the download, not the dialog's.
        if (state_ == ReplyState::AwaitingGatherLogonReply && copyDir_.empty())
            env_.dialog.passwordRefused();
        refuse("the server refused: " + line,
               logon ? FailureKind::LogonRefused : FailureKind::ServerRefused);
        return;
    }
    switch (state_) {
        case ReplyState::AwaitingGreeting:
            sendLine("VERS " + session_.version);
            state_ = ReplyState::AwaitingVersionReply;
            env_.progress.setPercent(25);
            break;
        case ReplyState::AwaitingVersionReply:
            sendLine("USER " + session_.logon);
            state_ = ReplyState::AwaitingUserReply;
            env_.progress.setPercent(50);
            break;
        case ReplyState::AwaitingUserReply:
            sendLine("PASS " + session_.password);
            state_ = mode_ == SessionMode::Gather ? ReplyState::AwaitingGatherLogonReply
                                                  : ReplyState::AwaitingUpdateLogonReply;
            env_.progress.setPercent(75);
            break;
        case ReplyState::AwaitingGatherLogonReply:
            sendLine("GETS Size");
            state_ = ReplyState::AwaitingSize;
            env_.progress.setPercent(100);
            break;
        case ReplyState::AwaitingSize: {
            // The announced size only scales the progress bar; receiveData ignores a size of 0.
            expectedSize_ = protocol::parseSizeReply(line);
            env_.progress.setText("Receiving configuration data");
            sendLine("GETF Collect");
            // An empty path from makeTempFile is refused below, as is a failed open.
            receivedFile_ = workdir::makeTempFile(downloadDir(), "TV");
            // Appending to the new empty file: truncating it would force a flush on close.
            received_.open(receivedFile_, std::ios::binary | std::ios::app);
            if (receivedFile_.empty() || !received_) {
                log("Can't create the received data file in " + downloadDir().string());
                refuse("the received data file could not be created", FailureKind::Local);
                return;
            }
            packet_ = std::make_unique<packet::PacketReceiver>(downloadDir() / kPacketFile,
                                                               downloadDir() / kStagingFolder);
            // Each data block starts with a fresh sink and a zero count.
            sink_.reset();
            receivedCount_ = 0;
            dataMode_ = true;
            state_ = ReplyState::AwaitingEndOfTransfer;
            break;
        }
        case ReplyState::AwaitingUpdateLogonReply:
            beginUpload();
            break;
        case ReplyState::AwaitingSizeAcceptance:
            // SIZE was accepted; SETF announces the upload, whose acceptance starts the chunks.
            sendLine("SETF Update");
            state_ = ReplyState::AwaitingUploadAcceptance;
            break;
        case ReplyState::AwaitingUploadAcceptance:
            state_ = ReplyState::AwaitingEndOfTransfer;
            log("Updating host");
            env_.progress.setText("Updating remote host");
            if (!chunker_.open(uploadFile_)) {
                log("Can't open " + uploadFile_.string());
                refuse("the upload file could not be read", FailureKind::Local);
                return;
            }
            // uploading_ keeps onReadable treating replies as lines while data goes out, and lets
            // onBytesWritten send the following chunks.
            dataMode_ = true;
            uploading_ = true;
            queuedCount_ = 0;
            sendNextChunk();
            break;
        case ReplyState::AwaitingEndOfTransfer:
            // Only an upload gets here: a download's end is found by the sink.
            if (uploading_ && !chunker_.finished()) {
                // A reply before the last chunk was handed to the socket ends the session as
                // refused.
                refuse("the server answered before the upload was complete",
                       FailureKind::ServerRefused);
                return;
            }
            // Reached when the reply came before onBytesWritten saw the buffer empty; otherwise
            // uploading_ is already false and uploadSent does not run again.
            if (uploading_) uploadSent();
            // The upload counts only once the server has taken it: a refused block keeps the
            // changes flag and the pending directives for the next attempt. A command or a
            // switch carries no edited files, so it leaves both as they are.
            if (mode_ == SessionMode::Update) {
                env_.host.setChangesNotUploaded(false);
                env_.host.pendingDirectives().clear();
                // The pending archive goes into the history as an update snapshot limited to the
                // uploaded configuration files; keepSnapshot then deletes it.
                keepSnapshot(Snapshot::Kind::Update, pendingUpload(env_.programDir),
                             &uploadedFiles_);
                // What the server holds now: the next update's check compares with it.
                if (std::string error = keepPristineCopy(env_.workDir, env_.programDir);
                    !error.empty())
                    log("The uploaded configuration could not be kept: " + error);
            }
            // Set before QUIT, so however the connection then ends, finish treats the session as
            // successful.
            succeeded_ = true;
            sendLine("QUIT");
            state_ = ReplyState::AwaitingQuitReply;
            break;
        case ReplyState::AwaitingQuitReply:
            // Any accepted answer to QUIT closes; a refused one goes through refuse.
            close();
            break;
    }
}

void ConfigWnd::refuse(const std::string& reason, FailureKind kind) {
    // The reason is recorded before close runs finish; the state makes any late reply only close,
    // and QUIT is written before close flushes and disconnects.
    failure_ = reason;
    failureKind_ = kind;
    state_ = ReplyState::AwaitingQuitReply;
    sendLine("QUIT");
    close();
}

void ConfigWnd::receiveData(std::string_view bytes) {
    receivedCount_ += static_cast<long>(bytes.size());
    // Progress is capped at 100: with 2000 bytes announced, 500 received give 25 and 2500 received
    // still give 100.
    if (expectedSize_ > 0)
        env_.progress.setPercent(
            static_cast<int>(std::min<long long>(100, receivedCount_ * 100LL / expectedSize_)));
    auto step = sink_.feed(bytes);
    // Only the bytes the sink passes on are kept, in the received file and the packet receiver
    // alike; its ended flag finishes the block.
    received_.write(step.write.data(), static_cast<std::streamsize>(step.write.size()));
    packet_->feed(step.write);
    if (step.ended) endOfDataBlock();
}

void ConfigWnd::endOfDataBlock() {
    env_.progress.setPercent(100);
    // Only a download into the work directory clears the changes flag; a server copy leaves it.
    if (copyDir_.empty()) env_.host.setChangesNotUploaded(false);
    log("Transmission Complete <" + receivedFile_.string() + ">");
    received_.close();
    // fail() reports a failure of any earlier write as well as of the close.
    const bool written = !received_.fail();
    lines_.clear();
    dataMode_ = false;
    // QUIT is queued before loading runs on this call, so the server's answer is read, and the
    // session closed, only after loading returns.
    sendLine("QUIT");
    state_ = ReplyState::AwaitingQuitReply;
    if (!written) {
        // With the data not written nothing is loaded; the failure stands for finish once the QUIT
        // answer closes the session.
        packet_.reset();
        log("Error writing " + receivedFile_.string());
        failure_ = "the received data could not be written";
        failureKind_ = FailureKind::Local;
        return;
    }
    if (copyDir_.empty())
        loadConfiguration();
    else
        unpackCopy();
}

void ConfigWnd::unpackCopy() {
    // A packet that could not be finished counts as kZipOpenFailed.
    const int unpacked = packet_->finish() ? packet_->unpackTo(copyDir_) : packet::kZipOpenFailed;
    packet_.reset();
    if (unpacked != packet::kZipOk) {
        const std::string text =
            "The configuration data could not be unpacked, err: " + std::to_string(unpacked);
        log(text);
        failure_ = text;
        failureKind_ = FailureKind::Local;
        return;
    }
    succeeded_ = true;
}

void ConfigWnd::loadConfiguration() {
    env_.progress.setPercent(0);
    env_.progress.setText("Loading configuration files...");

    // Decoded and mostly unpacked already; from the received file again only when the packet
    // file could not be written on the way.
    int unpacked = packet::kZipOpenFailed;
    std::filesystem::path packet = env_.workDir / kPacketFile;
    // receivedFile_ is pointed at the packet actually unpacked, which keepPristineCopy takes
    // later.
    if (packet_->finish()) {
        receivedFile_ = packet_->packetFile();
        unpacked = packet_->unpackTo(env_.workDir);
    } else if (std::ifstream in(receivedFile_, std::ios::binary);
               packet::decodeStream(in, packet::kBoundary, packet)) {
        // Fallback: the received file was decoded again with the packet boundary into Packet.zip,
        // which is unzipped from here.
        receivedFile_ = packet;
        unpacked = packet::unzipTo(packet, env_.workDir);
    }
    packet_.reset();
    // Profile values cached before the unpack would hide the new files' contents.
    profile::clearCache();
    // The public folders it announces must stay readable after an upload has replaced it.
    if (unpacked == packet::kZipOk && readDirectiveFile() && !keepDownloadDirectives(env_.workDir))
        log("The directive file of the download could not be kept as " +
            std::string(kDownloadDirectivesName));

    // The session file is written even when the unpack failed, with the access level the directive
    // file set.
    SessionInfo stored = session_;
    stored.access = env_.host.accessLevel();
    session_file::write(env_.workDir, stored);

    // Going on with an empty or partial work directory would let the next Update overwrite
    // the server's configuration with it.
    if (unpacked != packet::kZipOk) {
        const std::string text =
            "The configuration data could not be unpacked, err: " + std::to_string(unpacked);
        log(text);
        env_.prompter.fail(text);
        // failureShown_ marks that the user has already seen this failure in a message.
        failureShown_ = true;
        failure_ = text;
        failureKind_ = FailureKind::Local;
        return;
    }
    if (int err = env_.libraries.loadConfiguredUserLibrary(); err != 0) {
        env_.prompter.inform(tvUserLoadFailureText(err));
        failureShown_ = true;
        failure_ = "the user database library could not be loaded, err: " + std::to_string(err);
        failureKind_ = FailureKind::Local;
        return;
    }
    if (int err = env_.libraries.loadListLibrary(); err != 0) {
        env_.prompter.inform(tvListLoadFailureText());
        failureShown_ = true;
        failure_ = "the list database library could not be loaded, err: " + std::to_string(err);
        failureKind_ = FailureKind::Local;
        return;
    }
    // Serving starts only after both libraries loaded.
    env_.libraries.startServing();
    // Such lines go back to the server as they came; the administrator should know of them.
    if (const int unread = env_.libraries.unreadAccountLines(); unread > 0) {
        const std::string text = unreadAccountLinesText(unread);
        log(text);
        env_.prompter.inform(text);
    }
    // Here rather than in the window, so that a download from the command line leaves the same
    // files for its update.
    if (KeyStore* keys = env_.libraries.keyStore();
        keys && !Settings(*keys).normalizeAfterDownload())
        env_.prompter.fail(writeFailedText(keys->path(fileid::kMain)));
    // The base that the review of changes compares with; the download itself stands without it.
    if (std::string error = keepPristineCopy(env_.workDir, env_.programDir, receivedFile_);
        !error.empty())
        log("The downloaded configuration could not be kept for review: " + error);
    else
        keepSnapshot(Snapshot::Kind::Download, downloadedPacket(env_.programDir), nullptr);
    // Set even when normalization or the pristine copy failed; a snapshot of the download is kept
    // only when the pristine copy was.
    succeeded_ = true;
    // The base names of the work directory's .grp files go to the host with the news of the loaded
    // configuration.
    env_.host.configurationLoaded(baseNamesMatching(env_.workDir, "*.grp"));
}

bool ConfigWnd::readDirectiveFile() {
    // Returns false only when the directive file cannot be opened; an empty file returns true.
    const auto directives = findNoCase(env_.workDir, kDirectiveFile);
    std::ifstream in(directives, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The CR of a CRLF line is dropped and each line is cut to kDirectiveLineMax characters
        // before it is matched.
        if (line.size() > kDirectiveLineMax) line.resize(kDirectiveLineMax);
        if (line.rfind("+ACCESS ", 0) == 0) {
            const std::string level = cutAtLast(textAfter(line, ' '), ' ');
            // Levels match without regard to case; any other level leaves the access level as it
            // is. Only a supervisor gets the directive file's Templates and Domain sections copied
            // into Tervane.ini.
            if (equalsNoCase(level, "ADMINISTRATOR")) {
                env_.host.setAccessLevel(AccessLevel::Administrator);
            } else if (equalsNoCase(level, "SUPERVISOR")) {
                env_.host.setAccessLevel(AccessLevel::Supervisor);
                const auto tervane = findNoCase(env_.workDir, "Tervane.ini");
                copySection(directives, tervane, "Templates");
                copySection(directives, tervane, "Domain");
            }
        } else if (line.rfind("+DISPLAY ", 0) == 0) {
            // The text after the first space is logged.
            log(textAfter(line, ' '));
        }
    }
    return true;
}

void ConfigWnd::beginUpload() {
    log("Compressing data files...");
    const auto directives = env_.workDir / kDirectiveFile;
    std::error_code ec;
    // Any directive file of the download is removed first; directives is the path of that name
    // that buildUpdate is given.
    std::filesystem::remove(findNoCase(env_.workDir, kDirectiveFile), ec);

    KeyStore* files = env_.libraries.keyStore();
    // An update with an access level needs the key store of the user library; without it nothing
    // is built.
    if (mode_ == SessionMode::Update && env_.host.accessLevel() != AccessLevel::None && !files) {
        log("Error compressing data file, err: " + std::to_string(packet::kZipMissingFile));
        fail("the user database library is not loaded", FailureKind::Local);
        return;
    }
    UpdateRequest request{mode_,     env_.host.accessLevel(), &env_.host.pendingDirectives(),
                          files,     env_.programDir,         env_.workDir,
                          directives};
    const UpdateBuild build = buildUpdate(request);

    // The reserved name stays until the session ends: the packet's names are made from it, and
    // once it was gone another program could reserve it and write its packet over this one.
    const auto temp = workdir::makeTempFile(QDir::tempPath().toStdString(), "TVC");
    uploadReservation_ = temp;
    auto zipPath = temp;
    // The reserved name X gives the archive X with .ZIP and, below, the encoded upload X with
    // .XXX.
    zipPath.replace_extension(".ZIP");
    // A stale archive of that name is removed before zipping.
    std::filesystem::remove(zipPath, ec);
    // A failed build or an empty reservation counts as kZipWriteFailed; kZipOkWithWarnings still
    // goes on.
    const int zipped = build.written && !temp.empty() ? packet::zipFiles(build.fileList, zipPath)
                                                      : packet::kZipWriteFailed;
    if (zipped != packet::kZipOk && zipped != packet::kZipOkWithWarnings) {
        log("Error compressing data file, err: " + std::to_string(zipped));
        failure_ = "the upload could not be compressed, err: " + std::to_string(zipped);
        failureKind_ = FailureKind::Local;
        close();
        return;
    }
    // Kept until the server has taken it, for the history.
    if (mode_ == SessionMode::Update && ensurePrivateDirectory(historyDirectory(env_.programDir))) {
        // Copy errors are ignored: the upload goes on, and keepSnapshot later reports nothing to
        // keep.
        std::filesystem::copy_file(zipPath, pendingUpload(env_.programDir),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        uploadedFiles_.clear();
        // Only the expanded list's configuration files are recorded; addSnapshot brings the
        // snapshot's archive in line with them.
        for (const auto& file : packet::expandFileList(build.fileList))
            if (isConfigurationFile(file.filename().string())) uploadedFiles_.push_back(file);
    }
    uploadFile_ = zipPath;
    uploadFile_.replace_extension(".XXX");
    const bool encoded = packet::encodeFile(zipPath, uploadFile_);
    std::filesystem::remove(zipPath, ec);
    // SIZE announces the encoded file's size, which is what the chunker sends.
    uploadSize_ = encoded ? static_cast<long>(std::filesystem::file_size(uploadFile_, ec)) : 0;
    if (!encoded || ec) {
        log("Error writing " + uploadFile_.string());
        failure_ = "the upload file could not be written";
        failureKind_ = FailureKind::Local;
        close();
        return;
    }
    sendLine("SIZE " + std::to_string(uploadSize_));
    state_ = ReplyState::AwaitingSizeAcceptance;
}

void ConfigWnd::sendNextChunk() {
    const std::string chunk = chunker_.next();
    // queuedCount_ counts every byte handed to the socket, buffered or sent.
    queuedCount_ += static_cast<long>(chunk.size());
    if (socket_->write(chunk.data(), static_cast<qint64>(chunk.size())) < 0) {
        log("Error writing to socket!");
        failure_ = "the upload could not be sent";
        failureKind_ = FailureKind::Network;
        close();
    }
}

void ConfigWnd::onBytesWritten(qint64) {
    if (!uploading_ || !active_) return;
    heardFromHost();
    // Bytes sent are those queued less those still buffered: with 8192 queued, 2048 buffered and
    // uploadSize_ 16384, 6144 are sent, or 37 percent.
    const long sent = queuedCount_ - static_cast<long>(socket_->bytesToWrite());
    if (uploadSize_ > 0)
        env_.progress.setPercent(
            static_cast<int>(std::min<long long>(100, sent * 100LL / uploadSize_)));
    // The next chunk is written only once the buffer is empty, so at most one chunk waits in the
    // socket.
    if (socket_->bytesToWrite() > 0) return;
    if (!chunker_.finished())
        sendNextChunk();
    else
        uploadSent();
}

void ConfigWnd::uploadSent() {
    log("Transfer Complete.");
    env_.progress.setPercent(100);
    chunker_.close();
    removeUploadFiles();
    uploading_ = false;
    dataMode_ = false;
}

void ConfigWnd::removeUploadFiles() {
    std::error_code ec;
    for (std::filesystem::path* file : {&uploadFile_, &uploadReservation_}) {
        // Each path is cleared after removal, so later calls do nothing; removal errors are
        // ignored.
        if (!file->empty()) std::filesystem::remove(*file, ec);
        file->clear();
    }
}

void ConfigWnd::keepSnapshot(Snapshot::Kind kind, const std::filesystem::path& archive,
                             const std::vector<std::filesystem::path>* files) {
    std::error_code ec;
    const std::string error = std::filesystem::exists(archive, ec)
                                  ? addSnapshot(env_.programDir, kind, session_.host,
                                                session_.logon, archive, files, env_.history)
                                  : "nothing to keep";
    // An update's pending archive is deleted whether or not it went into the history; the
    // download's packet stays.
    if (kind == Snapshot::Kind::Update) std::filesystem::remove(archive, ec);
    if (!error.empty()) log("The configuration could not be kept in the history: " + error);
}

void ConfigWnd::sendLine(const std::string& line) {
    const std::string wire = line + "\r\n";
    // A failed write is only logged; the log shows PASS with its password masked.
    if (socket_->write(wire.data(), static_cast<qint64>(wire.size())) < 0)
        log(socket_->errorString().toStdString());
    log(line.rfind("PASS ", 0) == 0 ? std::string("PASS ******") : line);
}

void ConfigWnd::onSocketError() {
    if (!active_) return;
    // A remote close is left to onDisconnected, which logs it.
    if (socket_->error() == QAbstractSocket::RemoteHostClosedError) return;  // disconnected
    log(socket_->errorString().toStdString());
    // A reason already recorded, such as a refusal, is kept.
    if (failure_.empty()) {
        failure_ = socket_->errorString().toStdString();
        failureKind_ = FailureKind::Network;
    }
    close();
}

void ConfigWnd::onDisconnected() {
    if (!active_) return;
    log("Connection closed by remote system.");
    close();
}

// Any sign of life from the host (or, while uploading, of the upload moving) restarts the wait.
void ConfigWnd::heardFromHost() {
    if (active_) inactivity_->start();
}

void ConfigWnd::onInactive() {
    if (!active_) return;
    const std::string seconds =
        std::to_string(env_.timeoutSeconds) + (env_.timeoutSeconds == 1 ? " second" : " seconds");
    log("No answer from the host for " + seconds + ".");
    failure_ = "the host did not answer for " + seconds;
    failureKind_ = FailureKind::Network;
    // QUIT is sent only on a live connection; close then flushes and disconnects.
    if (socket_->state() == QAbstractSocket::ConnectedState) sendLine("QUIT");
    close();
}

void ConfigWnd::cancel() {
    if (!active_) return;
    cancelled_ = true;
    log("Session cancelled.");
    failure_ = "the session was cancelled";
    failureKind_ = FailureKind::Cancelled;
    if (socket_->state() == QAbstractSocket::ConnectedState) sendLine("QUIT");
    close();
}

void ConfigWnd::log(const std::string& text) {
    // Only the first line of a text reaches the log.
    env_.host.log(text.substr(0, text.find("\r\n")));
}

void ConfigWnd::fail(const std::string& reason, FailureKind kind) {
    failure_ = reason;
    failureKind_ = kind;
    if (progressOpen_) env_.progress.close();
    progressOpen_ = false;
    // Unlike close, this aborts the socket without flushing, so nothing buffered goes out, and it
    // removes no upload or received file.
    if (socket_) socket_->abort();
    finish();
}

void ConfigWnd::close() {
    if (!active_) return;
    active_ = false;  // the socket's own close signal comes back here
    if (progressOpen_) {
        env_.progress.setText("Closing transmission channel");
        env_.progress.close();
        progressOpen_ = false;
    }
    log("Closing transmission channel...");
    // A QUIT just written still goes out: the socket closes once its buffer is sent.
    socket_->flush();
    socket_->disconnectFromHost();
    chunker_.close();
    removeUploadFiles();
    uploading_ = false;
    // An open received file means the data block never ended, since endOfDataBlock closes it.
    if (received_.is_open()) {
        // Part of a packet: nothing may load it later.
        received_.close();
        packet_.reset();
        std::error_code ec;
        std::filesystem::remove(receivedFile_, ec);
    }
    finish();
}

void ConfigWnd::finish() {
    active_ = false;
    // The timer stops on every call, but only the first call reports.
    inactivity_->stop();
    if (ended_) return;
    ended_ = true;
    std::error_code ec;
    // A failed update's pending archive is removed so it is never kept as a snapshot.
    if (!succeeded_ && mode_ == SessionMode::Update)
        std::filesystem::remove(pendingUpload(env_.programDir), ec);
    // A session that ended without success or a recorded reason gets a generic network failure.
    if (!succeeded_ && failure_.empty()) {
        failure_ = "the session ended before it was complete";
        failureKind_ = FailureKind::Network;
    }
    emit ended();
}

}  // namespace tv
