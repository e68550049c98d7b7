// Sorting the account manager's rows: each column's text ignoring case, either way.
#include "editors/accounts/account_sort.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace tv {
namespace {

// Every column's order differs from the row order, and "Bob" against "ann" only sorts as expected
// when case is ignored, since 'B' comes before 'a' in plain byte order.
const std::vector<AccountRow> kRows = {
    {"b.test", "carol", "carol White", "C:\\C\\"},
    {"A.test", "Bob", "Ann Lee", "C:\\B\\"},
    {"c.test", "ann", "bob Stone", "C:\\A\\"},
};

// Collects column c's text of each row, in row order.
std::vector<std::string> column(const std::vector<AccountRow>& rows, int c) {
    std::vector<std::string> texts;
    for (const AccountRow& row : rows) texts.push_back(columnText(row, c));
    return texts;
}

TEST(AccountSort, EachColumnOrdersByItsTextIgnoringCase) {
    struct Case {
        int column;
        bool ascending;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {0, true, {"A.test", "b.test", "c.test"}},
        {0, false, {"c.test", "b.test", "A.test"}},
        {1, true, {"ann", "Bob", "carol"}},
        {2, true, {"Ann Lee", "bob Stone", "carol White"}},
        {3, false, {"C:\\C\\", "C:\\B\\", "C:\\A\\"}},
    };
    for (const Case& c : cases) {
        std::vector<AccountRow> rows = kRows;
        // The comparator is built from the column and the direction, and std::sort uses it as a
        // strict ordering.
        std::sort(rows.begin(), rows.end(), MyAccountComparator(c.column, c.ascending));
        EXPECT_EQ(column(rows, c.column), c.order) << c.column << (c.ascending ? " up" : " down");
    }
}

}  // namespace
}  // namespace tv
