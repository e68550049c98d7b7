#pragma once
// Bindings: a page declares one Binding per control, in the order the page shows them. A binding
// names its value (a FieldRef: a declared setting, an account field, a list property) and says
// how the value is shown: the control kind, its label and unit, choices, range, the group box it
// sits in, its indent, and the control whose state enables it. The framework creates, lays out,
// loads, corrects, checks and saves the controls from that table.
#include "store/field_ref.h"

#include <climits>
#include <cstddef>
#include <span>
#include <string_view>

namespace tv {

enum class Control {
    Check,      // check box over a flag
    Text,       // edit field
    Number,     // edit field that takes digits only, within a range
    Password,   // edit field that masks what is typed
    Radio,      // one radio button per choice; the value is the chosen choice's value
    DropDown,   // a list of choices, fixed or filled from the configuration
    Slider,     // a number within a range, set by dragging
    Directory,  // edit field with a Browse button that picks a directory
    File,       // edit field with a Browse button that picks a file
    EntryList,  // a list of entries, added from a box below it and removed one by one
    ReadOnly,   // shown, never written
    TimeOfDay,  // "HH:MM", 24-hour clock
};

// Corrections that the page makes silently instead of refusing the value.
enum class Correction {
    None,
    BelowOneIsDefault,  // a number reading below 1, or an empty field, becomes the default
};

// One choice of a radio group or drop-down: the stored value and what the control shows.
struct Choice {
    std::string_view value;
    std::string_view label;
};

// The Browse button of a file field and the chooser it opens, which starts in the application
// directory. Filters in the toolkit's form: "Scripts (*.rsp);;All files (*)".
struct FileChooser {
    std::string_view button;
    std::string_view title;
    std::string_view filters;
};

struct EntryListTexts;  // shell/entry_list_box.h

// Drop-downs filled from the configuration when the page opens, instead of fixed choices.
// StorageFormats: the storage-format scripts ("*.mbf") of the work directory, by name.
// AccountsWithNames: one "address (full name)" entry per account. Catalogs: the file catalogs
// ("*.cat") of the work directory, by name. PublicFolders: the public folders the download
// announced.
enum class ChoiceList {
    Fixed,
    Domains,
    Lists,
    Accounts,
    StorageFormats,
    AccountsWithNames,
    Catalogs,
    PublicFolders,
};

struct Binding {
    FieldRef field;
    Control control;
    std::string_view label;  // with its mnemonic; the check box text for a check box
    // A unit shown after the field ("minutes"), or empty; it carries the row's Alt letter when
    // the label has none. A slider's shows its value: after it, or in place of a "%d".
    std::string_view suffix;
    std::span<const Choice> choices = {};
    ChoiceList fill = ChoiceList::Fixed;
    bool editable = false;    // a drop-down that also takes typed text
    bool noneChoice = false;  // a drop-down that also offers an empty first choice: no value
    int low = 0;              // range of a number or slider; a number outside it is refused
    int high = INT_MAX;
    Correction correction = Correction::None;
    // Layout: consecutive bindings of one group share a group box of that title; an indent
    // lines a row up under the text of a check box one level up; a gap sets a row apart.
    std::string_view group = {};
    int indent = 0;
    bool gapBefore = false;
    // Enabled only while the control of this field name is checked (enablingValue empty) or
    // has that radio or drop-down choice made.
    std::string_view enabledBy = {};
    std::string_view enablingValue = {};
    // Loaded and saved as any other, but never enabled: the user sees the value and cannot change
    // it.
    bool disabled = false;
    const FileChooser* chooser = nullptr;     // of a file field, or a directory field's button
    const EntryListTexts* entries = nullptr;  // of an entry list
    // An edit field that takes only the characters (Windows-1252 bytes) this accepts: others are
    // never typed or pasted in. Null takes every character.
    bool (*takes)(char) = nullptr;

    // Modifiers, for tables that read as declarations.
    Binding inGroup(std::string_view title) const;
    Binding indented(int depth = 1) const;
    Binding afterGap() const;
    Binding enabledWhile(std::string_view name, std::string_view value = {}) const;
    Binding shownDisabled() const;
    Binding range(int from, int to) const;
    Binding corrected(Correction how) const;
    Binding typed() const;   // an editable drop-down
    Binding orNone() const;  // a drop-down whose value may be empty
    Binding takingOnly(bool (*accepts)(char)) const;

    bool isFlag() const { return control == Control::Check; }
    bool isKeptByPage() const { return field.source == FieldSource::Page; }
    bool isWritten() const { return control != Control::ReadOnly && !isKeptByPage(); }
    // A switch: a check box kept by the page, see switchBox.
    bool isSwitch() const { return isFlag() && isKeptByPage(); }
};

Binding checkBox(FieldRef field, std::string_view label);
// A check box that no keeper stores, for the fields that are enabled while it is checked: it
// loads checked when any of them other than a check box or a list holds a value; loaded
// unchecked, it clears the check boxes among them. While it is unchecked those fields are saved
// as their defaults, so that switching it off erases them.
Binding switchBox(std::string_view name, std::string_view label);
Binding textField(FieldRef field, std::string_view label, std::string_view suffix = {});
Binding numberField(FieldRef field, std::string_view label, std::string_view suffix = {});
Binding passwordField(FieldRef field, std::string_view label);
Binding radioGroup(FieldRef field, std::string_view label, std::span<const Choice> choices);
Binding dropDown(FieldRef field, std::string_view label, std::span<const Choice> choices);
Binding dropDown(FieldRef field, std::string_view label, ChoiceList fill);
Binding slider(FieldRef field, std::string_view label, int low, int high,
               std::string_view suffix = {});
// A chooser given to a directory field only names its Browse button.
Binding directoryField(FieldRef field, std::string_view label,
                       const FileChooser* chooser = nullptr);
Binding fileField(FieldRef field, std::string_view label, const FileChooser& chooser);
// A multi-string field, edited as a list under its caption (the label).
Binding entryList(FieldRef field, std::string_view label, const EntryListTexts& texts);
Binding readOnlyText(FieldRef field, std::string_view label);
Binding timeOfDay(FieldRef field, std::string_view label);

// Position of the binding of that field name in the table; throws std::out_of_range when there
// is none (a page naming a field it did not declare).
std::size_t bindingIndex(std::span<const Binding> table, std::string_view name);

}  // namespace tv
