#pragma once
// Sorting the account manager's rows by one column: one direction shared by every column and
// kept for the life of the program, flipped by each header click.
#include "editors/accounts/account_filter.h"

#include <vector>

namespace tv {

// Orders rows by a column's text ignoring case, ascending or descending.
class MyAccountComparator {
  public:
    MyAccountComparator(int column, bool ascending) : column_(column), ascending_(ascending) {}
    bool operator()(const AccountRow& a, const AccountRow& b) const;

  private:
    int column_;
    bool ascending_;
};

// The shared direction: off (descending) when the program starts.
bool sortAscending();
// A header click: flips the shared direction and sorts the rows by the column that way.
void sortByColumn(std::vector<AccountRow>& rows, int column);

}  // namespace tv
