/*
 * Sorts account rows by one column's text ignoring case, in a single direction shared by every
 * column and flipped before each sort.
 */
#include "editors/accounts/account_sort.h"

#include "common/strings.h"

#include <algorithm>

namespace tv {

namespace {

// Starts false, but sortByColumn flips it first, so the first sort is ascending: false becomes
// true.
bool ascending = false;

}  // namespace

bool MyAccountComparator::operator()(const AccountRow& a, const AccountRow& b) const {
    const std::string& x = columnText(a, column_);
    const std::string& y = columnText(b, column_);
    // Descending swaps the arguments instead of negating the result, which keeps the strict
    // ordering std::sort needs.
    return ascending_ ? lessNoCase(x, y) : lessNoCase(y, x);
}

bool sortAscending() {
    return ascending;
}

void sortByColumn(std::vector<AccountRow>& rows, int column) {
    ascending = !ascending;
    std::sort(rows.begin(), rows.end(), MyAccountComparator(column, ascending));
}

}  // namespace tv
