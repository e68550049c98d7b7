#pragma once
// What a shared list page is told about the list it edits: how a stored line splits into
// columns, what each column's text must be, the texts that refuse an entry, and the order the
// list keeps. Refusal texts belong to each editor; an empty refusal turns an entry away
// without a message.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

inline constexpr const char* kNoValueRefusal =
    "You must enter an address to add to the list first.\r\n\r\nClick 'Ok' to continue";
inline constexpr const char* kUnstorableRefusal =
    "That entry holds a character that separates the parts of a list line.\r\n\r\nClick 'Ok' "
    "to continue";

// One check of one column's text, or of a whole row's fields.
struct EntryRule {
    std::function<bool(std::string_view)> accepts;
    std::string refusal;
};
struct RowRule {
    std::function<bool(const std::vector<std::string>&)> accepts;
    std::string refusal;
};

enum class ColumnKind {
    Text,
    Number,  // digits only
    Ip,      // digits, dots and wildcards
    Flag,    // a check box storing `on` or `off`
    Choice,  // a fixed drop-down of `choices`
};

// Text, Number and Ip fields are trimmed; an empty one is refused when required, else it takes
// the column's empty value. A non-empty one is normalised and then checked by the column's rules
// in order.
struct ListColumn {
    // Heads the column and labels the entry dialog's field; a '&' marks the field's mnemonic
    // and is not shown in the column head.
    std::string title = "&Value";
    std::string heading;  // heads the column instead of the title, when a long label needs it
    ColumnKind kind = ColumnKind::Text;
    std::size_t maxLength = 255;
    bool required = true;
    std::string emptyRefusal = kNoValueRefusal;
    // What an empty field that is not required stands for ("15" minutes, say).
    std::string emptyValue;
    std::function<std::string(std::string_view)> normalise;
    std::vector<EntryRule> rules;
    std::vector<std::string> choices;  // Choice: the first is the default
    std::string on = "Yes";            // Flag
    std::string off = "No";
};

// A stored line and the columns it shows as. `split` always yields one field per column, and
// `join` must be its inverse for every row the page accepts: a row that would not read back
// as it was entered is refused. The default: one value per line.
struct RowFormat {
    std::function<std::vector<std::string>(std::string_view line)> split =
        [](std::string_view line) { return std::vector<std::string>{std::string(line)}; };
    std::function<std::string(const std::vector<std::string>& fields)> join =
        [](const std::vector<std::string>& fields) { return fields.front(); };
};

enum class ListOrder {
    Kept,     // lines stay in their order; new ones are appended
    Sorted,   // lines are kept sorted ignoring case
    Movable,  // as Kept, and the user moves lines up and down
};

// The buttons beside the list. A page that adds or changes entries through controls of its own
// leaves out Add or Edit; a page whose own controls take the Edit button's letter renames it.
struct ListButtons {
    bool add = true;
    bool edit = true;
    std::string editLabel = "&Edit";
    std::string moveUp = "Move &up";
    std::string moveDown = "Move &down";
    // When set, a button that empties the list once `clearQuestion` is answered Yes; it is
    // enabled while the list holds an entry.
    std::string clear;
    std::string clearQuestion;
};

struct ListConfig {
    std::vector<ListColumn> columns = {ListColumn{}};
    RowFormat format;
    std::vector<RowRule> rowRules;  // after every column passed, in order
    // The columns that make two rows the same entry (ignoring case); none means the whole line.
    std::vector<std::size_t> keyColumns;
    // Empty: a duplicate is not added, and the entry already listed is shown instead.
    std::string duplicateRefusal;
    std::string unstorableRefusal = kUnstorableRefusal;
    ListOrder order = ListOrder::Kept;
    std::string hint;   // shown under the list
    std::string group;  // when set, a titled frame holds the list and its buttons
    ListButtons buttons;
};

}  // namespace tv
