#include "shell/row_index.h"

#include "common/strings.h"

namespace tv {

void RowIndex::erase(const TableRow& row) {
    if (const auto at = keys_.find(key(row)); at != keys_.end()) keys_.erase(at);
}

// Cells in small letters, each ended by NUL, which no cell holds.
std::string RowIndex::key(const TableRow& row) {
    std::string joined;
    for (const std::string& cell : row) {
        for (const char c : cell) joined.push_back(lowerAscii(c));
        joined.push_back('\0');
    }
    return joined;
}

}  // namespace tv
