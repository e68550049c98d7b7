#pragma once
// The account manager's list: one row per shown account in four columns, several rows
// selectable, sorted by a click on a column's header. The rows stay Windows-1252 bytes; only
// the cells painted are converted.
#include "editors/accounts/account_filter.h"

#include "common/strings.h"

#include <QTreeView>

#include <vector>

namespace tv {

class AccountListModel;

class AccountListWindow : public QTreeView {
    Q_OBJECT

  public:
    explicit AccountListWindow(QWidget* parent = nullptr);

    const std::vector<AccountRow>& rows() const;
    void clear();
    // Adds the rows at the end.
    void append(std::vector<AccountRow> more);
    void setRow(int row, AccountRow account);
    // Drops the rows of the accounts whose address (mailbox@domain, ignoring case) is named.
    void removeAccounts(const NoCaseSet& addresses);
    // The rows selected, top to bottom.
    std::vector<int> selectedRows() const;
    // The row the keyboard is on, else the first selected one; -1 for none.
    int currentRow() const;

    // A header click: the shared direction flips and the rows are sorted by that column.
    void sortBy(int column);

  private:
    AccountListModel* model_;
};

}  // namespace tv
