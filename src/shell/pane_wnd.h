#pragma once
// The main window: owns the state of the current configuration (loaded, access level, changes
// not yet uploaded, server switches, pending directives), enables and dispatches every command
// of the command table, runs the sessions and opens the editors. Editors are registered from
// outside (setEditors, from the editor table) so that the shell does not depend on them.
#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "session/logon_info.h"
#include "session/pending_directives.h"
#include "session/session_mode.h"
#include "shell/command_table.h"
#include "shell/connect_dialog.h"
#include "shell/editor_context.h"
#include "shell/gui_session.h"
#include "shell/library_choices.h"
#include "shell/server_switches.h"
#include "shell/setting_index.h"
#include "shell/window_placement.h"
#include "store/tvuser_key_store.h"

class QAction;
class QLabel;
class QSplitter;

namespace tv {

class ConfigWnd;
class LogWindow;
struct SessionEnvironment;
class ProgramLibraries;
struct ServerChanges;
class Prompter;
class Settings;
class ToolPane;
struct ToolRequest;

// What the main window works with; all of it outlives the window.
struct ShellContext {
    std::filesystem::path home;        // the application home: settings, host book, TVCFGWRK
    std::filesystem::path programDir;  // where the content filter program is installed
    ProgramLibraries& libraries;
    ProgramSettings& settings;
    HostBook& hosts;
};

class PaneWnd : public QMainWindow, public CommandRunner {
    Q_OBJECT
  public:
    static constexpr const char* kTitle = "TVConfig - Tervane Remote Configuration Client";
    static constexpr const char* kResetQuestion =
        "You may have made changes during this session that have not yet been uploaded to the "
        "remote host.\r\n\r\nResetting now could result in the loss of those changes.\r\n\r\n"
        "Are you sure you want to reset now?";
    // Asked when the program is left with changes not uploaded; the buttons in this order.
    static constexpr const char* kExitQuestion =
        "The changes made during this session have not been uploaded to the remote host.";
    static constexpr const char* kExitUpload = "&Upload now";
    static constexpr const char* kExitDiscard = "&Quit without uploading";
    static constexpr const char* kExitStay = "Cancel";
    // Asked before an Update; the buttons in this order.
    static constexpr const char* kUpdateQuestion = "Upload configuration changes now?";
    static constexpr const char* kUpdateYes = "&Yes";
    static constexpr const char* kUpdateNo = "&No";
    static constexpr const char* kUpdateReview = "&Review changes...";

    explicit PaneWnd(ShellContext context, QWidget* parent = nullptr);
    ~PaneWnd() override;

    // Gives a command its editor; the command is enabled by its rule from then on.
    void setEditor(int command, EditorOpener open);
    // Every row of an editor table.
    void setEditors(std::span<const EditorRow> editors);
    // The editors' sheets, whose settings "Find a setting" (Ctrl+K) searches.
    void setSettingOutlines(std::span<const SheetOutline> sheets);
    // Finds a setting, starting from that text, and opens its editor on it.
    void findSetting(const QString& query = {});
    bool hasAction(int command) const { return actions_.count(command) != 0; }
    // Commands of the table that nothing runs yet (they stay disabled).
    std::vector<int> commandsWithoutAction() const;

    // Message boxes and the connect dialog; tests put scripted ones in.
    void setPrompter(Prompter& prompter);
    Prompter& prompter() { return *prompter_; }
    void setConnectDialog(ConnectDialog& dialog) { dialog_ = &dialog; }
    ConnectWindow& connectWindow() { return *connectWindow_; }

    // The start-up picture, after which the connect dialog opens by itself.
    void showSplash();

    // Runs the command when it is enabled; false when it is not.
    bool runCommand(int command) override;
    bool isCommandEnabled(int command) const override;
    bool isCommandChecked(int command) const;
    QAction* action(int command) const;
    CommandState commandState() const;

    // The configuration state (the session host of the window reads and sets it).
    bool loaded() const { return loaded_; }
    AccessLevel accessLevel() const { return access_; }
    void setAccessLevel(AccessLevel level);
    PendingDirectives& pendingDirectives() { return pending_; }
    bool changesNotUploaded() const { return changes_; }
    void setChangesNotUploaded(bool changed);
    const ServerSwitches& serverSwitches() const { return switches_; }
    void log(const std::string& text);
    // Runs the after-download steps once the current event has been handled.
    void postConfigurationLoaded();

    // After accounts were added: regenerates the Everyone list of the domain, or of every
    // domain that has one with kAllDomains.
    void accountsAdded(const std::string& domain);

    ConfigWnd* session() const { return session_.get(); }
    LogWindow& logWindow() { return *log_; }
    ToolPane& toolPane() { return *tools_; }
    std::filesystem::path workDir() const;

  signals:
    // A session has ended; succeeded as the controller reports it.
    void sessionEnded(tv::SessionMode mode, bool succeeded);
    // The after-download steps are done (the download warning included).
    void configurationReady();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void buildMenus();
    void registerActions();
    void on(int command, std::function<void()> run);
    void refreshCommands();
    void refreshStatus();

    SessionEnvironment sessionEnvironment();
    // Runs a session in place of the last one; `ended` gets it once it has ended, or null when
    // it did not start.
    void runSession(std::unique_ptr<ConfigWnd> session,
                    std::function<void(const ConfigWnd*)> ended);
    void startSession(SessionMode mode, std::function<void(bool)> whenEnded = {});
    void reportFailure(SessionMode mode, const ConfigWnd& session, const std::string& failure);
    // The update, after the server's changes since the download are merged in when the program
    // settings ask for that check.
    void uploadChanges(std::function<void(bool)> whenEnded = {});
    // False when the update is not to go on: conflicts left unsettled, or files not written.
    bool mergeServerChanges(const std::optional<ServerChanges>& changes);
    void reloadUsers();
    void connectToHost();
    void update();
    void reviewChanges();
    // A file of the work directory was put back as downloaded: what holds it reads it again.
    void fileReverted(const std::string& name);
    void showHistory();
    // A snapshot was put back into the work directory: it is loaded as a download is.
    void snapshotRestored();
    bool reset();
    void exitProgram();
    // Whether the window may close now; with changes not uploaded the user chooses to upload
    // them first (the window closes once the update went through), to leave them, or to stay.
    bool mayClose();
    void toggleServer(ServerSwitch which);
    void afterDownload();
    void showDownloadWarning();
    void rebuildToolPane();
    void rebuildStats();
    void runContentFilter();
    void runAntivirusSettings();
    void deleteGateway();
    void deleteList();
    void deleteCatalog();
    void openEditor(const EditorOpener& open);
    void onToolRequest(const ToolRequest& request);
    void arrangePanes(Qt::Orientation orientation, int toolShare, int logShare);

    ShellContext context_;
    mutable TvUserKeyStore keys_;  // yields defaults while the user library is not loaded
    LibraryChoices choices_;
    std::unique_ptr<Prompter> ownPrompter_;
    Prompter* prompter_;
    std::unique_ptr<ConnectWindow> connectWindow_;
    ConnectDialog* dialog_;
    GuiSessionHost host_;
    GuiProgress progress_;
    std::unique_ptr<Settings> settings_;  // over the downloaded configuration
    std::unique_ptr<ConfigWnd> session_;

    bool arranged_ = false;
    bool loaded_ = false;
    std::string loadedFrom_;  // the host of the download
    bool changes_ = false;
    AccessLevel access_ = AccessLevel::None;
    ServerSwitches switches_;
    PendingDirectives pending_;

    std::unique_ptr<SettingIndex> settingIndex_;
    std::map<int, std::function<void()>> actions_;  // what each runnable command does
    std::map<int, QAction*> menuActions_;

    QSplitter* panes_;
    ToolPane* tools_;
    LogWindow* log_;
    QLabel* status_;
    MainWindowPlacement placement_;
};

}  // namespace tv
