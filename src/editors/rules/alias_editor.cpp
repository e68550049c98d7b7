/*
 * Provides the "Alias Editor" page, a TablePage over AliasEditorData. Its row callbacks read
 * data.lines and hand the whole record to a Store function. addAbove builds the "Define a new
 * alias" group and the option check boxes. Each list action calls the matching AliasEditorData
 * method and then reassigns the list from data.lines. The two entry points differ only in the
 * filter given to load and the Store used: save for the whole table, or saveAccountAliases for one
 * account.
 */
#include "editors/rules/alias_editor.h"

#include "editors/rules/alias_rules.h"
#include "session/program_libraries.h"
#include "shell/my_combo_box.h"
#include "shell/page_dialog.h"
#include "shell/pair_list_config.h"
#include "shell/progress_window.h"
#include "shell/push_button.h"
#include "shell/qt_text.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace tv {

namespace {

constexpr const char* kAliasHint =
    "Wildcards '?' and '*' are allowed here.  For example, 'Postmaster@???.*.com'.";
constexpr const char* kActualHint =
    "A '*' left of the '@' stands for the mailbox, and a '*' right of the '@' for the domain, "
    "of the address being resolved.";
constexpr const char* kRemoving = "Tervane is updating alias information, please wait.";

// Room for a typical address in the fields.
constexpr int kFieldChars = 48;

// Word wrap lets the long hint text fit the width of the grid columns it spans.
QLabel* hint(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setWordWrap(true);
    return label;
}

// The list has no Add or Edit buttons of its own; Up and Down get the mnemonics U and D.
ListConfig aliasListConfig() {
    PairListConfig pairs;
    pairs.left.title = "Address alias";
    pairs.right.title = "Actual address";
    pairs.order = ListOrder::Movable;
    ListConfig config = toListConfig(std::move(pairs));
    config.group = "Current aliases";
    config.buttons = {.add = false, .edit = false, .moveUp = "&Up", .moveDown = "&Down"};
    return config;
}

}  // namespace

// Both callbacks capture editorData by reference, so the data must outlive the page. The store
// callback ignores the rows it is given and stores editorData as a whole, including the options
// that validate copied in.
AliasPage::AliasPage(Prompter& prompter, AliasEditorData& editorData, AliasDirectory& directory,
                     Store store)
    : TablePage(QStringLiteral("Alias Editor"), prompter, aliasListConfig(),
                {[&editorData] { return editorData.lines; },
                 [&editorData, store = std::move(store)](std::span<const std::string>) {
                     return store(editorData);
                 }}),
      data_(editorData),
      directory_(directory),
      options_(aliasOptionBindings()) {}

void AliasPage::setup() {
    TablePage::setup();
    // The drop-down holds the loaded choices, the check boxes take the loaded option values, and
    // then the fields show data_.alias and data_.actual.
    for (const std::string& choice : data_.choices) actual_->addItem(toQString(choice));
    options_.show(data_.options);
    showFields();
}

void AliasPage::addAbove(QVBoxLayout& layout) {
    auto* define = new QGroupBox(QStringLiteral("Define a new alias"), this);
    auto* aliasLabel = new QLabel(QStringLiteral("Address alias"), define);
    alias_ = new QLineEdit(define);
    alias_->setObjectName(QStringLiteral("AliasField"));
    // Both fields cap their input at kFieldMax, 127 characters.
    alias_->setMaxLength(static_cast<int>(AliasEditorData::kFieldMax));
    // The minimum width is the font's average character width times 48, room for a typical
    // address.
    alias_->setMinimumWidth(alias_->fontMetrics().averageCharWidth() * kFieldChars);
    aliasLabel->setBuddy(alias_);
    auto* actualLabel = new QLabel(QStringLiteral("Actual address"), define);
    actual_ = new MyComboBox(define);
    actual_->setObjectName(QStringLiteral("ActualField"));
    actual_->setEditable(true);
    // NoInsert keeps typed text out of the choice list, which holds only accounts.
    actual_->setInsertPolicy(QComboBox::NoInsert);
    actual_->lineEdit()->setMaxLength(static_cast<int>(AliasEditorData::kFieldMax));
    actualLabel->setBuddy(actual_);
    QPushButton* addButton = pushButton("&Add", "AddButton", define);

    auto* defineGrid = new QGridLayout(define);
    defineGrid->addWidget(aliasLabel, 0, 0);
    defineGrid->addWidget(alias_, 0, 1);
    defineGrid->addWidget(hint(kAliasHint, define), 1, 1, 1, 2);
    defineGrid->addWidget(actualLabel, 2, 0);
    defineGrid->addWidget(actual_, 2, 1);
    defineGrid->addWidget(addButton, 2, 2);
    defineGrid->addWidget(hint(kActualHint, define), 3, 1, 1, 2);
    defineGrid->setColumnStretch(1, 1);
    layout.addWidget(define);

    options_.create(this);
    auto* options = new QGridLayout;
    int row = 0;
    // One check-box row per binding, in the bindings' order, numbered from row 0.
    for (const Binding& b : aliasOptionBindings()) options_.addRow(*options, row++, b.field.name);
    layout.addLayout(options);

    connect(addButton, &QPushButton::clicked, this, &AliasPage::add);
    alias_->installEventFilter(this);
    // The filter goes on the combo box's line edit, which receives the key press, not on the combo
    // box.
    actual_->lineEdit()->installEventFilter(this);
}

bool AliasPage::validate() {
    // This copies the check-box states into the record before the dialog stores it, and it never
    // refuses.
    options_.take(data_.options);
    return true;
}

// The key goes no further: the combo box would pass it on to its line edit once more.
bool AliasPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == alias_ || watched == actual_->lineEdit())) {
        // Both the main Return key and the keypad Enter key add; returning true consumes the key.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            add();
            return true;
        }
    }
    return TablePage::eventFilter(watched, event);
}

void AliasPage::add() {
    // Both fields are converted to CP1252 before the checks. On a refusal the fields keep what was
    // typed.
    data_.alias = toCp1252(alias_->text());
    data_.actual = toCp1252(actual_->currentText());
    if (!data_.add(prompter(), directory_)) return;
    alias_->clear();
    list().assign(data_.lines);
    // The new alias is the last line, so that row is shown.
    showList({data_.lines.size() - 1});
    alias_->setFocus();
}

// A new alias is typed into the fields.
void AliasPage::addEntry() {
    alias_->setFocus();
}

void AliasPage::editEntry(std::size_t line) {
    // The line goes back into the fields and leaves the list; showList({}) leaves no row shown as
    // chosen.
    data_.edit(line);
    list().assign(data_.lines);
    showFields();
    showList({});
}

void AliasPage::removeEntries(const std::vector<std::size_t>& lines) {
    // The progress window lives until the call returns and closes when it goes out of scope.
    ProgressWindow progress(window());
    progress.setText(kRemoving);
    progress.show();
    data_.remove(lines, directory_, [&](std::size_t done, std::size_t total) {
        // Percent is done * 100 / total; for example, 3 of 4 lines gives 75.
        progress.setPercent(static_cast<int>(done * 100 / total));
    });
    list().assign(data_.lines);
}

// One line at a time, as the table's order decides which alias wins.
std::vector<std::size_t> AliasPage::moveEntries(const std::vector<std::size_t>& lines, bool up) {
    // With several rows chosen, nothing moves and the same selection comes back.
    if (lines.size() != 1) return lines;
    const std::size_t moved = up ? data_.moveUp(lines.front()) : data_.moveDown(lines.front());
    list().assign(data_.lines);
    return {moved};
}

void AliasPage::showFields() {
    alias_->setText(toQString(data_.alias));
    // Index -1 clears any chosen item so the edit text shows data_.actual rather than a drop-down
    // entry.
    actual_->setCurrentIndex(-1);
    actual_->setEditText(toQString(data_.actual));
}

namespace {

// The dialog owns the page; data and directory belong to the caller and outlive the dialog.
bool runAliasPage(QWidget* parent, Prompter& prompter, AliasEditorData& data,
                  AliasDirectory& directory, AliasPage::Store store) {
    PageDialog dialog(parent,
                      std::make_unique<AliasPage>(prompter, data, directory, std::move(store)));
    return dialog.execute();
}

}  // namespace

bool openAliasEditor(QWidget* parent, KeyStore& store, AliasDirectory& directory,
                     Prompter& prompter) {
    AliasEditorData data;
    // An empty filter loads every line, making this the full list that save writes back.
    data.load(store, {});
    data.loadChoices(directory);
    return runAliasPage(parent, prompter, data, directory,
                        [&store](const AliasEditorData& edited) { return edited.save(store); });
}

bool openAliasEditor(EditorContext& context) {
    LibraryAliasDirectory directory(context.libraries.user(), context.libraries.list());
    return openAliasEditor(context.parent, context.store, directory, context.prompter);
}

bool editAccountAliases(QWidget* parent, KeyStore& store, AliasDirectory& directory,
                        Prompter& prompter, std::string_view account) {
    AliasEditorData data;
    // The account filter makes the list partial, so moving is off and saving goes through
    // saveAccountAliases.
    data.load(store, account);
    data.loadChoices(directory);
    return runAliasPage(parent, prompter, data, directory, [&](const AliasEditorData& edited) {
        return saveAccountAliases(store, edited, account);
    });
}

}  // namespace tv
