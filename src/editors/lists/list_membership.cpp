/*
 * Provides the Members page of the list editor and the table model that shows its roster. The page
 * reads AutoPrune and DefaultMode from the source, builds a MemberRoster from the list address and
 * its members, and lays out the view and controls over it. Each action changes the roster directly
 * and then resets the model, because the model holds only a reference and keeps no rows of its
 * own. Changed members are not written by save; the editor's finish step takes them through
 * changedMembers. save writes only the two list properties and commits the source.
 */
#include "editors/lists/list_membership.h"

#include "common/atomic_file.h"
#include "common/strings.h"
#include "platform/profile.h"
#include "shell/browse_for_directory.h"
#include "shell/progress_window.h"
#include "shell/qt_text.h"
#include "store/value_source.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <fstream>

namespace tv {

namespace {

// The order matches the radio button ids 0 to 3 and kModeLabels, and chosenMode and setChosenMode
// index by that id.
constexpr MemberMode kModes[] = {MemberMode::Normal, MemberMode::Digest, MemberMode::ReadOnly,
                                 MemberMode::PostOnly};

// The default mode text a mode is stored as by "Default".
std::string defaultModeText(MemberMode mode) {
    return toLower(modeText(mode));
}

// A drop-down that fills its entries when first opened: a site may have a great many accounts.
class AccountEntriesBox : public QComboBox {
  public:
    // The box is editable so any address can be typed. NoInsert keeps typed text from being added
    // as an entry.
    AccountEntriesBox(std::function<std::vector<std::string>()> fill, QWidget* parent)
        : QComboBox(parent), fill_(std::move(fill)) {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
    }

    void showPopup() override {
        if (fill_) {
            const QString typed = currentText();
            // std::exchange empties fill_ before the call, so the entries are fetched at most
            // once.
            for (const std::string& entry : std::exchange(fill_, nullptr)())
                addItem(toQString(entry));
            // Adding items can select the first one. Clearing the index and restoring the typed
            // text keeps what the user had typed.
            setCurrentIndex(-1);
            setEditText(typed);
        }
        QComboBox::showPopup();
    }

  private:
    std::function<std::vector<std::string>()> fill_;
};

// Shows a progress text at most every few milliseconds: painting each of thousands of lines
// would take longer than the work.
class ThrottledText {
  public:
    explicit ThrottledText(ProgressWindow& window) : window_(window) { clock_.start(); }
    void set(std::string_view text) {
        // The clock starts at construction, so calls in the first 50 ms are dropped too. A text
        // dropped by this check is not shown later.
        if (clock_.elapsed() < 50) return;
        window_.setText(text);
        clock_.restart();
    }

  private:
    ProgressWindow& window_;
    QElapsedTimer clock_;
};

}  // namespace

// --- The member list -------------------------------------------------------------------------

ListMemberWindow::ListMemberWindow(MemberRoster& roster, QObject* parent)
    : QAbstractTableModel(parent), roster_(roster) {}

int ListMemberWindow::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows, one for each roster member.
    return parent.isValid() ? 0 : static_cast<int>(roster_.size());
}

int ListMemberWindow::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant ListMemberWindow::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    // at() throws if the view asks for a row the roster no longer has.
    const ListMember& m = roster_.rows().at(static_cast<std::size_t>(index.row()));
    switch (index.column()) {
        case 0:
            return toQString(m.address);
        case 1:
            return toQString(m.realName);
        default:
            return toQString(modeText(m.mode));
    }
}

QVariant ListMemberWindow::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    static const char* const kTitles[] = {"Email", "Name", "Type"};
    // Sections outside 0 to 2 are clamped, so they get the "Email" or "Type" title.
    return QString::fromLatin1(kTitles[std::clamp(section, 0, 2)]);
}

// A full reset, because the roster is changed directly and the model cannot tell which rows moved.
// The reset also clears the selection.
void ListMemberWindow::refresh() {
    beginResetModel();
    endResetModel();
}

void ListMemberWindow::sortBy(int column) {
    beginResetModel();
    roster_.sort(column, MyListMemberComparator::turnOver());
    endResetModel();
}

// --- The page ----------------------------------------------------------------------------------

ListMembership::ListMembership(Prompter& prompter, bool systemList, MembershipContext context)
    : SheetPage(QStringLiteral("Members"), prompter),
      system_(systemList),
      context_(std::move(context)) {}

ListMembership::~ListMembership() = default;

// The loaded values are read before build, because build uses them to set the mode buttons and the
// AutoPrune box.
void ListMembership::setup() {
    const std::string prune = context_.source.read(ListProperty::AutoPrune);
    loadedAutoPrune_ = isYes(prune);
    loadedDefaultMode_ = defaultMode_ = context_.source.read(ListProperty::DefaultMode);
    roster_ = std::make_unique<MemberRoster>(context_.listAddress(), context_.readMembers());
    build();

    // The progress window is shown while the first model reset runs.
    ProgressWindow progress(this);
    progress.setText(kUpdating);
    model_->refresh();
    progress.setPercent(100);
    showCount();
    if (system_)
        for (QWidget* w : membershipControls_) w->setEnabled(false);
    model_->sortBy(0);
    MyListMemberComparator::turnOver();  // the first click on a header sorts ascending again
}

void ListMembership::build() {
    auto* column = new QVBoxLayout(this);
    count_ = new QLabel(this);
    column->addWidget(count_);

    model_ = new ListMemberWindow(*roster_, this);
    view_ = new QTreeView(this);
    view_->setObjectName(QStringLiteral("Members"));
    view_->setModel(model_);
    view_->setRootIsDecorated(false);
    view_->setUniformRowHeights(true);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->header()->setSectionsClickable(true);
    view_->header()->setSortIndicatorShown(false);
    // The widths 135, 135 and 67 go to the Email, Name and Type columns in turn.
    for (int c = 0; const int width : {135, 135, 67}) view_->setColumnWidth(c++, width);
    connect(view_->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { model_->sortBy(section); });
    column->addWidget(view_, 1);

    // Every button made here is recorded in membershipControls_, so a system list also disables
    // Add, Default, Import and Export.
    const auto button = [this](const char* text, auto run) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, run);
        membershipControls_.push_back(b);
        return b;
    };
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(button("&Remove", [this] { removeMembers(); }));
    rowButtons->addWidget(button("Toggle d&igest", [this] { toggle(MemberMode::Digest); }));
    rowButtons->addWidget(button("Toggle r&ead only", [this] { toggle(MemberMode::ReadOnly); }));
    rowButtons->addWidget(button("&Post only/nomail", [this] { toggle(MemberMode::PostOnly); }));
    rowButtons->addStretch();
    column->addLayout(rowButtons);

    auto* fields = new QGridLayout;
    email_ = new AccountEntriesBox(context_.accountEntries, this);
    email_->setObjectName(QStringLiteral("NewMemberEmail"));
    email_->lineEdit()->setMaxLength(255);
    realName_ = new QLineEdit(this);
    realName_->setObjectName(QStringLiteral("NewMemberName"));
    realName_->setMaxLength(255);
    fields->addWidget(new QLabel(QStringLiteral("New member email"), this), 0, 0);
    fields->addWidget(email_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("New member real name"), this), 1, 0);
    fields->addWidget(realName_, 1, 1);
    fields->setColumnStretch(1, 1);
    column->addLayout(fields);
    membershipControls_.push_back(email_);
    membershipControls_.push_back(realName_);
    connect(email_, &QComboBox::editTextChanged, this, &ListMembership::onEmailEdited);

    // "Dig&est" in the original texts: E is "Toggle r&ead only"'s.
    static const char* const kModeLabels[] = {"&Normal", "Di&gest", "Read &only", "Po&st only"};
    modes_ = new QButtonGroup(this);
    auto* modeRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(kModeLabels[i]), this);
        modes_->addButton(radio, i);
        modeButtons_[static_cast<std::size_t>(i)] = radio;
        modeRow->addWidget(radio);
        membershipControls_.push_back(radio);
    }
    modeRow->addStretch();
    column->addLayout(modeRow);
    // The starting mode is the list's stored default. A new member takes whichever mode is chosen
    // when Add is pressed.
    setChosenMode(modeOfText(defaultMode_));

    autoPrune_ = new QCheckBox(
        QStringLiteral("A&utomatically remove dead addresses from list membership"), this);
    autoPrune_->setChecked(loadedAutoPrune_);
    column->addWidget(autoPrune_);

    auto* actions = new QHBoxLayout;
    actions->addWidget(button("A&dd", [this] { addMember(); }));
    // "&Default" in the original texts: D is "A&dd"'s.
    actions->addWidget(button("De&fault", [this] { setDefaultMode(); }));
    actions->addWidget(button("I&mport", [this] { import(); }));
    actions->addWidget(button("E&xport...", [this] { exportMembers(); }));
    actions->addStretch();
    column->addLayout(actions);
}

void ListMembership::showCount() {
    count_->setText(QStringLiteral("Current member count: %1").arg(roster_->size()));
}

std::vector<std::size_t> ListMembership::selectedRows() const {
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : view_->selectionModel()->selectedRows())
        rows.push_back(static_cast<std::size_t>(index.row()));
    return rows;
}

MemberMode ListMembership::chosenMode() const {
    const int id = modes_->checkedId();
    // If no button is checked, the mode is Normal.
    return id < 0 ? MemberMode::Normal : kModes[id];
}

void ListMembership::setChosenMode(MemberMode mode) {
    for (int i = 0; i < 4; ++i)
        if (kModes[i] == mode) modeButtons_[static_cast<std::size_t>(i)]->setChecked(true);
}

// A wildcard member can only post: the other modes are offered again once the text has no "*@".
void ListMembership::onEmailEdited(const QString& text) {
    // For example, typing "*@example.com" disables Normal, Digest and Read only and checks Post
    // only.
    const bool wildcard = text.contains(QStringLiteral("*@"));
    for (int i = 0; i < 3; ++i) modeButtons_[static_cast<std::size_t>(i)]->setEnabled(!wildcard);
    if (wildcard) setChosenMode(MemberMode::PostOnly);
}

// The roster's check returns an empty address when it rejects the entry. The welcome is queued
// only for an accepted address, before it is added. The fields are cleared whether or not the
// entry was accepted.
void ListMembership::addMember() {
    if (system_) return;
    MemberMode mode = chosenMode();
    std::string address = roster_->check(toCp1252(email_->currentText()), false, mode, prompter());
    if (!address.empty()) {
        queueWelcome(context_.pending, context_.listAddress(), address);
        roster_->add(address, toCp1252(realName_->text()), mode, context_.fullNameOf);
        model_->refresh();
        showCount();
    }
    email_->setEditText(QString());
    realName_->clear();
    email_->setFocus();
}

void ListMembership::removeMembers() {
    if (system_) return;
    roster_->remove(selectedRows());
    model_->refresh();
    showCount();
}

void ListMembership::toggle(MemberMode mode) {
    const std::vector<std::size_t> rows = selectedRows();
    roster_->toggle(rows, mode);
    model_->refresh();
    // The model reset clears the selection, so the toggled rows are selected again and further
    // toggles act on the same members.
    for (std::size_t row : rows)
        view_->selectionModel()->select(model_->index(static_cast<int>(row), 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The new default is kept only as text and is written by save when it differs from the loaded one.
void ListMembership::setDefaultMode() {
    defaultMode_ = defaultModeText(chosenMode());
    prompter().inform("New member default mode has been set to '" + defaultMode_ +
                      "'\r\n\r\nClick 'Ok' to continue");
}

void ListMembership::import() {
    const std::filesystem::path file = browseForOpenFile(
        this, QStringLiteral("Import"),
        QStringLiteral("Comma Separated Values file *.CSV (*.CSV *.csv);;Text Files *.TXT (*.TXT "
                       "*.txt)"));
    if (file.empty()) return;
    // The log is opened for appending before the import, even if nothing is read.
    std::ofstream log(context_.logFile, std::ios::binary | std::ios::app);
    std::optional<ProgressWindow> progress;
    std::optional<ThrottledText> text;
    const std::string fileName = file.filename().string();
    MemberImportResult result = roster_->importFile(
        file, chosenMode(), prompter(), context_.fullNameOf,
        [&](std::string_view address) {
            // The progress window appears only when the first address is reported, so an import
            // that stops early never shows one.
            if (!progress) {
                progress.emplace(this);
                progress->setText("Importing " + fileName + "\r\nPlease wait...");
                text.emplace(*progress);
            }
            text->set("Importing " + std::string(address));
        },
        [&](const std::string& line) {
            log << "Members of " << context_.listAddress() << " from " << fileName << ": " << line
                << "\r\n";
        });
    // When the import did not run, the model and count stay as they were.
    if (!result.ran) return;
    // The progress window is closed before the summary message is shown.
    progress.reset();
    model_->refresh();
    showCount();
    prompter().inform("Import complete - " + std::to_string(result.added) + " accounts added, " +
                      std::to_string(result.failed) + " failed attempts.");
}

// The rows as shown, in the form the import reads back.
void ListMembership::exportMembers() {
    const std::filesystem::path file = browseForSaveFile(this, QStringLiteral("Export"));
    if (file.empty()) return;
    const MemberExport exported = tv::exportMembers(roster_->rows());
    if (std::string error = replaceFileAtomically(file, exported.text); !error.empty()) {
        prompter().fail(error);
        return;
    }
    // The count leaves out members the export skipped. Any skipped members are listed, and the
    // message is shown as a failure rather than as information.
    std::string text = std::to_string(roster_->size() - exported.leftOut.size()) +
                       " members were written to " + file.string() + ".";
    if (exported.leftOut.empty()) {
        prompter().inform(text);
        return;
    }
    text += "\r\n\r\nThese members were not written: the import would not read them back.";
    for (const std::string& address : exported.leftOut) text += "\r\n" + address;
    prompter().fail(text);
}

std::optional<std::vector<ListMember>> ListMembership::changedMembers() const {
    // nullopt when the page was never set up or the roster is unchanged. The editor then uses
    // another source for the members.
    if (!roster_ || !roster_->changed()) return std::nullopt;
    return roster_->rows();
}

std::string ListMembership::save() {
    // AutoPrune is always written, while DefaultMode is written only when Default changed it. The
    // result of commit becomes the page's save result.
    context_.source.write(ListProperty::AutoPrune, autoPrune_->isChecked() ? "Y" : "N");
    if (defaultMode_ != loadedDefaultMode_)
        context_.source.write(ListProperty::DefaultMode, defaultMode_);
    return context_.source.commit();
}

}  // namespace tv
