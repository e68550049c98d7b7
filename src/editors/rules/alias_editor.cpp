#include "editors/rules/alias_editor.h"

#include "editors/rules/alias_rules.h"
#include "session/program_libraries.h"
#include "shell/my_combo_box.h"
#include "shell/page_dialog.h"
#include "shell/progress_window.h"
#include "shell/qt_text.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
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

// Room for a typical address in the fields and a typical line in the list.
constexpr int kFieldChars = 48;
constexpr int kListChars = 60;
constexpr int kListRows = 10;

QPushButton* button(const char* text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QLabel* hint(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

AliasPage::AliasPage(Prompter& prompter, AliasEditorData& editorData, AliasDirectory& directory,
                     Store store)
    : SheetPage(QStringLiteral("Alias Editor"), prompter),
      data_(editorData),
      directory_(directory),
      store_(std::move(store)),
      options_(aliasOptionBindings()) {}

void AliasPage::setup() {
    // Created in tab order.
    auto* define = new QGroupBox(QStringLiteral("Define a new alias"), this);
    auto* aliasLabel = new QLabel(QStringLiteral("Address alias"), define);
    alias_ = new QLineEdit(define);
    alias_->setObjectName(QStringLiteral("AliasField"));
    alias_->setMaxLength(static_cast<int>(AliasEditorData::kFieldMax));
    alias_->setMinimumWidth(alias_->fontMetrics().averageCharWidth() * kFieldChars);
    aliasLabel->setBuddy(alias_);
    auto* actualLabel = new QLabel(QStringLiteral("Actual address"), define);
    actual_ = new MyComboBox(define);
    actual_->setObjectName(QStringLiteral("ActualField"));
    actual_->setEditable(true);
    actual_->setInsertPolicy(QComboBox::NoInsert);
    actual_->lineEdit()->setMaxLength(static_cast<int>(AliasEditorData::kFieldMax));
    actualLabel->setBuddy(actual_);
    QPushButton* addButton = button("&Add", "AddButton", define);

    options_.create(this);

    auto* current = new QGroupBox(QStringLiteral("Current aliases"), this);
    lines_ = new QListWidget(current);
    lines_->setObjectName(QStringLiteral("Lines"));
    lines_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lines_->setMinimumSize(lines_->fontMetrics().averageCharWidth() * kListChars,
                           lines_->fontMetrics().height() * kListRows);
    QPushButton* removeButton = button("&Remove", "RemoveButton", current);
    QPushButton* upButton = button("&Up", "UpButton", current);
    QPushButton* downButton = button("&Down", "DownButton", current);
    upButton->setEnabled(data_.fullList);
    downButton->setEnabled(data_.fullList);

    auto* defineGrid = new QGridLayout(define);
    defineGrid->addWidget(aliasLabel, 0, 0);
    defineGrid->addWidget(alias_, 0, 1);
    defineGrid->addWidget(hint(kAliasHint, define), 1, 1, 1, 2);
    defineGrid->addWidget(actualLabel, 2, 0);
    defineGrid->addWidget(actual_, 2, 1);
    defineGrid->addWidget(addButton, 2, 2);
    defineGrid->addWidget(hint(kActualHint, define), 3, 1, 1, 2);
    defineGrid->setColumnStretch(1, 1);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {removeButton, upButton, downButton}) buttons->addWidget(b);
    buttons->addStretch();
    auto* currentRow = new QHBoxLayout(current);
    currentRow->addWidget(lines_, 1);
    currentRow->addLayout(buttons);

    auto* options = new QGridLayout;
    int row = 0;
    for (const Binding& b : aliasOptionBindings()) options_.addRow(*options, row++, b.field.name);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(define);
    layout->addLayout(options);
    layout->addWidget(current, 1);

    connect(addButton, &QPushButton::clicked, this, &AliasPage::add);
    connect(removeButton, &QPushButton::clicked, this, &AliasPage::removeSelected);
    connect(upButton, &QPushButton::clicked, this, [this] { move(true); });
    connect(downButton, &QPushButton::clicked, this, [this] { move(false); });
    connect(lines_, &QListWidget::itemDoubleClicked, this, &AliasPage::editCurrent);
    alias_->installEventFilter(this);
    actual_->lineEdit()->installEventFilter(this);

    for (const std::string& choice : data_.choices) actual_->addItem(toQString(choice));
    options_.show(data_.options);
    showFields();
    showLines();
}

bool AliasPage::validate() {
    options_.take(data_.options);
    return true;
}

std::string AliasPage::save() {
    return store_(data_);
}

// The key goes no further: the combo box would pass it on to its line edit once more.
bool AliasPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            add();
            return true;
        }
    }
    return SheetPage::eventFilter(watched, event);
}

void AliasPage::add() {
    data_.alias = toCp1252(alias_->text());
    data_.actual = toCp1252(actual_->currentText());
    if (!data_.add(prompter(), directory_)) return;
    alias_->clear();
    showLines(lines_->count());
    lines_->scrollToBottom();
    alias_->setFocus();
}

void AliasPage::editCurrent() {
    const QList<int> rows = selectedRows();
    if (rows.size() != 1) return;
    data_.edit(static_cast<std::size_t>(rows.front()));
    showFields();
    showLines();
}

void AliasPage::removeSelected() {
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) return;
    ProgressWindow progress(window());
    progress.setText(kRemoving);
    progress.show();
    data_.remove(std::vector<std::size_t>(rows.begin(), rows.end()), directory_,
                 [&](std::size_t done, std::size_t total) {
                     progress.setPercent(static_cast<int>(done * 100 / total));
                 });
    showLines();
}

void AliasPage::move(bool up) {
    const QList<int> rows = selectedRows();
    if (rows.size() != 1) return;
    const auto row = static_cast<std::size_t>(rows.front());
    showLines(static_cast<int>(up ? data_.moveUp(row) : data_.moveDown(row)));
}

void AliasPage::showFields() {
    alias_->setText(toQString(data_.alias));
    actual_->setCurrentIndex(-1);
    actual_->setEditText(toQString(data_.actual));
}

// The list widget mirrors the data's lines; `selected` is the row to select afterwards.
void AliasPage::showLines(int selected) {
    lines_->clear();
    for (const std::string& line : data_.lines) lines_->addItem(toQString(line));
    if (selected >= 0 && selected < lines_->count())
        lines_->setCurrentRow(selected, QItemSelectionModel::ClearAndSelect);
}

QList<int> AliasPage::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : lines_->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

namespace {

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
    data.load(store, account);
    data.loadChoices(directory);
    return runAliasPage(parent, prompter, data, directory, [&](const AliasEditorData& edited) {
        return saveAccountAliases(store, edited, account);
    });
}

}  // namespace tv
