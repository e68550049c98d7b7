/*
 * Keeps a list page's stored lines and applies the configuration's column rules, row rules,
 * duplicate keys and ordering to each change. add and replace both run check, which turns typed
 * fields into one stored line. They then run findDuplicate, and finally either overwrite the row
 * in place or insert the line at its sorted position. A sorted list stays in case-insensitive
 * order through assign and insert; only a movable list is reordered by move.
 */
#include "shell/editable_list.h"

#include "common/strings.h"

#include <algorithm>

namespace tv {

namespace {

// Only typed columns are trimmed, defaulted, normalised and rule-checked; flag and choice values
// pass through as given.
bool isTyped(ColumnKind kind) {
    return kind == ColumnKind::Text || kind == ColumnKind::Number || kind == ColumnKind::Ip;
}

}  // namespace

EditableList::EditableList(ListConfig config, std::vector<std::string> lines)
    : config_(std::move(config)) {
    assign(std::move(lines));
}

void EditableList::assign(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    if (config_.order == ListOrder::Sorted)
        std::stable_sort(lines_.begin(), lines_.end(), lessNoCase);
}

std::vector<std::string> EditableList::fields(std::size_t row) const {
    return config_.format.split(lines_[row]);
}

EditableList::Result EditableList::add(std::vector<std::string> fields, Prompter& prompter) {
    return replace(size(), std::move(fields), prompter);
}

// `row` == size() adds.
EditableList::Result EditableList::replace(std::size_t row, std::vector<std::string> fields,
                                           Prompter& prompter) {
    // check may rewrite the fields: trimming, defaults and normalisation.
    std::optional<std::string> line = check(fields, prompter);
    if (!line) return {Outcome::Refused};
    // Skipping `row` lets an entry keep its own key in other letter case; twin == size() means no
    // duplicate.
    if (const std::size_t twin = findDuplicate(*line, row); twin < size()) {
        // With no refusal text nothing is shown, and the caller gets the existing row, for example
        // to select it.
        if (config_.duplicateRefusal.empty()) return {Outcome::AlreadyListed, twin};
        prompter.inform(config_.duplicateRefusal);
        return {Outcome::Refused};
    }
    // In an unsorted list the changed line keeps its place. In a sorted list it is erased and
    // reinserted, so the row can change: in [a, c, e], replacing row 0 by "d" erases to [c, e],
    // inserts at 1 and returns row 1.
    if (row < size() && config_.order != ListOrder::Sorted) {
        lines_[row] = std::move(*line);
        return {Outcome::Added, row};
    }
    if (row < size()) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(row));
    return {Outcome::Added, insert(std::move(*line))};
}

std::optional<std::string> EditableList::check(std::vector<std::string>& fields,
                                               Prompter& prompter) const {
    const auto refuse = [&](const std::string& refusal) {
        if (!refusal.empty()) prompter.inform(refusal);
        return std::nullopt;
    };
    const std::vector<ListColumn>& columns = config_.columns;
    // Missing fields become empty and extra ones are dropped.
    fields.resize(columns.size());
    // Every empty field is reported before any other refusal.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!isTyped(columns[i].kind)) continue;
        fields[i] = trim(fields[i]);
        if (fields[i].empty() && columns[i].required) return refuse(columns[i].emptyRefusal);
        // An optional empty field takes the column's default, which may itself be empty.
        if (fields[i].empty()) fields[i] = columns[i].emptyValue;
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Fields still empty after the defaults skip normalisation and rules; normalisation runs
        // before the rules see the value.
        if (!isTyped(columns[i].kind) || fields[i].empty()) continue;
        if (columns[i].normalise) fields[i] = columns[i].normalise(fields[i]);
        for (const EntryRule& rule : columns[i].rules)
            if (!rule.accepts(fields[i])) return refuse(rule.refusal);
    }
    for (const RowRule& rule : config_.rowRules)
        if (!rule.accepts(fields)) return refuse(rule.refusal);
    std::string line = config_.format.join(fields);
    // The line must split back into the same fields. A field holding the format's separator would
    // not, and is refused as unstorable.
    if (config_.format.split(line) != fields) return refuse(config_.unstorableRefusal);
    return line;
}

std::size_t EditableList::findDuplicate(const std::string& line, std::size_t except) const {
    const std::vector<std::size_t>& keys = config_.keyColumns;
    // Without key columns, whole lines are compared, ignoring letter case.
    if (keys.empty()) {
        for (std::size_t i = 0; i < size(); ++i)
            if (i != except && equalsNoCase(lines_[i], line)) return i;
        return size();
    }
    const std::vector<std::string> wanted = config_.format.split(line);
    for (std::size_t i = 0; i < size(); ++i) {
        if (i == except) continue;
        const std::vector<std::string> have = fields(i);
        if (std::all_of(keys.begin(), keys.end(),
                        [&](std::size_t k) { return equalsNoCase(have[k], wanted[k]); }))
            return i;
    }
    return size();
}

std::size_t EditableList::insert(std::string line) {
    // upper_bound places a new line after any that are equal to it, ignoring case.
    const auto at = config_.order == ListOrder::Sorted
                        ? std::upper_bound(lines_.begin(), lines_.end(), line, lessNoCase)
                        : lines_.end();
    const auto row = static_cast<std::size_t>(at - lines_.begin());
    lines_.insert(at, std::move(line));
    return row;
}

void EditableList::remove(std::span<const std::size_t> rows) {
    // Rows out of range are ignored and repeated rows do no harm; a single compaction pass keeps
    // the surviving lines in order.
    std::vector<bool> gone(size());
    for (const std::size_t row : rows)
        if (row < size()) gone[row] = true;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size(); ++i) {
        if (gone[i]) continue;
        if (kept != i) lines_[kept] = std::move(lines_[i]);
        ++kept;
    }
    lines_.resize(kept);
}

std::vector<std::size_t> EditableList::move(std::span<const std::size_t> rows, bool up) {
    std::vector<std::size_t> moved;
    for (const std::size_t row : rows)
        if (row < size()) moved.push_back(row);
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    // The rows are sorted and deduplicated; a list that is not movable returns them without moving
    // anything.
    if (config_.order != ListOrder::Movable) return moved;
    if (up) {
        std::size_t edge = 0;  // the first place still free to move into
        for (std::size_t& row : moved) {
            // A row standing at the edge stays, and the edge moves past it. For rows {0, 1, 3}
            // moving up, 0 and 1 stay and 3 swaps to 2, giving {0, 1, 2}.
            if (row != edge) {
                std::swap(lines_[row - 1], lines_[row]);
                --row;
            }
            edge = row + 1;
        }
    } else {
        std::size_t edge = size();  // one past the last place still free
        // The mirror of moving up, working from the last row towards the first.
        for (auto row = moved.rbegin(); row != moved.rend(); ++row) {
            if (*row + 1 != edge) {
                std::swap(lines_[*row], lines_[*row + 1]);
                ++*row;
            }
            edge = *row;
        }
    }
    return moved;
}

}  // namespace tv
