/*
 * Keeps one text per binding in values_, beside loaded_, a copy taken at the last load, and finds
 * changes as differences between the two. load reads from the value source; correct and
 * rangeFailure apply the table's rules; save writes back only when some value differs. Switches,
 * which no source keeps, are derived once from the fields they enable, and while off they make
 * those fields save as their defaults.
 */
#include "shell/binding_record.h"

#include "common/strings.h"
#include "platform/profile.h"

#include <charconv>
#include <climits>

namespace tv {

namespace {

// A label as a sentence shows it: without its mnemonic marker.
std::string plainLabel(std::string_view label) {
    std::string text;
    for (std::size_t i = 0; i < label.size(); ++i) {
        // The '&' is skipped and the character after it kept, so "&Port" reads "Port" and "&&"
        // reads "&"; a trailing '&' stays.
        if (label[i] == '&' && i + 1 < label.size()) ++i;
        text += label[i];
    }
    return text;
}

// What names a control in a refusal: its label, or for one without a label the caption after it,
// showing the value refused in place of a "%d".
std::string controlName(const Binding& b, long long value) {
    if (!b.label.empty()) return plainLabel(b.label);
    std::string caption = plainLabel(b.suffix);
    // For a suffix "Keep %d days" and value 500 the name reads "Keep 500 days".
    if (const std::size_t at = caption.find("%d"); at != std::string::npos)
        caption.replace(at, 2, std::to_string(value));
    return caption;
}

}  // namespace

long long leadingNumber(std::string_view text) {
    const std::string trimmed = trim(text);
    std::string_view digits = trimmed;
    // std::from_chars takes a '-' but not a '+', so the plus is dropped first; text after the
    // digits is ignored ("30 min" gives 30), and no digits leave value at 0.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    long long value = 0;
    // Too many digits saturate: "-99999999999999999999" gives LLONG_MIN. digits is not empty here,
    // since empty text cannot overflow.
    if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec ==
        std::errc::result_out_of_range)
        return digits.front() == '-' ? LLONG_MIN : LLONG_MAX;
    return value;
}

BindingRecord::BindingRecord(std::span<const Binding> table)
    : table_(table), values_(table.size()), loaded_(table.size()) {}

const std::string& BindingRecord::text(std::string_view name) const {
    return values_[bindingIndex(table_, name)];
}

void BindingRecord::setText(std::string_view name, std::string value) {
    values_[bindingIndex(table_, name)] = std::move(value);
}

bool BindingRecord::flag(std::string_view name) const {
    return isYes(text(name));
}

// A flag that already reads as asked keeps its spelling.
void BindingRecord::setFlag(std::string_view name, bool on) {
    if (flag(name) != on) setText(name, on ? "Yes" : "No");
}

long long BindingRecord::number(std::string_view name) const {
    return leadingNumber(text(name));
}

void BindingRecord::load(ValueSource& source) {
    for (std::size_t i = 0; i < table_.size(); ++i)
        if (!table_[i].isKeptByPage()) values_[i] = source.read(table_[i].field);
    loaded_ = values_;
    if (!switchesDerived_) deriveSwitches();
    switchesDerived_ = true;
}

// A cleared check box differs from what was read, so that saving stores it cleared.
void BindingRecord::deriveSwitches() {
    for (std::size_t s = 0; s < table_.size(); ++s) {
        if (!table_[s].isSwitch()) continue;
        bool on = false;
        for (std::size_t i = 0; i < table_.size(); ++i)
            on = on || (enabledBySwitch(i) == s && !table_[i].isFlag() &&
                        table_[i].control != Control::EntryList && !values_[i].empty());
        // On when any non-flag, non-list field it enables holds text; off, the flags it enables
        // are reset to their defaults in values_ only.
        values_[s] = loaded_[s] = on ? "Yes" : "No";
        if (on) continue;
        for (std::size_t i = 0; i < table_.size(); ++i)
            if (enabledBySwitch(i) == s && table_[i].isFlag()) values_[i] = table_[i].field.def;
    }
}

std::size_t BindingRecord::enabledBySwitch(std::size_t i) const {
    const Binding& b = table_[i];
    if (b.enabledBy.empty()) return table_.size();
    const std::size_t by = bindingIndex(table_, b.enabledBy);
    // A binding enabled by a control that is not a switch reports none, so save writes its own
    // value.
    return table_[by].isSwitch() ? by : table_.size();
}

void BindingRecord::correct() {
    // "0", "" and "abc" all read as 0 and become the default; "5" stays.
    for (std::size_t i = 0; i < table_.size(); ++i)
        if (table_[i].correction == Correction::BelowOneIsDefault && leadingNumber(values_[i]) < 1)
            values_[i] = table_[i].field.def;
}

std::string BindingRecord::rangeFailure() const {
    for (std::size_t i = 0; i < table_.size(); ++i) {
        const Binding& b = table_[i];
        if ((b.control != Control::Number && b.control != Control::Slider) ||
            trim(values_[i]).empty())
            continue;
        const long long value = leadingNumber(values_[i]);
        // A non-empty field without digits reads as 0, so with range 1 to 60 "abc" is refused like
        // "0".
        if (value < b.low || value > b.high)
            return "\"" + controlName(b, value) + "\" takes a number from " +
                   std::to_string(b.low) + " to " + std::to_string(b.high) +
                   ".\r\n\r\nClick 'Ok' to continue";
    }
    return {};
}

bool BindingRecord::anyChanged() const {
    return values_ != loaded_;
}

void BindingRecord::save(ValueSource& source) const {
    if (!anyChanged()) return;
    for (std::size_t i = 0; i < table_.size(); ++i) {
        if (!table_[i].isWritten()) continue;
        const std::size_t by = enabledBySwitch(i);
        // A switch that does not read as yes makes every field it enables store its default.
        const bool off = by < table_.size() && !isYes(values_[by]);
        source.write(table_[i].field, off ? std::string(table_[i].field.def) : values_[i]);
    }
}

bool restoreDefaults(BindingRecord& record, Prompter& /*prompter*/) {
    for (std::size_t i = 0; i < record.table().size(); ++i)
        if (record.table()[i].isWritten())
            record.setAt(i, std::string(record.table()[i].field.def));
    // False tells the page nothing was stored yet; the defaults reach the files only when the page
    // is saved.
    return false;
}

}  // namespace tv
