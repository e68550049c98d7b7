#pragma once
// What the program remembers about servers and sessions: its own settings (TVCONFIG.INI),
// the host book (HOSTS.DAT), the session file of the last download (HOST.INI), and the checks
// the connect dialog makes on OK. All three files hold scrambled credentials and are created
// readable by the owner only.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "session/config_history.h"
#include "session/session_mode.h"

namespace tv {

inline constexpr const char* kServerVersion = "6.8.5";  // default "Connect as version"
inline constexpr const char* kDefaultPort = "3002";
inline constexpr const char* kProgramSettingsFile = "TVCONFIG.INI";
inline constexpr const char* kHostBookFile = "HOSTS.DAT";
inline constexpr int kDefaultSessionTimeout = 60;  // seconds

// TVCONFIG.INI in the application home.
class ProgramSettings {
  public:
    // Deletes the [LastSession] keys that older versions wrote with credentials.
    explicit ProgramSettings(std::filesystem::path file);

    std::string remoteHost() const;
    void setRemoteHost(const std::string& host);
    bool downloadWarning() const;
    void setDownloadWarning(bool on);
    // [Options] ScrambleKeyFile: a file holding the credential scrambling key; empty for the
    // built-in key.
    std::string scrambleKeyFile() const;
    // Installs the key the settings name; false (built-in key kept) when the file is unreadable
    // or empty.
    bool installScrambleKey() const;
    // [Options] SessionTimeout: seconds a session waits for the host before it gives up;
    // kDefaultSessionTimeout when absent or below 1.
    int sessionTimeoutSeconds() const;
    // [Options] CheckServerChanges: whether an update first fetches the server's configuration
    // and merges what changed there since the download; on by default, off for slow links.
    bool checkServerChanges() const;
    void setCheckServerChanges(bool on);
    // [Options] HistoryCount: snapshots of downloads and updates kept, kDefaultHistoryCount when
    // absent or below 1; [Options] HistoryMaxKB: their total size in KB, 0 or absent for no
    // bound.
    HistoryLimits historyLimits() const;

    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
};

struct HostEntry {
    std::string logon;
    std::string password;
    std::string port = kDefaultPort;
    std::string version = kServerVersion;
    std::string notes;  // may hold CR LF
};

// Notes kept on one line: each CR LF stands as "%e" (as HOSTS.DAT keeps them), and back.
std::string encodeNotes(const std::string& notes);
std::string decodeNotes(const std::string& stored);

// HOSTS.DAT: one section per remembered host.
class HostBook {
  public:
    explicit HostBook(std::filesystem::path file) : file_(std::move(file)) {}

    // Remembered host names, sorted alphabetically ignoring case.
    std::vector<std::string> hosts() const;
    HostEntry entry(const std::string& host) const;
    void remember(const std::string& host, const HostEntry& entry);
    void forget(const std::string& host);
    // Empties the remembered password of a host, leaving the rest of its entry; a host that is
    // not remembered stays so.
    void forgetPassword(const std::string& host);

  private:
    std::filesystem::path file_;
};

struct SessionInfo {
    std::string host;
    std::string logon;
    std::string password;
    std::string port = kDefaultPort;
    std::string version = kServerVersion;
    AccessLevel access = AccessLevel::None;  // of the download that wrote the file
};

// HOST.INI in the work directory, section [ThisSession].
namespace session_file {
std::filesystem::path path(const std::filesystem::path& workDir);
bool write(const std::filesystem::path& workDir, const SessionInfo& info);
std::optional<SessionInfo> read(const std::filesystem::path& workDir);  // none when missing
}  // namespace session_file

// The connect dialog's form.
struct ConnectForm {
    bool remember = true;
    std::string host;
    HostEntry entry;
};

struct ConnectOutcome {
    enum Verdict { StayOpen, Accepted, Cancelled } verdict = StayOpen;
    std::string message;  // shown with the caption "Program Information" when not empty
};

// The version rules of the connect dialog: "Minimum version must be 4.0.0." keeps the dialog
// open; a version below the program's own cancels the connection.
ConnectOutcome checkVersion(const std::string& version);

inline constexpr const char* kPortRefused =
    "The port must be a number from 1 to 65535.\r\n\r\nClick 'Ok' to continue";
// A port outside 1 to 65535 (or not a number) keeps the dialog open with kPortRefused.
ConnectOutcome checkPort(const std::string& port);

// The OK checks of the connect dialog, in order, with their effects on the remembered
// settings.
ConnectOutcome confirmConnect(const ConnectForm& form, ProgramSettings& settings, HostBook& book);

// Creates the file empty with mode 0600 when it does not exist yet.
void ensurePrivateFile(const std::filesystem::path& file);

}  // namespace tv
