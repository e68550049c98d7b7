/*
 * Builds a page that edits a list of lines with a filter box, a table and buttons, and writes the
 * lines back through its source. setup moves the config into an EditableList loaded from the
 * source and wraps it in a ListModel. Buttons and keys add, edit, remove, move or clear. Each
 * changes the list, reloads the model and reselects the affected lines through showLines. The
 * model maps view rows to list lines, since the filter may hide lines, and save hands the list's
 * lines to the source.
 */
#include "shell/table_page.h"

#include "shell/entry_dialog.h"
#include "shell/list_model.h"
#include "shell/push_button.h"
#include "shell/qt_text.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tv {

namespace {

// Room for a typical line and a useful number of rows.
constexpr int kListChars = 60;
constexpr int kListRows = 12;

// A named push button with a tooltip naming its keyboard shortcut.
QPushButton* button(const char* text, const char* name, const char* tip, QWidget* parent) {
    QPushButton* b = pushButton(text, name, parent);
    b->setToolTip(QString::fromLatin1(tip));
    return b;
}

}  // namespace

// The config is only held until setup moves it into list_.
TablePage::TablePage(const QString& title, Prompter& prompter, ListConfig config, LineSource source)
    : SheetPage(title, prompter), config_(std::move(config)), source_(std::move(source)) {}

// The view reads the list until it is gone, and the list goes before the page's children.
TablePage::~TablePage() {
    delete view_;
}

void TablePage::setup() {
    // config_ is moved out here, so after setup list_->config() is the only copy; ensureSetUp
    // keeps this to one call.
    list_.emplace(std::move(config_), source_.load());
    const ListConfig& config = list_->config();
    model_ = new ListModel(*list_, this);

    // Created in tab order: the page's own controls, then the list's.
    auto* layout = new QVBoxLayout(this);
    addAbove(*layout);
    // Without a group caption the list's controls sit straight on the page; with one they go into
    // a group box that takes the spare height.
    QWidget* frame = this;
    QVBoxLayout* listLayout = layout;
    if (!config.group.empty()) {
        frame = new QGroupBox(toQString(config.group), this);
        listLayout = new QVBoxLayout(frame);
        layout->addWidget(frame, 1);
    }

    auto* filterLabel = new QLabel(QStringLiteral("&Filter:"), frame);
    filter_ = new QLineEdit(frame);
    filter_->setObjectName(QStringLiteral("Filter"));
    filter_->setPlaceholderText(QStringLiteral("Type to show only the entries holding the text"));
    filter_->setClearButtonEnabled(true);
    // The buddy makes Alt+F focus the filter.
    filterLabel->setBuddy(filter_);

    view_ = new QTableView(frame);
    view_->setObjectName(QStringLiteral("Lines"));
    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control instead of moving between cells.
    view_->setTabKeyNavigation(false);
    view_->setShowGrid(false);
    view_->setWordWrap(false);
    // Rows of one fixed height, so that no row's size is ever measured.
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is the font's height plus 4 pixels.
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
    view_->horizontalHeader()->setHighlightSections(false);
    // Flag columns shrink to their content; the other columns share the remaining width.
    for (std::size_t i = 0; i < config.columns.size(); ++i) {
        view_->horizontalHeader()->setSectionResizeMode(static_cast<int>(i),
                                                        config.columns[i].kind == ColumnKind::Flag
                                                            ? QHeaderView::ResizeToContents
                                                            : QHeaderView::Stretch);
    }
    // At least 60 average character widths wide and 12 text lines high.
    view_->setMinimumSize(view_->fontMetrics().averageCharWidth() * kListChars,
                          view_->fontMetrics().height() * kListRows);

    auto* buttons = new QVBoxLayout;
    // Add and Edit exist only when the config asks for them; Remove always exists.
    if (config.buttons.add) {
        QPushButton* add = button("&Add", "AddButton", "Add an entry (Insert)", frame);
        buttons->addWidget(add);
        connect(add, &QPushButton::clicked, this, &TablePage::addEntry);
    }
    if (config.buttons.edit) {
        edit_ = button(config.buttons.editLabel.c_str(), "EditButton",
                       "Change the selected entry (F2, Enter or double-click)", frame);
        buttons->addWidget(edit_);
        connect(edit_, &QPushButton::clicked, this, &TablePage::editSelected);
    }
    remove_ = button("&Remove", "RemoveButton", "Remove the selected entries (Delete)", frame);
    buttons->addWidget(remove_);
    // Up and Down exist only for a movable order; otherwise up_ and down_ stay null, which
    // eventFilter and updateButtons check.
    if (config.order == ListOrder::Movable) {
        up_ = button(config.buttons.moveUp.c_str(), "UpButton",
                     "Move the selected entries up (Ctrl+Up)", frame);
        down_ = button(config.buttons.moveDown.c_str(), "DownButton",
                       "Move the selected entries down (Ctrl+Down)", frame);
        buttons->addWidget(up_);
        buttons->addWidget(down_);
        connect(up_, &QPushButton::clicked, this, [this] { moveSelected(true); });
        connect(down_, &QPushButton::clicked, this, [this] { moveSelected(false); });
    }
    // Clear exists only when the config gives it a label.
    if (!config.buttons.clear.empty()) {
        clear_ = button(config.buttons.clear.c_str(), "ClearButton", "Remove every entry", frame);
        buttons->addWidget(clear_);
        connect(clear_, &QPushButton::clicked, this, &TablePage::clearAll);
    }
    buttons->addStretch();

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(filter_, 1);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(view_, 1);
    listRow->addLayout(buttons);
    listLayout->addLayout(filterRow);
    listLayout->addLayout(listRow, 1);
    if (!config.hint.empty()) {
        // The hint goes on the page's own layout, below any group box.
        auto* hint = new QLabel(toQString(config.hint), this);
        hint->setWordWrap(true);
        layout->addWidget(hint);
    }

    connect(filter_, &QLineEdit::textChanged, this,
            [this](const QString& text) { model_->setFilter(toCp1252(text)); });
    connect(remove_, &QPushButton::clicked, this, &TablePage::removeSelected);
    connect(view_, &QTableView::doubleClicked, this, &TablePage::editSelected);
    // A reset drops the selection without reporting a change.
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TablePage::updateButtons);
    connect(model_, &QAbstractItemModel::modelReset, this, &TablePage::updateButtons);
    view_->installEventFilter(this);
    filter_->installEventFilter(this);
    // Sets the first enabled state before any selection exists.
    updateButtons();
}

std::string TablePage::save() {
    return source_.save(list_->lines());
}

bool TablePage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || (watched != view_ && watched != filter_))
        return SheetPage::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool control = key->modifiers().testFlag(Qt::ControlModifier);
    // Insert adds an entry from the table or the filter box alike.
    if (key->key() == Qt::Key_Insert) {
        addEntry();
        return true;
    }
    if (watched == filter_) {
        // Down or Return leaves the filter for the rows it shows; Return does not close the
        // dialog around the page.
        if (key->key() != Qt::Key_Down && key->key() != Qt::Key_Return &&
            key->key() != Qt::Key_Enter)
            return false;
        view_->setFocus();
        return true;
    }
    switch (key->key()) {
        case Qt::Key_Delete:
            removeSelected();
            return true;
        case Qt::Key_F2:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            editSelected();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Plain Up and Down move the current row; Ctrl moves entries, and only when the move
            // buttons exist.
            if (!control || !up_) return false;
            moveSelected(key->key() == Qt::Key_Up);
            return true;
        default:
            return false;
    }
}

void TablePage::addEntry() {
    // The list's size as the line means a new entry, as openEntry decides.
    openEntry(list_->size());
}

void TablePage::editEntry(std::size_t line) {
    openEntry(line);
}

void TablePage::removeEntries(const std::vector<std::size_t>& lines) {
    list_->remove(lines);
}

std::vector<std::size_t> TablePage::moveEntries(const std::vector<std::size_t>& lines, bool up) {
    return list_->move(lines, up);
}

void TablePage::showList(const std::vector<std::size_t>& lines) {
    model_->reload();
    showLines(lines);
}

void TablePage::openEntry(std::size_t line) {
    // A line at or past the end means adding: the dialog starts empty and take appends.
    const bool adding = line >= list_->size();
    auto* dialog = new EntryDialog(
        this, adding ? QStringLiteral("Add Entry") : QStringLiteral("Edit Entry"),
        list_->config().columns, adding ? std::vector<std::string>() : list_->fields(line),
        [this, line](std::vector<std::string> fields) { return take(line, std::move(fields)); });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open returns at once; the dialog deletes itself when it closes.
    dialog->open();
}

bool TablePage::take(std::size_t line, std::vector<std::string> fields) {
    // The list may refuse the fields and report why through the prompter; a refusal changes no
    // row.
    const EditableList::Result result = line < list_->size()
                                            ? list_->replace(line, std::move(fields), prompter())
                                            : list_->add(std::move(fields), prompter());
    if (result.outcome == EditableList::Outcome::Refused) return false;
    // The added or changed row is selected and scrolled to, clearing the filter if it would hide
    // it.
    showList({result.row});
    return true;
}

void TablePage::editSelected() {
    const std::vector<std::size_t> lines = selectedLines();
    // Editing needs exactly one selected line; any other count does nothing.
    if (lines.size() == 1) editEntry(lines.front());
}

void TablePage::removeSelected() {
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    // The smallest selected view row is kept for after the reload. Removing rows 3 and 4 of five
    // leaves three rows, so min(3, 2) selects row 2.
    const int first = std::min_element(rows.begin(), rows.end(), [](auto& a, auto& b) {
                          return a.row() < b.row();
                      })->row();
    removeEntries(selectedLines());
    model_->reload();
    if (model_->rowCount() == 0) return;
    showLines({model_->lineAt(std::min(first, model_->rowCount() - 1))});
}

void TablePage::clearAll() {
    if (!prompter().ask(list_->config().buttons.clearQuestion)) return;
    list_->assign({});
    model_->reload();
}

void TablePage::moveSelected(bool up) {
    // Moving is off while a filter hides lines, and whenever movingAllowed refuses.
    if (model_->filtering() || !movingAllowed()) return;
    const std::vector<std::size_t> lines = selectedLines();
    if (lines.empty()) return;
    // The lines' new positions are selected, so a repeated move keeps working on them.
    showList(moveEntries(lines, up));
}

std::vector<std::size_t> TablePage::selectedLines() const {
    std::vector<std::size_t> lines;
    for (const QModelIndex& index : view_->selectionModel()->selectedRows())
        lines.push_back(model_->lineAt(index.row()));
    // Sorted by line, whatever order the rows were selected in.
    std::sort(lines.begin(), lines.end());
    return lines;
}

void TablePage::showLines(const std::vector<std::size_t>& lines) {
    if (lines.empty()) return;
    // rowOf is empty for a line the filter hides; if any line is hidden, the filter is cleared so
    // every line has a row to select.
    const auto hidden = [this](std::size_t line) { return !model_->rowOf(line); };
    if (std::any_of(lines.begin(), lines.end(), hidden)) filter_->clear();
    QItemSelection selection;
    for (const std::size_t line : lines) {
        const int row = *model_->rowOf(line);
        selection.select(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
    }
    const QModelIndex first = model_->index(*model_->rowOf(lines.front()), 0);
    // NoUpdate sets the current index without touching the selection built above.
    view_->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    view_->scrollTo(first);
}

void TablePage::updateButtons() {
    const auto selected = view_->selectionModel()->selectedRows().size();
    if (edit_) edit_->setEnabled(selected == 1);
    remove_->setEnabled(selected > 0);
    if (clear_) clear_->setEnabled(list_->size() > 0);
    if (!up_) return;
    // The same conditions moveSelected checks, so the buttons are enabled only when a move would
    // happen.
    const bool moving = selected > 0 && !model_->filtering() && movingAllowed();
    up_->setEnabled(moving);
    down_->setEnabled(moving);
}

}  // namespace tv
