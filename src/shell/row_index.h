#pragma once
// The rows of a table, kept for the check "is this row listed already?" ignoring case, so that
// a table of tens of thousands of rows answers without a scan.
#include <string>
#include <unordered_set>
#include <vector>

namespace tv {

using TableRow = std::vector<std::string>;

class RowIndex {
  public:
    void clear() { keys_.clear(); }
    void insert(const TableRow& row) { keys_.insert(key(row)); }
    // Takes one copy of the row: a file may list the same row twice.
    void erase(const TableRow& row);
    bool contains(const TableRow& row) const { return keys_.contains(key(row)); }

  private:
    static std::string key(const TableRow& row);

    std::unordered_multiset<std::string> keys_;
};

}  // namespace tv
