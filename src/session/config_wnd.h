#pragma once
// The session controller: one short TCP session on the server's configuration port that logs
// on and then downloads the configuration (gather), uploads the full update, or uploads one
// server command. Driven by socket signals on the GUI thread; only the extraction of a
// downloaded packet runs on a thread of its own, inside PacketReceiver, joined before anything
// is loaded.
#include <QObject>
#include <QString>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "session/config_history.h"
#include "session/logon_info.h"
#include "session/packet_receiver.h"
#include "session/protocol.h"
#include "session/session_host.h"
#include "session/session_mode.h"

class QTcpSocket;
class QHostInfo;
class QTimer;

namespace tv {

class Prompter;

struct SessionEnvironment {
    SessionHost& host;
    ProgressSink& progress;
    ConnectDialog& dialog;
    Prompter& prompter;
    SessionLibraries& libraries;
    std::filesystem::path programDir;  // holds TVSTATS.INI
    std::filesystem::path workDir;
    int timeoutSeconds = kDefaultSessionTimeout;  // of silence from the host
    HistoryLimits history;                        // of the snapshots kept in the home
};

// Releases the libraries and empties the work directory, with its message. A gather session
// starts this way, and so does Reset before it loads the libraries of start-up again. False
// when a file could not be removed.
bool releaseConfiguration(SessionEnvironment& env);

class ConfigWnd : public QObject {
    Q_OBJECT
  public:
    enum class ReplyState {
        AwaitingGreeting,
        AwaitingVersionReply,
        AwaitingUserReply,
        AwaitingGatherLogonReply,
        AwaitingSize,
        AwaitingUpdateLogonReply,
        AwaitingSizeAcceptance,
        AwaitingUploadAcceptance,
        AwaitingEndOfTransfer,
        AwaitingQuitReply,
    };

    ConfigWnd(SessionEnvironment env, SessionMode mode, QObject* parent = nullptr);
    // A gather that leaves everything of the loaded configuration alone: it logs on as an
    // update does and unpacks the server's configuration into copyDir (emptied first), without
    // loading it or touching the work directory, the libraries or the window's state.
    static std::unique_ptr<ConfigWnd> serverCopy(SessionEnvironment env,
                                                 std::filesystem::path copyDir,
                                                 QObject* parent = nullptr);
    ~ConfigWnd() override;

    // Begins the session; false when it did not start (a check failed or the dialog was
    // cancelled).
    bool start();
    // Ends the connection; the controller stays idle afterwards.
    void close();
    // The user's stop: QUIT where the connection still works, nothing loaded, the changes flag
    // and the pending directives as they were.
    void cancel();

    SessionMode mode() const { return mode_; }
    ReplyState replyState() const { return state_; }
    // True once the session did what it was for: a download unpacked and loaded, an upload
    // sent whole and accepted.
    bool succeeded() const { return succeeded_; }
    // Why the session ended without success (empty while running or after success).
    const std::string& failure() const { return failure_; }
    // Which side the failure lies on, for callers that tell them apart.
    enum class FailureKind { None, Local, Network, LogonRefused, ServerRefused, Cancelled };
    FailureKind failureKind() const { return failureKind_; }
    bool isActive() const { return active_; }
    bool cancelled() const { return cancelled_; }
    // True when the session has already told the user why it failed in a message of its own.
    bool failureShown() const { return failureShown_; }
    // The host as the user gave it.
    const std::string& host() const { return host_; }

  signals:
    // Emitted once, when the session has ended (closed, or left idle by a failure).
    void ended();

  private:
    void initNetwork();
    void connectToHost();
    void onLookupDone(const QHostInfo& info);
    void onConnected();
    void onReadable();
    void onBytesWritten(qint64 bytes);
    void onSocketError();
    void onDisconnected();
    void heardFromHost();
    void onInactive();

    void handleLines();
    void handleReply(const std::string& line);
    void refuse(const std::string& reason, FailureKind kind);
    void receiveData(std::string_view bytes);
    void endOfDataBlock();
    void loadConfiguration();
    void unpackCopy();
    // Where a download goes: the work directory, or the directory of a server copy.
    const std::filesystem::path& downloadDir() const;
    bool readDirectiveFile();
    void beginUpload();
    void sendNextChunk();
    void uploadSent();
    // Removes the upload packet and its reserved name, once sent or when the session ends.
    void removeUploadFiles();
    // A snapshot of what the download loaded or the accepted update carried; logged when it
    // cannot be kept, as the session itself went well.
    void keepSnapshot(Snapshot::Kind kind, const std::filesystem::path& archive,
                      const std::vector<std::filesystem::path>* files);
    void sendLine(const std::string& line);
    void log(const std::string& text);
    void fail(const std::string& reason, FailureKind kind);
    void finish();

    SessionEnvironment env_;
    const SessionMode mode_;
    std::filesystem::path copyDir_;  // of a server copy; empty for every other session
    ReplyState state_ = ReplyState::AwaitingGreeting;
    bool dataMode_ = false;
    SessionInfo session_;
    std::unique_ptr<QTcpSocket> socket_;
    QTimer* inactivity_;
    std::string host_;
    protocol::LineBuffer lines_;
    protocol::DownloadSink sink_;
    protocol::UploadChunker chunker_;
    long expectedSize_ = 0;
    long receivedCount_ = 0;
    long queuedCount_ = 0;  // upload bytes handed to the socket
    bool uploading_ = false;
    long uploadSize_ = 0;
    std::filesystem::path receivedFile_;
    std::ofstream received_;
    std::unique_ptr<packet::PacketReceiver> packet_;  // the same text, decoded and unpacked
    std::filesystem::path uploadFile_;
    std::filesystem::path uploadReservation_;           // the name the upload's files are made from
    std::vector<std::filesystem::path> uploadedFiles_;  // configuration files an update carries
    bool progressOpen_ = false;
    bool active_ = false;
    bool ended_ = false;
    bool succeeded_ = false;
    bool cancelled_ = false;
    bool failureShown_ = false;
    std::string failure_;
    FailureKind failureKind_ = FailureKind::None;
};

}  // namespace tv
