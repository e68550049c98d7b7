/*
 * Shows the account manager's rows in a QTreeView backed by AccountListModel. The model owns the
 * vector of AccountRow and converts a cell to QString only when the view asks for it. Every change
 * to the vector goes through the model's reset, row insertion or changed-row notice, so the view
 * and its selection never index stale rows. The row numbers that selectedRows and currentRow
 * return index that vector directly.
 */
#include "editors/accounts/account_list_window.h"

#include "editors/accounts/account_sort.h"
#include "shell/qt_text.h"

#include <QAbstractTableModel>
#include <QHeaderView>

#include <algorithm>
#include <array>
#include <iterator>

namespace tv {

namespace {

struct Column {
    const char* header;
    int width;  // pixels
};
// Column order and count follow kAccountColumns. The widths are pixels given to the view at
// construction.
constexpr std::array<Column, kAccountColumns> kColumns{{
    {"Domain", 100},
    {"Mailbox", 100},
    {"Real name", 120},
    {"Mail directory", 400},
}};

}  // namespace

class AccountListModel : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;

    // A flat table: any valid parent has no rows, so no item has children.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : kAccountColumns;
    }
    // Only display text is given. The index's row is taken as a position in rows.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        return toQString(columnText(rows[static_cast<std::size_t>(index.row())], index.column()));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return QString::fromLatin1(kColumns[static_cast<std::size_t>(section)].header);
    }

    // Changes that reorder or drop rows run between begin and end of a reset. The view then drops
    // the indexes and selection it held rather than pointing at moved rows.
    void reset(const std::function<void()>& change) {
        beginResetModel();
        change();
        endResetModel();
    }
    // One insertion for the lot: the view lays out once, and the selection stays.
    void append(std::vector<AccountRow> more) {
        // An empty batch returns early, because an insertion whose last row precedes its first is
        // not a valid range. With 30 rows and 10 more, rows 30 to 39 are announced.
        if (more.empty()) return;
        const int first = static_cast<int>(rows.size());
        beginInsertRows({}, first, first + static_cast<int>(more.size()) - 1);
        rows.insert(rows.end(), std::make_move_iterator(more.begin()),
                    std::make_move_iterator(more.end()));
        endInsertRows();
    }
    // Announces every column of the row, so the whole line repaints.
    void changedRow(int row) { emit dataChanged(index(row, 0), index(row, kAccountColumns - 1)); }

    std::vector<AccountRow> rows;
};

AccountListWindow::AccountListWindow(QWidget* parent)
    : QTreeView(parent), model_(new AccountListModel(this)) {
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Uniform row heights let the view size rows from one measurement.
    setUniformRowHeights(true);  // the view need not measure every row
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    for (int c = 0; c < kAccountColumns; ++c)
        setColumnWidth(c, kColumns[static_cast<std::size_t>(c)].width);
    // A header click sorts the whole vector by that column.
    connect(header(), &QHeaderView::sectionClicked, this, &AccountListWindow::sortBy);
}

const std::vector<AccountRow>& AccountListWindow::rows() const {
    return model_->rows;
}

void AccountListWindow::clear() {
    model_->reset([this] { model_->rows.clear(); });
}

void AccountListWindow::append(std::vector<AccountRow> more) {
    model_->append(std::move(more));
}

// The row must be a valid position; it is not checked here.
void AccountListWindow::setRow(int row, AccountRow account) {
    model_->rows[static_cast<std::size_t>(row)] = std::move(account);
    model_->changedRow(row);
}

// Each row's address is built as mailbox@domain, the same form the editor builds, and looked up in
// the set that ignores case.
void AccountListWindow::removeAccounts(const NoCaseSet& addresses) {
    model_->reset([&] {
        std::erase_if(model_->rows, [&](const AccountRow& row) {
            return addresses.contains(row.mailbox + "@" + row.domain);
        });
    });
}

std::vector<int> AccountListWindow::selectedRows() const {
    std::vector<int> selected;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        selected.push_back(index.row());
    // The selection model gives rows in the order they were selected, so they are sorted to run
    // top to bottom.
    std::sort(selected.begin(), selected.end());
    return selected;
}

int AccountListWindow::currentRow() const {
    // The keyboard's row counts only while it is selected. With the keyboard on row 5 and rows 2
    // and 8 selected, the result is 2.
    if (const QModelIndex current = currentIndex();
        current.isValid() && selectionModel()->isRowSelected(current.row()))
        return current.row();
    const std::vector<int> selected = selectedRows();
    return selected.empty() ? -1 : selected.front();
}

// Sorting runs as a reset, so the selection is cleared by the sort.
void AccountListWindow::sortBy(int column) {
    model_->reset([&] { tv::sortByColumn(model_->rows, column); });
}

}  // namespace tv
