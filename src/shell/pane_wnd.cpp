/*
 * Implements the main window, which runs table commands through a map of closures and enables each
 * one by its rule against a snapshot of the window's configuration state. registerActions and
 * later setEditor fill actions_, and buildMenus makes a QAction for every command-table row.
 * refreshCommands re-reads commandState after anything that changes loaded_, access_, switches_ or
 * the program settings. One session at a time lives in session_; its end reaches a callback
 * through a queued connection, which reports failures and emits sessionEnded. A download posts
 * afterDownload, which reads settings, switches, tools and the server log and marks the
 * configuration loaded; editors, deletions and merges mark changes not uploaded and rebuild the
 * tool pane.
 */
#include "shell/pane_wnd.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QEventLoop>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSplitter>
#include <QStatusBar>
#include <QUrl>
#include <fstream>

#include "common/strings.h"
#include "platform/file_names.h"
#include "session/config_file_kind.h"
#include "session/config_wnd.h"
#include "session/program_libraries.h"
#include "session/server_check.h"
#include "session/session_failure.h"
#include "session/work_dir.h"
#include "shell/conflict_dialog.h"
#include "shell/content_filter.h"
#include "shell/everyone_list.h"
#include "shell/group_list.h"
#include "shell/history_dialog.h"
#include "shell/log_pane.h"
#include "shell/qt_prompter.h"
#include "shell/qt_text.h"
#include "shell/review_window.h"
#include "shell/setting_search.h"
#include "shell/sheet_target.h"
#include "shell/splash.h"
#include "shell/startup.h"
#include "shell/tool_pane.h"
#include "shell/warning_dialog.h"
#include "store/file_ids.h"
#include "store/settings.h"
#include "store/write_failure.h"

namespace tv {

namespace {

// Looked up in the work directory after a download, with the name matched ignoring case.
constexpr const char* kServerLog = "Tervane-all.log";
constexpr const char* kMakerSite = "https://www.exampleco.example/";
// Compared ignoring case in deleteCatalog, so any spelling of it is refused.
constexpr const char* kPublicCatalog = "Public";

std::string downloadWarningText(const std::string& host) {
    return "You have downloaded configuration information from " + host +
           ".  Remember, TVConfig does not maintain a constant connection to this host.  If "
           "someone makes changes to this site's configuration using Tervane's primary interface "
           "those changes will be unknown to TVConfig!";
}

}  // namespace

// Members are built in declaration order. prompter_ points into ownPrompter_ and dialog_ into
// connectWindow_. tools_ and log_ are parented to panes_, and placement_ uses *panes_, so each
// comes after what it uses. The cancel handler reaches a session only if one exists at the moment
// of the cancel.
PaneWnd::PaneWnd(ShellContext context, QWidget* parent)
    : QMainWindow(parent),
      context_(std::move(context)),
      keys_(context_.libraries.user()),
      choices_(context_.libraries, keys_),
      ownPrompter_(std::make_unique<QtPrompter>(this)),
      prompter_(ownPrompter_.get()),
      connectWindow_(
          std::make_unique<ConnectWindow>(this, context_.settings, context_.hosts, *prompter_)),
      dialog_(connectWindow_.get()),
      host_(*this),
      progress_(this),
      panes_(new QSplitter(Qt::Horizontal, this)),
      tools_(new ToolPane(panes_)),
      log_(new LogWindow(panes_)),
      status_(new QLabel(this)),
      placement_(*this, *panes_, registryFile(context_.home), kWindowPlacementKey) {
    setObjectName(QStringLiteral("mainWindow"));
    panes_->addWidget(tools_);
    panes_->addWidget(log_);
    panes_->setChildrenCollapsible(false);
    panes_->setStretchFactor(1, 1);  // the log takes what the window gains
    setCentralWidget(panes_);
    statusBar()->addPermanentWidget(status_);
    log_->configure(keys_);
    progress_.setCancelHandler([this] {
        if (session_) session_->cancel();
    });

    registerActions();
    // One QAction is made for every table row whether or not it has an action yet; hasAction
    // decides its enabled state in refreshCommands.
    buildMenus();
    // The tool pane asks the window whether a command may run, so its items follow the same rules
    // as the menus.
    tools_->setRunnable([this](int command) { return isCommandEnabled(command); });
    connect(tools_, &ToolPane::propertiesRequested, this, &PaneWnd::onToolRequest);
    connect(tools_, &ToolPane::selectionChanged, this, &PaneWnd::refreshCommands);
    connect(tools_, &ToolPane::settingSearchRequested, this, &PaneWnd::findSetting);
    // This extra Ctrl+K action belongs to the window itself rather than the command table, and
    // opens the setting search with an empty query.
    auto* find = new QAction(this);
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    addAction(find);
    connect(find, &QAction::triggered, this, [this] { findSetting(); });
    placement_.place({960, 620});
    refreshCommands();
    refreshStatus();
}

PaneWnd::~PaneWnd() {
    // The controller reports to the window's members while it closes.
    session_.reset();
}

// A later registration for the same command replaces the earlier closure in the map, which is how
// setEditor can override an action.
void PaneWnd::on(int command, std::function<void()> run) {
    actions_[command] = std::move(run);
}

void PaneWnd::registerActions() {
    on(cmd::Connect, [this] { connectToHost(); });
    on(cmd::Update, [this] { update(); });
    on(cmd::ReviewChanges, [this] { reviewChanges(); });
    on(cmd::History, [this] { showHistory(); });
    on(cmd::Reset, [this] { reset(); });
    on(cmd::EnableWarnings, [this] {
        context_.settings.setDownloadWarning(true);
        refreshCommands();
    });
    on(cmd::Exit, [this] { exitProgram(); });
    on(cmd::CheckServerChanges, [this] {
        context_.settings.setCheckServerChanges(!context_.settings.checkServerChanges());
        refreshCommands();
    });
    // One action per row of the switch table, each calling toggleServer with its own switch copied
    // into the closure.
    for (const SwitchDef& s : switchTable())
        on(s.command, [this, which = s.which] { toggleServer(which); });
    // Each queue command first reloads the users, when the user library is loaded, and then starts
    // a session in the mode paired with it.
    for (const auto& [command, mode] : {std::pair{cmd::ProcessQueues, SessionMode::ProcessQueues},
                                        std::pair{cmd::ProcessBad, SessionMode::ProcessBad},
                                        std::pair{cmd::ProcessRetry, SessionMode::ProcessRetry}})
        on(command, [this, mode = mode] {
            reloadUsers();
            startSession(mode);
        });
    on(cmd::UpdateAntivirus, [this] { startSession(SessionMode::UpdateAntivirus); });
    on(cmd::ContentFilter, [this] { runContentFilter(); });
    on(cmd::AntivirusSettings, [this] { runAntivirusSettings(); });
    on(cmd::DeleteGateway, [this] { deleteGateway(); });
    on(cmd::DeleteList, [this] { deleteList(); });
    on(cmd::DeleteCatalog, [this] { deleteCatalog(); });
    on(cmd::AboutMaker, [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kMakerSite))); });
    on(cmd::AboutProgram, [this] {
        QMessageBox::about(
            this, QStringLiteral("About Tervane"),
            QStringLiteral("%1\nVersion %2")
                .arg(QString::fromLatin1(kTitle), QString::fromLatin1(kServerVersion)));
    });
    // Cascade and vertical tiling both put the panes side by side, Cascade giving the tools a
    // third of the width; horizontal tiling stacks them in equal halves.
    on(cmd::WindowCascade, [this] { arrangePanes(Qt::Horizontal, 1, 2); });
    on(cmd::WindowTileVertically, [this] { arrangePanes(Qt::Horizontal, 1, 1); });
    on(cmd::WindowTileHorizontally, [this] { arrangePanes(Qt::Vertical, 1, 1); });
}

// menuActions_.at throws std::out_of_range if a menu lists an id that the command table lacks, so
// both tables must agree.
void PaneWnd::buildMenus() {
    for (const CommandDef& def : commandTable()) {
        auto* a = new QAction(toQString(def.label), this);
        a->setStatusTip(toQString(def.hint));
        a->setCheckable(def.checkable);
        if (!def.keys.empty()) {
            // The table's shortcut text is parsed in QKeySequence's portable form; WindowShortcut
            // makes it work anywhere in this window.
            a->setShortcut(QKeySequence(toQString(def.keys), QKeySequence::PortableText));
            a->setShortcutContext(Qt::WindowShortcut);
        }
        // Commands without a menu entry still answer their accelerator.
        if (def.label.empty()) addAction(a);
        // runCommand checks the enable rule again on every trigger, so a command whose state
        // changed since the last refresh does nothing.
        connect(a, &QAction::triggered, this, [this, id = def.id] {
            runCommand(id);
            refreshCommands();  // a check mark changes only with its switch
        });
        menuActions_[def.id] = a;
    }
    for (const MenuDef& menu : menuTable()) {
        QMenu* m = menuBar()->addMenu(toQString(menu.title));
        for (int id : menu.commands) {
            // kSeparator in a menu's list inserts a separator line instead of an action.
            if (id == kSeparator)
                m->addSeparator();
            else
                m->addAction(menuActions_.at(id));
        }
    }
}

// Replaces whatever action the command had; the refresh enables its menu entry at once when its
// rule allows it.
void PaneWnd::setEditor(int command, EditorOpener open) {
    on(command, [this, open = std::move(open)] { openEditor(open); });
    refreshCommands();
}

void PaneWnd::setEditors(std::span<const EditorRow> editors) {
    for (const EditorRow& row : editors) setEditor(row.command, row.open);
}

// Each call builds a fresh index from the given sheets; before the first call findSetting returns
// without doing anything.
void PaneWnd::setSettingOutlines(std::span<const SheetOutline> sheets) {
    settingIndex_ = std::make_unique<SettingIndex>(sheets);
}

// The search dialog gets the current command state. On OK the chosen entry's command goes through
// runCommand, so a command that is disabled at that moment does nothing.
void PaneWnd::findSetting(const QString& query) {
    if (!settingIndex_) return;
    SettingSearch search(this, *settingIndex_, keys_, commandState(), query);
    if (search.exec() != QDialog::Accepted) return;
    const SettingEntry& entry = *search.chosen();
    const OpenAt at({toQString(entry.page), toQString(entry.binding->field.name)});
    runCommand(entry.command);
    refreshCommands();
}

// A command is listed when it has no action, unless its rule carries the Never bit.
std::vector<int> PaneWnd::commandsWithoutAction() const {
    std::vector<int> idle;
    for (const CommandDef& def : commandTable())
        if (!hasAction(def.id) && !(def.rule & rule::Never)) idle.push_back(def.id);
    return idle;
}

// The connect window and the log pane switch to the same prompter; ownPrompter_ stays alive but is
// no longer the one used.
void PaneWnd::setPrompter(Prompter& prompter) {
    prompter_ = &prompter;
    connectWindow_->setPrompter(prompter);
    log_->setPrompter(prompter);
}

// The splash is not owned here, and its callback may run after the window is gone, so the QPointer
// is checked first. Connect is queued, so it runs after the splash callback has returned.
void PaneWnd::showSplash() {
    QPointer<PaneWnd> self(this);
    new Splash([self] {
        if (self)
            QMetaObject::invokeMethod(
                self, [self] { self->runCommand(cmd::Connect); }, Qt::QueuedConnection);
    });
}

std::filesystem::path PaneWnd::workDir() const {
    return context_.home / workdir::kName;
}

QAction* PaneWnd::action(int command) const {
    const auto found = menuActions_.find(command);
    return found == menuActions_.end() ? nullptr : found->second;
}

// Built anew on every call. The three installed-server flags are read only once a configuration is
// loaded and otherwise keep CommandState's defaults.
CommandState PaneWnd::commandState() const {
    CommandState s;
    s.loaded = loaded_;
    s.access = access_;
    // Checked on each call, so installing the content filter while the program runs shows at the
    // next refresh.
    s.cfilterExists = contentFilterInstalled(context_.programDir);
    s.downloadWarningOn = context_.settings.downloadWarning();
    s.selectedKind = tools_->selectedKind();
    if (loaded_) {
        s.ldapInstalled = serverInstalled(keys_, switchDef(ServerSwitch::Ldap).installed);
        s.avInstalled = serverInstalled(keys_, switchDef(ServerSwitch::AntiVirus).installed);
        s.helmwebInstalled = serverInstalled(keys_, switchDef(ServerSwitch::Helmweb).installed);
    }
    return s;
}

bool PaneWnd::isCommandEnabled(int command) const {
    return hasAction(command) && tv::isEnabled(command, commandState());
}

// Only Check server changes and the switch commands can show a check; a switch shows one only
// while loaded and when its flag in switches_ is on.
bool PaneWnd::isCommandChecked(int command) const {
    if (command == cmd::CheckServerChanges) return context_.settings.checkServerChanges();
    const auto which = switchOfCommand(command);
    return loaded_ && which && switches_[*which];
}

// actions_.at cannot throw here, because isCommandEnabled already required hasAction.
bool PaneWnd::runCommand(int command) {
    if (!isCommandEnabled(command)) return false;
    actions_.at(command)();
    return true;
}

// The state is computed once and applied to every menu action; a command without an action stays
// disabled whatever its rule says.
void PaneWnd::refreshCommands() {
    const CommandState state = commandState();
    for (const auto& [id, a] : menuActions_) {
        a->setEnabled(hasAction(id) && tv::isEnabled(id, state));
        if (a->isCheckable()) a->setChecked(isCommandChecked(id));
    }
}

void PaneWnd::refreshStatus() {
    // "[*]" shows where the mark of changes not uploaded goes.
    const QString title = QString::fromLatin1(kTitle);
    // Loaded from a host named mail1, the title reads "mail1[*] - " followed by the program title;
    // otherwise it is the title with the mark after it.
    setWindowTitle(loaded_ && !loadedFrom_.empty()
                       ? toQString(loadedFrom_) + QStringLiteral("[*] - ") + title
                       : title + QStringLiteral("[*]"));
    setWindowModified(changes_);
    if (!loaded_) {
        status_->setText(QStringLiteral("No configuration loaded"));
        return;
    }
    // Gives, for example, "mail1 - " plus the access level's name, with " - changes not uploaded"
    // added while changes_ is set.
    QString text = QStringLiteral("%1 - %2").arg(toQString(loadedFrom_),
                                                 QString::fromLatin1(accessLevelName(access_)));
    if (changes_) text += QStringLiteral(" - changes not uploaded");
    status_->setText(text);
}

void PaneWnd::setAccessLevel(AccessLevel level) {
    access_ = level;
    refreshCommands();
    refreshStatus();
}

void PaneWnd::setChangesNotUploaded(bool changed) {
    changes_ = changed;
    refreshStatus();
}

// The local time goes through toCp1252 before it is joined to the text, so each entry is one
// narrow string with the timestamp in front.
void PaneWnd::log(const std::string& text) {
    const QString now =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    log_->addEntry(toCp1252(now) + ": " + text);
}

void PaneWnd::postConfigurationLoaded() {
    // Qt drops a queued call whose receiver has been destroyed, so afterDownload never runs on a
    // window that is gone.
    QMetaObject::invokeMethod(this, &PaneWnd::afterDownload, Qt::QueuedConnection);
}

// --- Sessions -------------------------------------------------------------------------------

SessionEnvironment PaneWnd::sessionEnvironment() {
    // The timeout and history limits are read at each call, so a session keeps the values in force
    // when it started.
    return {host_,
            progress_,
            *dialog_,
            *prompter_,
            context_.libraries,
            context_.home,
            workDir(),
            context_.settings.sessionTimeoutSeconds(),
            context_.settings.historyLimits()};
}

// The ended connection uses the session itself as its context, so if the session is destroyed
// first, the queued call is dropped and the captured pointer is never used. If start() returns
// false, ended is called at once with null.
void PaneWnd::runSession(std::unique_ptr<ConfigWnd> session,
                         std::function<void(const ConfigWnd*)> ended) {
    session_.reset();
    session_ = std::move(session);
    ConfigWnd* started = session_.get();
    // Queued: the controller is still inside its own handler when it reports the end.
    connect(
        started, &ConfigWnd::ended, started, [started, ended] { ended(started); },
        Qt::QueuedConnection);
    if (!started->start()) ended(nullptr);
}

// ok needs a session that started and succeeded. A failure is reported only for a session that
// started, while whenEnded and sessionEnded also get false when the start failed.
void PaneWnd::startSession(SessionMode mode, std::function<void(bool)> whenEnded) {
    runSession(std::make_unique<ConfigWnd>(sessionEnvironment(), mode),
               [this, mode, whenEnded](const ConfigWnd* ended) {
                   const bool ok = ended && ended->succeeded();
                   if (ended && !ok) reportFailure(mode, *ended, ended->failure());
                   if (whenEnded) whenEnded(ok);
                   emit sessionEnded(mode, ok);
               });
}

void PaneWnd::reportFailure(SessionMode mode, const ConfigWnd& session,
                            const std::string& failure) {
    // A cancel needs no message, and some failures have had their own already.
    if (!session.cancelled() && !session.failureShown())
        prompter_->fail(failedSessionText(mode, session.host(), failure));
}

// With the check off this is a plain Update session. Otherwise a first session fetches the
// server's copy, which is compared with the work directory and discarded; the Update session is
// posted only after the merge allows it.
void PaneWnd::uploadChanges(std::function<void(bool)> whenEnded) {
    if (!context_.settings.checkServerChanges())
        return startSession(SessionMode::Update, std::move(whenEnded));
    log(kFetchingServerCopy);
    // The copy goes into its own directory under home, leaving the work directory untouched for
    // the comparison.
    runSession(ConfigWnd::serverCopy(sessionEnvironment(), serverCopyDirectory(context_.home)),
               [this, whenEnded](const ConfigWnd* copy) {
                   const bool fetched = copy && copy->succeeded();
                   const auto changes =
                       fetched ? compareWithServerCopy(context_.home, workDir()) : std::nullopt;
                   // The copy is discarded on every path, fetched or not, before anything can stop
                   // the update.
                   discardServerCopy(context_.home);
                   if (copy && !fetched)
                       reportFailure(
                           SessionMode::Update, *copy,
                           "the server's configuration could not be fetched to check it for "
                           "changes (" +
                               copy->failure() + ")");
                   // Every stop before the update (copy not fetched, conflicts unsettled, merge
                   // not written) gives whenEnded(false) and an Update sessionEnded with false,
                   // just as a failed update would.
                   if (!fetched || !mergeServerChanges(changes)) {
                       if (whenEnded) whenEnded(false);
                       emit sessionEnded(SessionMode::Update, false);
                       return;
                   }
                   // Posted: this runs inside the ended signal of the session it would replace.
                   QMetaObject::invokeMethod(
                       this, [this, whenEnded] { startSession(SessionMode::Update, whenEnded); },
                       Qt::QueuedConnection);
               });
}

// Only reached with a fetched copy. When the user settles conflicts, the choices are passed on;
// with no conflicts the choices stay empty.
bool PaneWnd::mergeServerChanges(const std::optional<ServerChanges>& changes) {
    log(serverCheckSummary(changes));
    // A comparison that yields nothing, or a server that changed nothing, lets the update go on
    // with nothing merged.
    if (!changes || !changes->serverChanged()) return true;
    std::vector<merge::Side> choices;
    if (changes->conflictCount() > 0) {
        ConflictDialog dialog(*changes, this);
        if (dialog.exec() != QDialog::Accepted) {
            log("Update cancelled: the conflicts with the server's changes were not settled.");
            return false;
        }
        choices = dialog.choices();
    }
    // An empty error string means the merge was written.
    if (const std::string error = applyServerChanges(*changes, choices, workDir());
        !error.empty()) {
        prompter_->fail(error);
        return false;
    }
    // What the window and the user library hold of the files the merge may have changed.
    reloadUsers();
    switches_ = readServerSwitches(keys_);
    rebuildToolPane();
    log(kMergedServerChanges);
    return true;
}

// Does nothing while the user library is not loaded.
void PaneWnd::reloadUsers() {
    if (context_.libraries.user().isLoaded()) context_.libraries.user().api().TV_ReloadUsers();
}

void PaneWnd::connectToHost() {
    startSession(SessionMode::Gather);
}

// The choice indexes follow the button order: 0 uploads, 2 reviews and asks again, and 1 or a
// dismissed question ends it.
void PaneWnd::update() {
    for (;;) {
        switch (prompter_->choose(kUpdateQuestion, {kUpdateYes, kUpdateNo, kUpdateReview})) {
            case 0:
                uploadChanges();
                return;
            case 2:
                reviewChanges();
                break;  // and the question again
            default:
                return;
        }
    }
}

// Reverting a file in the review calls fileReverted while the dialog is still open, so the tool
// pane is current when it closes.
void PaneWnd::reviewChanges() {
    ReviewWindow review(this, context_.home, workDir(), *prompter_,
                        [this](const std::string& name) { fileReverted(name); });
    review.exec();
}

void PaneWnd::showHistory() {
    HistoryDialog history(this, context_.home, workDir(), *prompter_,
                          [this] { snapshotRestored(); });
    history.exec();
}

// A failure to write the normalised settings is reported, but the rest still runs. Pending account
// directives are dropped and the users reloaded, and the restored state counts as changes not
// uploaded.
void PaneWnd::snapshotRestored() {
    if (!Settings(keys_).normalizeAfterDownload())
        prompter_->fail(writeFailedText(keys_.path(fileid::kMain)));
    pending_.dropAccountDirectives();
    reloadUsers();
    setChangesNotUploaded(true);
    rebuildToolPane();
}

void PaneWnd::fileReverted(const std::string& name) {
    // The server would otherwise still add, change or delete the accounts put back.
    if (equalsNoCase(name, kAccountDatabaseName)) {
        pending_.dropAccountDirectives();
        reloadUsers();
    }
    setChangesNotUploaded(true);
    rebuildToolPane();
}

// Returns false only when there are changes and the user declines. Otherwise the configuration is
// released, and the libraries are reloaded as at start-up, where a failed load is only reported.
// All configuration state is then cleared.
bool PaneWnd::reset() {
    if (changes_ && !prompter_->ask(kResetQuestion)) return false;
    setChangesNotUploaded(false);
    tools_->clear();
    // The Settings over the downloaded configuration is dropped before that configuration is
    // released.
    settings_.reset();
    SessionEnvironment env = sessionEnvironment();
    releaseConfiguration(env);
    // Back to the libraries of start-up: the editors that need no download read and write the
    // work directory through them.
    if (int err = context_.libraries.user().load(); err != 0)
        prompter_->inform(tvUserLoadFailureText(err));
    if (context_.libraries.list().load() != 0) prompter_->inform(tvListLoadFailureText());
    // loaded_ and switches_ are cleared before setAccessLevel, whose refresh then shows the
    // unloaded state.
    loaded_ = false;
    switches_ = {};
    setAccessLevel(AccessLevel::None);
    refreshStatus();
    return true;
}

void PaneWnd::exitProgram() {
    close();
}

// Choice 0 refuses this close and starts the upload, whose callback calls close() again only on
// success. Choice 1 allows the close; Cancel or a dismissed question keeps the window open.
bool PaneWnd::mayClose() {
    if (!changes_) return true;
    // A known host is added in parentheses, for example " (mail1)"; with none the question stands
    // alone.
    const std::string host = loadedFrom_.empty() ? std::string() : " (" + loadedFrom_ + ")";
    switch (prompter_->choose(kExitQuestion + host, {kExitUpload, kExitDiscard, kExitStay})) {
        case 0:
            uploadChanges([this](bool uploaded) {
                if (uploaded) close();
            });
            return false;
        case 1:
            return true;
        default:
            return false;
    }
}

void PaneWnd::closeEvent(QCloseEvent* event) {
    if (!mayClose()) {
        event->ignore();
        return;
    }
    changes_ = false;  // asked once: nothing asks again on the way out
    event->accept();
}

void PaneWnd::toggleServer(ServerSwitch which) {
    // A server that is not installed has its command disabled, so it never gets here.
    reloadUsers();
    // The local flag and the stored setting change only when the session succeeded; the menu check
    // is refreshed either way.
    startSession(switchDef(which).mode, [this, which](bool ok) {
        if (ok) {
            const SwitchDef& s = switchDef(which);
            // Flips the flag, so a switch that was on is logged as "switched off" and stored as
            // false.
            switches_[which] = !switches_[which];
            log(std::string(s.name) + " switched " + (switches_[which] ? "on" : "off") + " on " +
                session_->host());
            // The local copy follows the host, so that the next full update does not turn the
            // server back.
            if (!Settings(keys_).setBool(s.setting, switches_[which]))
                prompter_->fail(writeFailedText(keys_.path(settingDef(s.setting).fileId)));
            rebuildStats();
        }
        refreshCommands();
    });
}

// --- After a download -----------------------------------------------------------------------

void PaneWnd::afterDownload() {
    // Without the user library nothing is read and loaded_ stays false.
    if (!context_.libraries.user().isLoaded()) return;
    // Settings, switches and users are read before rebuildToolPane, whose stats use the key store
    // and switches_.
    settings_ = std::make_unique<Settings>(keys_);
    switches_ = readServerSwitches(keys_);
    reloadUsers();
    log_->configure(keys_);
    rebuildToolPane();

    // Each line is added without a trailing carriage return, so CRLF files give the same entries
    // as LF ones; a missing file adds nothing.
    if (std::ifstream serverLog(findNoCase(workDir(), kServerLog), std::ios::binary); serverLog) {
        std::string line;
        while (std::getline(serverLog, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            log_->addEntry(line);
        }
    }
    const auto stored = session_file::read(workDir());
    // Without a stored session file the title and status show no host.
    loadedFrom_ = stored ? stored->host : std::string();
    loaded_ = true;
    setChangesNotUploaded(false);
    refreshCommands();
    refreshStatus();
    showDownloadWarning();
    emit configurationReady();
}

void PaneWnd::showDownloadWarning() {
    // The setting changes only on OK: ticking "don't show again" turns it off, and leaving it
    // unticked keeps it on.
    if (!context_.settings.downloadWarning()) return;
    WarningDialog warning(this, downloadWarningText(loadedFrom_));
    if (warning.exec() == QDialog::Accepted)
        context_.settings.setDownloadWarning(!warning.dontShowAgain());
    refreshCommands();
}

void PaneWnd::rebuildToolPane() {
    // The tool contents depend on the access level and the work directory, so the tree is read
    // again each time; the enable states are then refreshed for the new selection.
    tools_->setTools(toolsTree(readToolsContent(keys_, workDir(), access_)));
    rebuildStats();
    refreshCommands();
}

void PaneWnd::rebuildStats() {
    const auto& api = context_.libraries.user().api();
    // The account count is zero while the user library is not loaded.
    const int accounts = context_.libraries.user().isLoaded() ? api.TV_UserCount() : 0;
    tools_->setStats(statsTree(keys_, switches_, workDir(), accounts));
}

void PaneWnd::onToolRequest(const ToolRequest& request) {
    // A RAS dial-up request is dropped unless the settings say RAS is installed.
    if (request.command == cmd::RasDialup &&
        !Settings(keys_).getBool(Setting::RASProfilesRASInstalled))
        return;
    if (request.text == kAccountsItem) {
        // The starting domain is the parent item's text up to its first space, or the configured
        // domain name for a top-level item; for example, parent "sales (12)" gives "sales".
        std::string domain = request.parentText.empty()
                                 ? Settings(keys_).get(Setting::DomainDomainName)
                                 : cutAtFirst(request.parentText, ' ');
        // Only the account manager's starting domain: not worth a message when it cannot be kept.
        (void)Settings(keys_).set(Setting::AccountManagerDomain, domain);
    }
    runCommand(request.command);
}

// --- Programs, deletions, editors -----------------------------------------------------------

void PaneWnd::runContentFilter() {
    // argv[0] names the program and the remaining entries become its arguments; the window handle
    // is passed as a number.
    const auto argv = contentFilterCommand(context_.programDir, keys_.path(fileid::kContentFilter),
                                           static_cast<unsigned long long>(winId()));
    QStringList arguments;
    for (std::size_t i = 1; i < argv.size(); ++i) arguments << QString::fromStdString(argv[i]);
    QProcess program;
    program.start(QString::fromStdString(argv.front()), arguments);
    // If the program cannot start, the user is told and nothing else changes.
    if (!program.waitForStarted()) {
        prompter_->inform(kExternalProgramFailed);
        return;
    }
    // The window waits for the program, as the program edits the work directory meanwhile.
    setEnabled(false);
    // The local loop keeps the window painting while its input is disabled. The state check avoids
    // waiting forever when the program ended before the connection was made.
    QEventLoop wait;
    connect(&program, &QProcess::finished, &wait, &QEventLoop::quit);
    if (program.state() != QProcess::NotRunning) wait.exec();
    setEnabled(true);
    if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
        setChangesNotUploaded(true);
}

void PaneWnd::runAntivirusSettings() {
    NtUtilLibrary& process = context_.libraries.process();
    const auto argv = antivirusCommand(context_.programDir, keys_.path(fileid::kContentFilter),
                                       static_cast<unsigned long long>(winId()));
    // The pointers refer into argv, which must outlive the RunProcess call; the array ends with a
    // null pointer.
    std::vector<const char*> pointers;
    for (const std::string& a : argv) pointers.push_back(a.c_str());
    pointers.push_back(nullptr);
    const NTUtilCommand command{antivirusLogon(keys_), pointers.data()};
    // A library that is not loaded and a zero result from RunProcess are reported the same way.
    if (!process.isLoaded() || process.api().RunProcess(&command) == 0)
        prompter_->inform(kExternalProgramFailed);
}

void PaneWnd::deleteGateway() {
    const std::string name = tools_->selectedText();
    if (!prompter_->ask(name + "\r\n\r\nDelete this gateway?")) return;
    // The gateway is the section of that name in the gateways file; only a successful delete marks
    // changes and rebuilds the tools.
    if (!keys_.deleteSection(name, fileid::kGateways)) {
        prompter_->fail(writeFailedText(keys_.path(fileid::kGateways)));
        return;
    }
    setChangesNotUploaded(true);
    rebuildToolPane();
}

void PaneWnd::deleteList() {
    const std::string name = tools_->selectedText();
    if (isSystemList(name)) {
        prompter_->inform("You can't delete this group.\r\n\r\nClick 'Ok' to continue");
        return;
    }
    if (!prompter_->ask(name + "\r\n\r\nDelete this mailing list?")) return;
    // The tool pane is rebuilt even when the delete fails, so it shows what the work directory
    // holds, but changes are marked only on success.
    if (!deleteGroupFile(workDir(), name)) {
        prompter_->fail("The mailing list " + name + " could not be deleted.");
        rebuildToolPane();
        return;
    }
    setChangesNotUploaded(true);
    rebuildToolPane();
}

void PaneWnd::deleteCatalog() {
    const std::string name = tools_->selectedText();
    // Compared ignoring case, so "public" or "PUBLIC" is refused too.
    if (equalsNoCase(name, kPublicCatalog)) {
        prompter_->inform(
            "You can't delete the PUBLIC catalog.  You can empty it of files but you can't "
            "delete it.");
        return;
    }
    if (!prompter_->ask(name + "\r\n\r\nDelete this catalog?")) return;
    std::error_code ec;
    // The catalog file is the name plus ".CAT", found ignoring case; remove returns false both
    // when the file is missing and on an error, and both are reported.
    if (!std::filesystem::remove(findNoCase(workDir(), name + ".CAT"), ec)) {
        prompter_->fail("The catalog " + name + " could not be deleted.");
        rebuildToolPane();
        return;
    }
    setChangesNotUploaded(true);
    rebuildToolPane();
}

void PaneWnd::openEditor(const EditorOpener& open) {
    EditorContext context{this,
                          keys_,
                          *prompter_,
                          workDir(),
                          context_.libraries,
                          pending_,
                          choices_,
                          tools_->selectedText(),
                          [this](const std::string& domain) { accountsAdded(domain); },
                          this};
    // A false return means the editor saved nothing, so no state changes. The tool pane is rebuilt
    // only while a configuration is loaded, because editors can also run on the work directory
    // without a download.
    if (!open(context)) return;
    setChangesNotUploaded(true);
    log_->configure(keys_);  // the log pane follows its settings as an editor left them
    if (loaded_) rebuildToolPane();
}

void PaneWnd::accountsAdded(const std::string& domain) {
    if (!context_.libraries.user().isLoaded()) return;
    // A regeneration error is only logged; the tool pane is rebuilt either way.
    const std::string error =
        regenerateEveryoneLists(context_.libraries.user().api(), workDir(), domain);
    if (!error.empty()) log(error);
    rebuildToolPane();
}

void PaneWnd::arrangePanes(Qt::Orientation orientation, int toolShare, int logShare) {
    panes_->setOrientation(orientation);
    const int extent = orientation == Qt::Horizontal ? panes_->width() : panes_->height();
    // With width 900 and shares 1 and 2, the tools get 300 and the log 600; integer division sends
    // any remainder to the log, so 901 gives 300 and 601.
    const int tool = extent * toolShare / (toolShare + logShare);
    panes_->setSizes({tool, extent - tool});
}

void PaneWnd::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The panes are shared out once the window has its size.
    if (!arranged_) {
        arranged_ = true;
        // Stored pane sizes win; without them the panes sit side by side with a third of the width
        // for the tools.
        if (!placement_.restorePanes()) arrangePanes(Qt::Horizontal, 1, 2);
    }
}

void PaneWnd::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    // Closed, not minimised. Only where the window opens next time: not worth a message.
    if (!event->spontaneous()) (void)placement_.save();
}

}  // namespace tv
