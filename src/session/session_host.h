#pragma once
// What a session controller needs from its owner (the main window, or the command line):
// the configuration state it reads and sets, a progress display, the connect dialog, and the
// run-time libraries it loads and releases.
#include <string>
#include <vector>

#include "session/logon_info.h"
#include "session/pending_directives.h"
#include "session/session_mode.h"

namespace tv {

class KeyStore;

class SessionHost {
  public:
    virtual ~SessionHost() = default;
    virtual AccessLevel accessLevel() const = 0;
    virtual void setAccessLevel(AccessLevel level) = 0;
    virtual PendingDirectives& pendingDirectives() = 0;
    virtual void setChangesNotUploaded(bool changed) = 0;
    // One entry of the session log.
    virtual void log(const std::string& text) = 0;
    // The packet is unpacked and the libraries serve it; listNames are the mailing lists.
    virtual void configurationLoaded(const std::vector<std::string>& listNames) = 0;
};

class ProgressSink {
  public:
    virtual ~ProgressSink() = default;
    virtual void open() = 0;
    virtual void setText(const std::string& text) = 0;
    virtual void setPercent(int percent) = 0;
    virtual void close() = 0;
};

class ConnectDialog {
  public:
    virtual ~ConnectDialog() = default;
    // Runs the dialog; on OK fills host, logon, password, port and version and returns true.
    virtual bool run(SessionInfo& session) = 0;
    // The server refused the password of the last run at logon: it is not to be offered again.
    virtual void passwordRefused() {}
};

// The user database, list and process libraries as the session uses them. Each load returns
// 0 or the loader's error number.
class SessionLibraries {
  public:
    virtual ~SessionLibraries() = default;
    virtual void unloadAll() = 0;
    virtual int checkUserLibrary() = 0;    // loads and releases TVUser.so
    virtual int loadProcessLibrary() = 0;  // NTUtil.so
    // TVUser<type>.so, type being [Advanced] UserDllType of the work directory's Tervane.ini.
    virtual int loadConfiguredUserLibrary() = 0;
    virtual int loadListLibrary() = 0;  // TVList.so
    // Tells the user library it serves the configuration client and rereads its accounts.
    virtual void startServing() = 0;
    // Lines of the account database its last reading could not take as accounts (the library
    // keeps them as they are); 0 while it is not loaded.
    virtual int unreadAccountLines() = 0;
    // Settings by file id through the loaded user library; null while it is not loaded.
    virtual KeyStore* keyStore() = 0;
};

}  // namespace tv
