/*
 * Builds the "Secondary Domains" page. `DomainListWindow` is an entry table whose Add, Replace and
 * Remove buttons validate through `checkDomainEntry`, then run `DomainCascade` steps that change
 * files immediately; the row is changed only when the step succeeds. `DomainListEditor` holds that
 * list and the GroupWare check box. It loads both in `setup` and, on save, writes the check box
 * only if it changed and the rows only if they differ from what was loaded. A successful cascade
 * emits `changedFiles`, which the editor turns into `storedAtOnce`, so `openDomainListEditor`
 * reports a change even when the dialog is cancelled.
 */
#include "editors/domains/domain_list_editor.h"

#include "common/strings.h"
#include "editors/domains/domain_cascade.h"
#include "shell/page_dialog.h"
#include "shell/progress_window.h"
#include "store/settings.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace tv {

namespace {

constexpr std::string_view kLoading = "Tervane is updating domain information, please wait.";
constexpr std::string_view kYes = "Yes";
constexpr std::string_view kNo = "No";
const QString kDays = QStringLiteral("days (0 = never)");

// Flipped by every header click of the list, for as long as the program runs.
bool sortAscending = false;

// The progress window of one long step, gone when the step ends.
class StepProgress {
  public:
    // The window appears on construction and is dismissed by the destructor, so putting the object
    // in a block limits the window to one step.
    explicit StepProgress(QWidget* parent, std::string_view text = {}) : window_(parent) {
        window_.setText(text);
        window_.show();
    }
    ~StepProgress() { window_.dismiss(); }
    StepProgress(const StepProgress&) = delete;
    StepProgress& operator=(const StepProgress&) = delete;

    // The returned callback captures `this`, so it is valid only while this object lives; callers
    // use it inside the same block.
    DomainCascade::Progress sink() {
        return [this](std::string_view text) { window_.setText(text); };
    }

  private:
    ProgressWindow window_;
};

EntryTableConfig domainTableConfig() {
    EntryTableConfig config;
    config.columns = {
        {QStringLiteral("Domain name"), 120}, {QStringLiteral("IP"), 85},
        {QStringLiteral("Bind"), 40},         {QStringLiteral("Inactive limit"), 70},
        {QStringLiteral("Message age"), 80},  {QStringLiteral("Deleted IMAP age"), 80},
        {QStringLiteral("Recurse IMAP"), 52}};
    config.fields = {
        {QStringLiteral("DomainName"), QStringLiteral("Domain name"), false, false, 45},
        {QStringLiteral("IPAddress"), QStringLiteral("IP address"), false, false, 19},
        {QStringLiteral("Bind"), QStringLiteral("Bind sockets to this IP only"), true},
        {QStringLiteral("MaxInactive"),
         QStringLiteral("Delete accounts within this domain if inactive for"), false, false, 3,
         true, kDays},
        {QStringLiteral("MaxMessageAge"),
         QStringLiteral("Delete messages kept by users within this domain if older than"), false,
         false, 3, true, kDays},
        {QStringLiteral("MaxDeletedIMAPMessageAge"),
         QStringLiteral("Delete deleted IMAP messages in this domain older than"), false, false, 3,
         true, kDays},
        {QStringLiteral("RecurseIMAP"),
         QStringLiteral("Delete old messages from IMAP folders as well"), true},
    };
    // The flag cells are normalised for the fields, so a stored "y" shows as "Yes".
    config.toFields = [](const TableRow& row) {
        TableRow fields = row;
        for (const DomainColumn flag : {kDomainBind, kDomainRecurseImap})
            fields[flag] = std::string(startsWithNoCase(row[flag], "Y") ? kYes : kNo);
        return fields;
    };
    // The count is zero-padded to three digits: 7 rows give "Secondary domain list (007)".
    config.title = [](std::size_t rows) {
        return QStringLiteral("Secondary domain list (%1)")
            .arg(static_cast<qulonglong>(rows), 3, 10, QLatin1Char('0'));
    };
    // Points at the file-scope flag, so the sort direction carries over between windows and
    // between openings of the dialog.
    config.sortAscending = &sortAscending;
    return config;
}

}  // namespace

std::string domainRemovalQuestion(std::string_view domain) {
    return std::string(domain) +
           "\r\n\r\nRemove this domain?\r\n\r\nAll accounts and mailing lists using this domain "
           "will be deleted.\r\n\r\nAre you sure about this?";
}

// The buttons are added here because they call this window's own methods; each method changes the
// rows only after its checks, and any cascade, succeed.
DomainListWindow::DomainListWindow(EditorContext& context, QWidget* parent)
    : EntryTableBox(
          [this] {
              EntryTableConfig config = domainTableConfig();
              using Action = EntryTableButton::Action;
              config.buttons = {
                  {QStringLiteral("&Add"), Action::Custom, {}, [this](EntryTableBox&) { add(); }},
                  {QStringLiteral("Re&place"),
                   Action::Custom,
                   {},
                   [this](EntryTableBox&) { replace(); }},
                  {QStringLiteral("&Remove"),
                   Action::Custom,
                   {},
                   [this](EntryTableBox&) { remove(); }},
              };
              return config;
          }(),
          context.prompter, QStringLiteral("DomainList"), parent),
      context_(context) {}

// The name is lower-cased only after validation has passed; the duplicate checks ignore case
// anyway.
std::optional<TableRow> DomainListWindow::checked(std::optional<std::size_t> replaced) {
    std::optional<TableRow> entry =
        checkDomainEntry(fields(), {context_.store, rows(), replaced}, context_.prompter);
    if (entry) (*entry)[kDomainName] = toLower((*entry)[kDomainName]);
    return entry;
}

// The cascade is given the primary domain name. On failure nothing is appended; on success the
// fields are cleared and focus returns to the name, ready for the next entry.
void DomainListWindow::add() {
    std::optional<TableRow> entry = checked(std::nullopt);
    if (!entry) return;
    const std::string primary = Settings(context_.store).get(Setting::DomainDomainName);
    if (const std::string error = DomainCascade(context_).add((*entry)[kDomainName], primary);
        !error.empty()) {
        context_.prompter.fail(error);
        return;
    }
    emit changedFiles();
    appendRow(std::move(*entry));
    showFields(TableRow(kDomainColumns));
    focusField(kDomainName);
}

// The old name is copied before `replaceRow` overwrites the row. A change of case only, such as
// "Example.com" to "example.com", runs no cascade. The row is still replaced so that the IP and
// flags change; those are written on OK by `save`.
void DomainListWindow::replace() {
    const std::optional<std::size_t> row = selected();
    if (!row) return;
    std::optional<TableRow> entry = checked(row);
    if (!entry) return;
    const std::string from = rows()[*row][kDomainName];
    const std::string& to = (*entry)[kDomainName];
    if (!equalsNoCase(from, to)) {
        if (!context_.prompter.ask(std::string(kRenameQuestion))) return;
        std::string error;
        {
            // Kept in its own block so the progress window closes before any failure message
            // appears.
            StepProgress progress(window());
            error = DomainCascade(context_, progress.sink()).rename(from, to);
        }
        if (!error.empty()) {
            context_.prompter.fail(error);
            return;
        }
        emit changedFiles();
    }
    replaceRow(*row, std::move(*entry));
}

// The GroupWare question is asked only when the cascade reports a folder that exists as a
// directory. The `error_code` overload of `is_directory` returns false instead of throwing when
// the check fails. The row is removed only after the cascade succeeds.
void DomainListWindow::remove() {
    const std::optional<std::size_t> row = selected();
    if (!row) return;
    const std::string domain = rows()[*row][kDomainName];
    if (!context_.prompter.ask(domainRemovalQuestion(domain))) return;
    const std::filesystem::path folder = DomainCascade(context_).groupWareFolder(domain);
    std::error_code ec;
    const bool groupWare = !folder.empty() && std::filesystem::is_directory(folder, ec) &&
                           context_.prompter.ask(std::string(kGroupWareQuestion));
    std::string error;
    {
        StepProgress progress(window());
        error = DomainCascade(context_, progress.sink()).remove(domain, groupWare);
    }
    if (!error.empty()) {
        context_.prompter.fail(error);
        return;
    }
    emit changedFiles();
    removeRow(*row);
}

DomainListEditor::DomainListEditor(EditorContext& context)
    : SheetPage(QStringLiteral("Secondary Domains"), context.prompter), context_(context) {}

void DomainListEditor::setup() {
    list_ = new DomainListWindow(context_, this);
    createFolders_ = new QCheckBox(
        QStringLiteral("Create calendar, contact, journal, task, and notes folders when adding "
                       "domains"),
        this);
    createFolders_->setObjectName(QStringLiteral("CreateFolders"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addWidget(createFolders_);
    // Connected before loading, so every cascade run from the list reaches the dialog.
    connect(list_, &DomainListWindow::changedFiles, this, &SheetPage::storedAtOnce);

    StepProgress progress(this, kLoading);
    loadedCreateFolders_ = Settings(context_.store).getBool(Setting::GroupWareCreateFolders);
    createFolders_->setChecked(loadedCreateFolders_);
    // Kept so that `save` can tell which rows changed.
    loaded_ = readDomainRows(context_.store);
    list_->setRows(loaded_);
    list_->sortBy(kDomainName);
}

// Returns an empty string on success, or a message naming the file that could not be written.
std::string DomainListEditor::save() {
    Settings settings(context_.store);
    if (createFolders_->isChecked() != loadedCreateFolders_ &&
        !settings.setBool(Setting::GroupWareCreateFolders, createFolders_->isChecked()))
        return "Could not write " +
               context_.store.path(settingDef(Setting::GroupWareCreateFolders).fileId);
    // Only rows that differ from what was read: an unchanged list leaves the file as it was.
    std::vector<TableRow> changed;
    // A row counts as unchanged when it equals any loaded row. Removed rows are not written here,
    // because their cascade has already handled them.
    for (const TableRow& row : list_->rows()) {
        if (std::find(loaded_.begin(), loaded_.end(), row) == loaded_.end()) changed.push_back(row);
    }
    if (changed.empty()) return {};
    StepProgress progress(this, kLoading);
    return writeDomainRows(context_.store, changed);
}

// Records any `storedAtOnce` from the page, so files already changed by a cascade are reported
// even if the dialog does not return true.
bool openDomainListEditor(EditorContext& context) {
    auto page = std::make_unique<DomainListEditor>(context);
    bool changedFiles = false;
    QObject::connect(page.get(), &SheetPage::storedAtOnce,
                     [&changedFiles] { changedFiles = true; });
    PageDialog dialog(context.parent, std::move(page));
    return dialog.execute() || changedFiles;
}

}  // namespace tv
