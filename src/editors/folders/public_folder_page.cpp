/*
 * The Folders page loads every folder into a PublicFolderTree at setup and edits it in memory;
 * only save writes to the store. current_ names the selected node, and the detail widgets show
 * that folder. takeDetails copies the widgets back into the tree before the selection changes or
 * moves, in choose, add, rename and validate. showTree rebuilds the widget tree from the folder
 * names, with one node for each level. A level that is no folder of its own gets a node whose
 * details are blank and disabled.
 */
#include "editors/folders/public_folder_page.h"

#include "common/strings.h"
#include "editors/folders/folder_checks.h"
#include "shell/entry_list_box.h"
#include "shell/entry_table_box.h"
#include "shell/qt_text.h"
#include "store/settings.h"
#include "store/write_failure.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tv {

namespace {

// Submission addresses are limited to 254 characters.
constexpr EntryListTexts kSubmissionTexts{"New s&ubmission address", "Add addre&ss",
                                          "Re&move address", 254};

// An access line as its two columns; a line without rights shows whole as the identifier.
TableRow accessRow(const std::string& line) {
    // A stored "bob lr" shows as {"bob","lr"}, while "bob" shows as {"bob",""}.
    if (const std::optional<FolderAccess> access = parseAccess(line))
        return {access->identifier, access->rights};
    return {line, {}};
}

// takeDetails compares these rows with the box's rows to tell whether the access lines were
// edited.
std::vector<TableRow> accessRows(const std::vector<std::string>& lines) {
    std::vector<TableRow> rows;
    for (const std::string& line : lines) rows.push_back(accessRow(line));
    return rows;
}

// The form takes ownership of the new edit when the row is added.
QLineEdit* addTextRow(QFormLayout& form, const QString& label, const QString& name, int max) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaxLength(max);
    form.addRow(label, edit);
    return edit;
}

}  // namespace

PublicFolderPage::PublicFolderPage(Prompter& prompter, KeyStore& store)
    : SheetPage(QStringLiteral("Folders"), prompter), store_(store) {}

// The tree is loaded before the widgets are built, because the name label shows the tree's
// separator. showTree({}) starts with no folder selected.
void PublicFolderPage::setup() {
    Settings settings(store_);
    // The separator comes from the IMAP folder delimiter, and the tree's root directory from the
    // Directories settings.
    tree_ = PublicFolderTree::load(
        store_, folderSeparator(settings.get(Setting::SpecialIMAPFolderDelimiter)),
        settings.get(Setting::DirectoriesPublicFolders));
    auto* row = new QHBoxLayout(this);
    row->addWidget(makeTreeColumn(), 2);
    row->addWidget(makeDetails(), 3);
    showTree({});
}

QWidget* PublicFolderPage::makeTreeColumn() {
    auto* column = new QWidget(this);
    folders_ = new QTreeWidget(column);
    folders_->setObjectName(QStringLiteral("Folders"));
    folders_->setHeaderLabel(QStringLiteral("Public folders"));
    // Every change of the current item goes through choose, which saves the previous folder's
    // details first.
    connect(folders_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { choose(item); });

    name_ = new QLineEdit(column);
    name_->setObjectName(QStringLiteral("FolderName"));
    name_->setMaxLength(static_cast<int>(kFolderNameMax));
    auto* label = new QLabel(
        QStringLiteral("&Folder (levels separated by \"%1\")").arg(QLatin1Char(tree_.separator())),
        column);
    label->setBuddy(name_);
    auto* buttons = new QHBoxLayout;
    // Each button calls its member function through a pointer to member.
    for (const auto& [text, act] :
         {std::pair{QStringLiteral("&Add"), &PublicFolderPage::add},
          std::pair{QStringLiteral("&Rename"), &PublicFolderPage::rename},
          std::pair{QStringLiteral("Remo&ve"), &PublicFolderPage::remove}}) {
        auto* button = new QPushButton(text, column);
        connect(button, &QPushButton::clicked, this, [this, act] { (this->*act)(); });
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(folders_);
    layout->addWidget(label);
    layout->addWidget(name_);
    layout->addLayout(buttons);
    return column;
}

QGroupBox* PublicFolderPage::makeDetails() {
    details_ = new QGroupBox(QStringLiteral("Selected folder"), this);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // The object names come from the key-name constants of the folder tree.
    description_ = addTextRow(*form, QStringLiteral("&Description"),
                              QString::fromLatin1(kFolderDescription.data()), 255);
    path_ = addTextRow(*form, QStringLiteral("&Path on the server"),
                       QString::fromLatin1(kFolderPath.data()), 255);
    owner_ =
        addTextRow(*form, QStringLiteral("&Owner"), QString::fromLatin1(kFolderOwner.data()), 254);

    EntryTableConfig access;
    access.columns = {{QStringLiteral("Identifier"), 160}, {QStringLiteral("Rights"), 90}};
    access.fields = {{QStringLiteral("AccessIdentifier"), QStringLiteral("&Identifier")},
                     {.name = QStringLiteral("AccessRights"),
                      .label = QStringLiteral("Righ&ts"),
                      .maxLength = static_cast<int>(kMailboxRights.size())}};
    using Action = EntryTableButton::Action;
    // Set rights validates and merges the entry fields itself; Remove rights uses the box's
    // built-in removal.
    access.buttons = {
        {QStringLiteral("Set ri&ghts"),
         Action::Custom,
         {},
         [this](EntryTableBox& box) { setAccess(box); }},
        {QStringLiteral("Remove rig&hts"), Action::Remove},
    };
    // Rows and entry fields hold the same two strings, so both conversions pass them through
    // unchanged.
    access.toRow = [](const TableRow& fields, Prompter&) { return fields; };
    access.toFields = [](const TableRow& row) { return row; };
    access_ = new EntryTableBox(std::move(access), prompter(), QStringLiteral("Access"), details_);

    // An address must be of the name@domain form and must not already submit to a folder other
    // than current_. The lambda reads current_ when the check runs, so it always refers to the
    // folder being edited.
    EntryListRules submission{{{isSubmissionAddress, std::string(kNotASubmissionAddress)},
                               {[this](std::string_view address) {
                                    return tree_.submissionFolder(address, current_).empty();
                                },
                                std::string(kSubmissionAddressInUse)}},
                              &prompter(),
                              true};
    submission_ = new EntryListBox("Submission addresses", kSubmissionTexts,
                                   QStringLiteral("Submission"), details_, std::move(submission));

    auto* layout = new QVBoxLayout(details_);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Access rights (letters of \"%1\")")
                                     .arg(QString::fromLatin1(kMailboxRights.data())),
                                 details_));
    layout->addWidget(access_);
    layout->addWidget(submission_);
    return details_;
}

void PublicFolderPage::showTree(const std::string& select) {
    // Without the blocker, clear and setCurrentItem would call choose while the tree is only half
    // built.
    const QSignalBlocker quiet(folders_);
    folders_->clear();
    QTreeWidgetItem* selected = nullptr;
    // Searches the top-level items when parent is null; the text must match exactly, including
    // case.
    const auto childNamed = [this](QTreeWidgetItem* parent, const QString& text) {
        const int count = parent ? parent->childCount() : folders_->topLevelItemCount();
        for (int i = 0; i < count; ++i) {
            QTreeWidgetItem* child = parent ? parent->child(i) : folders_->topLevelItem(i);
            if (child->text(0) == text) return child;
        }
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    for (const PublicFolder* folder : tree_.folders()) {
        QTreeWidgetItem* parent = nullptr;
        std::string prefix;
        std::size_t start = 0;
        // The "<=" ensures the last level is visited. For "a/b" with '/', the loop handles "a"
        // (prefix "a"), then "b" (prefix "a/b"), and then start becomes 4, which ends it.
        while (start <= folder->name.size()) {
            std::size_t end = folder->name.find(tree_.separator(), start);
            if (end == std::string::npos) end = folder->name.size();
            prefix = folder->name.substr(0, end);
            const QString level = toQString(folder->name.substr(start, end - start));
            QTreeWidgetItem* item = childNamed(parent, level);
            // Levels that folders share reuse the same node; each new node stores its full prefix
            // as its data, and choose later reads that prefix back.
            if (!item) {
                item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(folders_);
                item->setText(0, level);
                item->setData(0, Qt::UserRole, toQString(prefix));
            }
            // Matched ignoring case, so the node whose prefix equals the requested name is
            // selected even when the letter case differs.
            if (equalsNoCase(prefix, select)) selected = item;
            parent = item;
            start = end + 1;
        }
    }
    folders_->expandAll();
    // choose is called directly because the blocker suppresses the signal; a null selection clears
    // and disables the details.
    folders_->setCurrentItem(selected);
    choose(selected);
}

// takeDetails runs while current_ still names the previous node, so its edits are kept. The name
// box is filled only when a node is chosen, so typed text survives when nothing is selected.
void PublicFolderPage::choose(QTreeWidgetItem* item) {
    takeDetails();
    current_ = item ? toCp1252(item->data(0, Qt::UserRole).toString()) : std::string();
    if (item) name_->setText(toQString(current_));
    showDetails(tree_.find(current_));
}

// Nothing is taken for a level-only node or when nothing is selected. The access lines are rebuilt
// only when the rows differ from the parsed stored lines. For example, a stored "bob" shows as
// {"bob",""} and would be rewritten as "bob " if the rows were always rebuilt.
void PublicFolderPage::takeDetails() {
    PublicFolder* folder = tree_.find(current_);
    if (!folder || current_.empty()) return;
    folder->description = toCp1252(description_->text());
    folder->path = toCp1252(path_->text());
    folder->owner = toCp1252(owner_->text());
    if (access_->rows() != accessRows(folder->access)) {
        folder->access.clear();
        for (const TableRow& row : access_->rows())
            folder->access.push_back(accessLine({row[0], row[1]}));
    }
    folder->submission = submission_->entries();
}

// A level that is no folder of its own has no details.
void PublicFolderPage::showDetails(const PublicFolder* folder) {
    // A default-constructed folder, so a level-only node shows blank fields.
    static const PublicFolder kNone;
    const PublicFolder& shown = folder ? *folder : kNone;
    description_->setText(toQString(shown.description));
    path_->setText(toQString(shown.path));
    owner_->setText(toQString(shown.owner));
    access_->setRows(accessRows(shown.access));
    // Empties the identifier and rights entry fields.
    access_->showFields(TableRow(2));
    submission_->setEntries(shown.submission);
    details_->setEnabled(folder != nullptr);
}

std::string PublicFolderPage::typedName() const {
    return trim(toCp1252(name_->text()));
}

// Details are taken before the tree changes. After success, current_ is cleared, so the choose
// inside showTree copies nothing into whatever folder now carries the old name.
void PublicFolderPage::add() {
    takeDetails();
    const std::string name = typedName();
    if (std::string refusal = tree_.add(name); !refusal.empty()) {
        prompter().inform(refusal);
        return;
    }
    current_.clear();
    showTree(name);
}

void PublicFolderPage::rename() {
    if (current_.empty()) return;
    takeDetails();
    const std::string name = typedName();
    if (std::string refusal = tree_.rename(current_, name); !refusal.empty()) {
        prompter().inform(refusal);
        return;
    }
    current_.clear();
    showTree(name);
}

void PublicFolderPage::remove() {
    if (current_.empty()) return;
    // The question begins with the folder's full name.
    if (!prompter().ask(current_ + "\r\n\r\n" + std::string(kRemoveFolderQuestion))) return;
    tree_.remove(current_);
    current_.clear();
    // The name box is cleared because it still holds the removed folder's name.
    name_->clear();
    showTree({});
}

// Both fields are trimmed before checking, and the identifier is matched ignoring case. If the
// table holds "Anyone lr" and the user enters "anyone" with "lrs", that row is replaced by "Anyone
// lrs"; an identifier not in the table adds a new row.
void PublicFolderPage::setAccess(EntryTableBox& box) {
    TableRow fields = box.fields();
    fields[0] = trim(fields[0]);
    fields[1] = trim(fields[1]);
    if (!isAccessIdentifier(fields[0])) {
        prompter().inform(std::string(kIllegalIdentifier));
        return;
    }
    if (std::string refusal = rightsRefusal(fields[1]); !refusal.empty()) {
        prompter().inform(refusal);
        return;
    }
    const std::vector<TableRow>& rows = box.rows();
    const auto same = std::find_if(rows.begin(), rows.end(), [&](const TableRow& row) {
        return equalsNoCase(row[0], fields[0]);
    });
    if (same == rows.end()) {
        box.appendRow(std::move(fields));
    } else {
        fields[0] = (*same)[0];  // the identifier keeps its spelling
        box.replaceRow(static_cast<std::size_t>(same - rows.begin()), std::move(fields));
    }
    box.showFields(TableRow(2));
}

// Only pulls the last edits into the tree; the page itself is always accepted.
bool PublicFolderPage::validate() {
    takeDetails();
    return true;
}

// Writes the whole tree; any items that fail to write are listed in the returned text, and an
// empty result means success.
std::string PublicFolderPage::save() {
    const std::vector<std::string> failed = tree_.save(store_);
    return failed.empty() ? std::string() : writeFailedText(failed);
}

}  // namespace tv
