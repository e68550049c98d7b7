#pragma once
// The transfer record of a binding table: one text per binding, read from a value source, changed
// by the controls and the page's rules, and written back when the page changed.
// Everything here works without widgets, so that a page's rules are tested as tables.
#include "session/prompter.h"
#include "shell/binding.h"
#include "store/value_source.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class BindingRecord {
  public:
    explicit BindingRecord(std::span<const Binding> table);

    std::span<const Binding> table() const { return table_; }

    // By position in the table.
    const std::string& at(std::size_t i) const { return values_.at(i); }
    void setAt(std::size_t i, std::string value) { values_.at(i) = std::move(value); }
    // By field name; a name the table does not declare throws std::out_of_range.
    const std::string& text(std::string_view name) const;
    void setText(std::string_view name, std::string value);
    bool flag(std::string_view name) const;
    void setFlag(std::string_view name, bool on);
    // The number a field reads as: leading blanks, an optional sign and the digits that
    // follow; 0 when there is none.
    long long number(std::string_view name) const;

    // Every value, remembered as read. The first load derives the switches from the values they
    // enable; a later one (the source as the page left it) keeps them as the user set them.
    void load(ValueSource& source);
    // The silent corrections of the table, in table order.
    void correct();
    // The message for the first number or slider outside its range, in table order; empty when
    // every one is in range. An empty field is not checked.
    std::string rangeFailure() const;
    bool changed(std::size_t i) const { return values_.at(i) != loaded_.at(i); }
    bool anyChanged() const;
    // Writes every value once any of them differs from what was read, and nothing otherwise,
    // so that an unchanged page leaves every file as it was; the caller commits the source. A
    // field enabled by a switch that is off is written as its default.
    void save(ValueSource& source) const;

  private:
    void deriveSwitches();
    // The position of the switch that enables binding i; the table's size when none does.
    std::size_t enabledBySwitch(std::size_t i) const;

    std::span<const Binding> table_;
    std::vector<std::string> values_;
    std::vector<std::string> loaded_;
    bool switchesDerived_ = false;
};

// A page's cross-field checks and silent corrections, in the page's order: the first failed
// check shows its message through the prompter and returns false.
using PageRules = std::function<bool(BindingRecord& record, Prompter& prompter)>;

// A button of a page that changes the values shown (to the installation defaults, say); the
// page takes its controls into the record first and shows the record afterwards. It returns
// true when it also stored settings at once, so that the editor counts as having changed the
// configuration even if it is then cancelled.
struct PageAction {
    std::string_view label;
    std::function<bool(BindingRecord& record, Prompter& prompter)> run;
    bool enabled = true;  // false: shown, but not offered on this record
    // Offered only while the check box of this field name is checked (empty: always).
    std::string_view enabledWhile = {};
    // The object name of the control the button stands beside (a radio button's is
    // "field:value"), instead of in the row under the controls.
    std::string_view beside = {};
};

// Every written value back to its field's default; stores nothing.
bool restoreDefaults(BindingRecord& record, Prompter& prompter);

long long leadingNumber(std::string_view text);

}  // namespace tv
