/*
 * Builds an entry table: a tree view over a TableRowsModel, a grid of fields under it and a row of
 * buttons. fields_ holds one widget per configured field, in config order. fields() reads those
 * widgets into a TableRow by position, and showFields writes one back the same way. Buttons run
 * through act, where Add and Replace pass the fields through config_.toRow and may be refused.
 * When addsOnce is set, listed_ mirrors the rows and is updated by every method that adds,
 * replaces or removes a row. Selecting a row fills the fields through config_.toFields.
 */
#include "shell/entry_table_box.h"

#include "common/strings.h"
#include "shell/qt_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace tv {

namespace {

// The texts a check-box field reads as and is shown from.
constexpr const char* kYes = "Yes";
constexpr const char* kNo = "No";

QStringList columnTitles(const std::vector<TableColumn>& columns) {
    QStringList titles;
    for (const TableColumn& column : columns) titles << column.title;
    return titles;
}

// A drop-down, or a box of radio buttons held in a button group whose ids are the positions.
QWidget* makeChoiceField(const EntryField& field, QWidget* parent) {
    // A choice field reads as the chosen position, and the drop-down starts at -1, meaning nothing
    // chosen.
    if (!field.radios) {
        auto* combo = new QComboBox(parent);
        combo->addItems(field.choices);
        combo->setCurrentIndex(-1);
        return combo;
    }
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < field.choices.size(); ++i) {
        auto* radio = new QRadioButton(field.choices[i], box);
        // The button id is its position, so checkedId gives the position directly, or -1 while no
        // radio is checked.
        group->addButton(radio, i);
        column->addWidget(radio);
    }
    return box;
}

std::string position(int index) {
    // -1 becomes the empty string and 2 becomes "2", matching the field format of EntryField.
    return index < 0 ? std::string() : std::to_string(index);
}

// This is the inverse of position: "" or any non-number gives -1, which clears the combo box or
// unchecks every radio.
int chosenPosition(const std::string& value) {
    bool ok = false;
    const int index = QString::fromStdString(value).toInt(&ok);
    return ok ? index : -1;
}

}  // namespace

EntryTableBox::EntryTableBox(EntryTableConfig config, Prompter& prompter, const QString& name,
                             QWidget* parent)
    : QWidget(parent),
      config_(std::move(config)),
      prompter_(prompter),
      model_(new TableRowsModel(columnTitles(config_.columns), this)),
      table_(new QTreeView(this)) {
    table_->setObjectName(name);
    table_->setModel(model_);
    table_->setRootIsDecorated(false);
    table_->setAllColumnsShowFocus(true);
    table_->setUniformRowHeights(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(config_.removesSeveral ? QAbstractItemView::ExtendedSelection
                                                    : QAbstractItemView::SingleSelection);
    // Without the last section stretching, every column keeps its configured pixel width.
    table_->header()->setStretchLastSection(false);
    for (std::size_t i = 0; i < config_.columns.size(); ++i)
        table_->header()->resizeSection(static_cast<int>(i), config_.columns[i].width);

    auto* grid = new QGridLayout;
    // Each branch pushes exactly one widget, so fields_[i] belongs to config_.fields[i] and to
    // value i of a TableRow.
    for (const EntryField& field : config_.fields) {
        const int row = grid->rowCount();
        if (field.flag) {
            auto* box = new QCheckBox(field.label, this);
            box->setObjectName(field.name);
            grid->addWidget(box, row, 0, 1, 2);
            fields_.push_back(box);
            continue;
        }
        if (!field.choices.isEmpty()) {
            QWidget* choice = makeChoiceField(field, this);
            choice->setObjectName(field.name);
            auto* label = new QLabel(field.label, this);
            label->setBuddy(choice);
            // The top alignment keeps the label beside the first radio button rather than centred
            // on the column.
            grid->addWidget(label, row, 0, Qt::AlignTop);
            grid->addWidget(choice, row, 1);
            fields_.push_back(choice);
            continue;
        }
        auto* edit = new QLineEdit(this);
        edit->setObjectName(field.name);
        edit->setMaxLength(field.maxLength);
        if (field.masked) edit->setEchoMode(QLineEdit::Password);
        if (field.digits)
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]*")), edit));
        auto* label = new QLabel(field.label, this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        if (!field.suffix.isEmpty()) grid->addWidget(new QLabel(field.suffix, this), row, 2);
        fields_.push_back(edit);
    }
    // Only the field column widens with the box; labels and suffixes keep their size.
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    for (const EntryTableButton& button : config_.buttons) {
        auto* push = new QPushButton(button.label, this);
        push->setAutoDefault(false);
        buttons->addWidget(push);
        // The lambda holds a reference into config_.buttons, so that vector must not change size
        // after construction.
        connect(push, &QPushButton::clicked, this, [this, &button] { act(button); });
    }
    buttons->addStretch();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Without a title function there is no label, and showTitle then does nothing.
    if (config_.title) {
        title_ = new QLabel(this);
        column->addWidget(title_);
        showTitle();
    }
    column->addWidget(table_, 1);
    column->addLayout(grid);
    column->addLayout(buttons);

    // One control of its page: tab order places it, its table first, as a whole.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(table_);

    if (config_.sortAscending) {
        table_->header()->setSectionsClickable(true);
        connect(table_->header(), &QHeaderView::sectionClicked, this,
                [this](int section) { sortBy(section); });
    }
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Only the first selected row fills the fields; when the selection is cleared, the fields
        // keep what they show.
        if (const std::optional<std::size_t> row = selected())
            showFields(config_.toFields(rows()[*row]));
    });
}

void EntryTableBox::setRows(std::vector<TableRow> rows) {
    listed_.clear();
    // listed_ is rebuilt from the new rows, so it never keeps rows that are gone.
    if (config_.addsOnce)
        for (const TableRow& row : rows) listed_.insert(row);
    model_->reset(std::move(rows));
    showTitle();
}

void EntryTableBox::appendRow(TableRow row) {
    if (config_.addsOnce) listed_.insert(row);
    model_->append(std::move(row));
    showTitle();
}

void EntryTableBox::removeRow(std::size_t row) {
    // The row is dropped from listed_ before the model removes it, while rows()[row] still names
    // it.
    if (config_.addsOnce) listed_.erase(rows()[row]);
    model_->remove(row);
    table_->clearSelection();
    showTitle();
}

void EntryTableBox::sortBy(int column) {
    if (!config_.sortAscending) return;
    *config_.sortAscending = !*config_.sortAscending;
    const bool ascending = *config_.sortAscending;
    const auto col = static_cast<std::size_t>(column);
    std::vector<TableRow> sorted = rows();
    // stable_sort keeps equal texts in their present order, and setRows then rebuilds listed_ and
    // the title.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const TableRow& a, const TableRow& b) {
        return ascending ? lessNoCase(a[col], b[col]) : lessNoCase(b[col], a[col]);
    });
    setRows(std::move(sorted));
}

void EntryTableBox::showTitle() {
    if (title_) title_->setText(config_.title(rows().size()));
}

void EntryTableBox::focusField(std::size_t field) {
    fields_[field]->setFocus();
}

TableRow EntryTableBox::fields() const {
    TableRow values;
    for (QWidget* field : fields_) {
        // Widgets are told apart by type: check box, combo box, a box holding a radio group, else
        // the line edit the constructor made.
        if (auto* box = qobject_cast<QCheckBox*>(field))
            values.emplace_back(box->isChecked() ? kYes : kNo);
        else if (auto* combo = qobject_cast<QComboBox*>(field))
            values.push_back(position(combo->currentIndex()));
        else if (auto* group = field->findChild<QButtonGroup*>())
            values.push_back(position(group->checkedId()));
        else
            values.push_back(toCp1252(static_cast<QLineEdit*>(field)->text()));
    }
    return values;
}

void EntryTableBox::showFields(const TableRow& values) {
    // Only the shorter of the two lengths is filled, and any remaining fields keep their content.
    for (std::size_t i = 0; i < fields_.size() && i < values.size(); ++i) {
        if (auto* box = qobject_cast<QCheckBox*>(fields_[i])) {
            box->setChecked(values[i] == kYes);
        } else if (auto* combo = qobject_cast<QComboBox*>(fields_[i])) {
            combo->setCurrentIndex(chosenPosition(values[i]));
        } else if (auto* group = fields_[i]->findChild<QButtonGroup*>()) {
            // Unchecking one of an exclusive group takes lifting the exclusion for a moment.
            group->setExclusive(false);
            const int chosen = chosenPosition(values[i]);
            // With exclusion lifted, a chosen value of -1 leaves every radio unchecked.
            for (QAbstractButton* radio : group->buttons())
                radio->setChecked(group->id(radio) == chosen);
            group->setExclusive(true);
        } else
            static_cast<QLineEdit*>(fields_[i])->setText(toQString(values[i]));
    }
}

void EntryTableBox::act(const EntryTableButton& button) {
    // The selected row is read once, before any action changes the table.
    const std::optional<std::size_t> row = selected();
    switch (button.action) {
        case EntryTableButton::Action::Add:
            add();
            return;
        case EntryTableButton::Action::Remove:
            removeSelected();
            return;
        case EntryTableButton::Action::Replace:
            if (!row) return;
            // A refused Replace leaves the selected row as it was.
            if (std::optional<TableRow> made = config_.toRow(fields(), prompter_)) {
                replaceRow(*row, std::move(*made));
            }
            return;
        case EntryTableButton::Action::Change: {
            if (!row) return;
            // Change edits a copy of the row with the page's rule and never passes it through
            // toRow.
            TableRow changed = rows()[*row];
            button.change(changed);
            replaceRow(*row, std::move(changed));
            return;
        }
        case EntryTableButton::Action::Custom:
            button.run(*this);
            return;
    }
}

void EntryTableBox::add() {
    std::optional<TableRow> made = config_.toRow(fields(), prompter_);
    if (!made) return;
    if (config_.addsOnce) {
        // A row already listed is not added, but the fields are still emptied.
        if (!listed_.contains(*made)) appendRow(std::move(*made));
        // Empty values leave check boxes unchecked, choices at -1 and texts blank.
        showFields(TableRow(fields_.size()));
        return;
    }
    // Without addsOnce, duplicates are appended and the fields keep their values.
    appendRow(std::move(*made));
}

// From the last selected row up, so that the rows still to go keep their places.
void EntryTableBox::removeSelected() {
    std::vector<std::size_t> selectedRows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        selectedRows.push_back(static_cast<std::size_t>(index.row()));
    // Descending order, for example rows 3 and then 1, so removing 3 does not shift row 1.
    std::sort(selectedRows.rbegin(), selectedRows.rend());
    for (const std::size_t row : selectedRows) {
        if (config_.addsOnce) listed_.erase(rows()[row]);
        model_->remove(row);
    }
    // Nothing stays selected, so that the next click on any row fills the fields.
    table_->clearSelection();
    showTitle();
}

void EntryTableBox::replaceRow(std::size_t row, TableRow with) {
    if (config_.addsOnce) {
        // The old row leaves listed_ before the new one enters, so replacing a row with itself
        // keeps it listed.
        listed_.erase(rows()[row]);
        listed_.insert(with);
    }
    model_->replace(row, std::move(with));
}

// The first of the selected rows, in the order they were selected.
std::optional<std::size_t> EntryTableBox::selected() const {
    const QModelIndexList selectedRows = table_->selectionModel()->selectedRows();
    if (selectedRows.isEmpty()) return std::nullopt;
    // With no selection this returns nothing, and act then ignores Replace and Change.
    return static_cast<std::size_t>(selectedRows.front().row());
}

}  // namespace tv
