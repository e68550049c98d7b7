/*
 * Builds Binding values for page tables. Each factory fills the field, control kind, label and
 * unit through make, then sets the one member its control needs: choices, list to fill, chooser,
 * list texts or range. Each modifier returns a changed copy, so a table entry reads as one chained
 * expression such as numberField(...).range(1, 60).inGroup(...). bindingIndex finds an entry by
 * field name.
 */
#include "shell/binding.h"

#include <stdexcept>
#include <string>

namespace tv {

namespace {

// Every member not named here keeps the struct's default: no group, no indent, enabled, fixed
// choices, range 0 to INT_MAX.
Binding make(FieldRef field, Control control, std::string_view label,
             std::string_view suffix = {}) {
    return Binding{.field = field, .control = control, .label = label, .suffix = suffix};
}

}  // namespace

// Each modifier copies *this and changes only its own member, so the binding it is called on stays
// as it was and calls chain in any order; a later call of the same modifier overrides an earlier
// one.
Binding Binding::inGroup(std::string_view title) const {
    Binding b = *this;
    b.group = title;
    return b;
}

Binding Binding::indented(int depth) const {
    Binding b = *this;
    b.indent = depth;
    return b;
}

Binding Binding::afterGap() const {
    Binding b = *this;
    b.gapBefore = true;
    return b;
}

Binding Binding::enabledWhile(std::string_view name, std::string_view value) const {
    Binding b = *this;
    b.enabledBy = name;
    b.enablingValue = value;
    return b;
}

Binding Binding::shownDisabled() const {
    Binding b = *this;
    b.disabled = true;
    return b;
}

Binding Binding::takingOnly(bool (*accepts)(char)) const {
    Binding b = *this;
    b.takes = accepts;
    return b;
}

Binding Binding::range(int from, int to) const {
    Binding b = *this;
    b.low = from;
    b.high = to;
    return b;
}

Binding Binding::corrected(Correction how) const {
    Binding b = *this;
    b.correction = how;
    return b;
}

Binding Binding::typed() const {
    Binding b = *this;
    b.editable = true;
    return b;
}

Binding Binding::orNone() const {
    Binding b = *this;
    b.noneChoice = true;
    return b;
}

Binding checkBox(FieldRef field, std::string_view label) {
    return make(field, Control::Check, label);
}

Binding switchBox(std::string_view name, std::string_view label) {
    // The FieldRef comes from FieldSource::Page, so isKeptByPage and isSwitch hold for it:
    // BindingRecord neither reads nor writes it and derives its value from the fields it enables.
    return checkBox(FieldRef(FieldSource::Page, 0, name, "No", 3), label);
}

Binding textField(FieldRef field, std::string_view label, std::string_view suffix) {
    return make(field, Control::Text, label, suffix);
}

Binding numberField(FieldRef field, std::string_view label, std::string_view suffix) {
    return make(field, Control::Number, label, suffix);
}

Binding passwordField(FieldRef field, std::string_view label) {
    return make(field, Control::Password, label);
}

Binding radioGroup(FieldRef field, std::string_view label, std::span<const Choice> choices) {
    Binding b = make(field, Control::Radio, label);
    b.choices = choices;
    return b;
}

Binding dropDown(FieldRef field, std::string_view label, std::span<const Choice> choices) {
    Binding b = make(field, Control::DropDown, label);
    b.choices = choices;
    return b;
}

Binding dropDown(FieldRef field, std::string_view label, ChoiceList fill) {
    Binding b = make(field, Control::DropDown, label);
    b.fill = fill;
    return b;
}

Binding slider(FieldRef field, std::string_view label, int low, int high, std::string_view suffix) {
    // The range goes through the modifier, so a later range() call on the result replaces it.
    return make(field, Control::Slider, label, suffix).range(low, high);
}

Binding directoryField(FieldRef field, std::string_view label, const FileChooser* chooser) {
    Binding b = make(field, Control::Directory, label);
    b.chooser = chooser;
    return b;
}

// Only the chooser's address is kept, so the FileChooser must outlive every copy of the binding;
// the same holds for the texts given to entryList.
Binding fileField(FieldRef field, std::string_view label, const FileChooser& chooser) {
    Binding b = make(field, Control::File, label);
    b.chooser = &chooser;
    return b;
}

Binding entryList(FieldRef field, std::string_view label, const EntryListTexts& texts) {
    Binding b = make(field, Control::EntryList, label);
    b.entries = &texts;
    return b;
}

Binding readOnlyText(FieldRef field, std::string_view label) {
    return make(field, Control::ReadOnly, label);
}

Binding timeOfDay(FieldRef field, std::string_view label) {
    return make(field, Control::TimeOfDay, label);
}

// A linear scan in table order: with two bindings of one name the first wins, and a name in no
// binding throws rather than giving a position past the end.
std::size_t bindingIndex(std::span<const Binding> table, std::string_view name) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].field.name == name) return i;
    throw std::out_of_range("no binding for " + std::string(name));
}

}  // namespace tv
