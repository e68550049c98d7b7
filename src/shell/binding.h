#pragma once
// Setting bindings: a page declares one Binding per control (where the value lives, its
// default, length, kind and label) and the framework creates, loads, corrects and saves the
// controls from that table. BindingRecord is the page's transfer record for such a table and
// holds every rule, so that it can be checked without widgets.
#include "store/key_store.h"
#include "store/settings_table.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

enum class BindingKind {
    Check,   // check box over a "Yes"/"No" key
    Text,    // edit field
    Number,  // edit field that takes digits only
};

// Corrections that Validate makes silently instead of refusing the value.
enum class Correction {
    None,
    BelowOneIsDefault,  // a number reading below 1, or an empty field, becomes the default
};

// A key reached with the library's key operations rather than a settings accessor.
struct KeyRef {
    std::string_view section;
    std::string_view key;
    int fileId = 0;
};

struct Binding {
    BindingKind kind;
    // Read and written through the settings accessors when set, else with the key operations.
    std::optional<Setting> setting;
    KeyRef where;
    std::string_view def;     // "Yes" or "No" for a check box
    std::size_t maxLen;       // most characters read and typed; unused for a check box
    std::string_view label;   // with its mnemonic; the check box text for a check box
    std::string_view suffix;  // a unit shown after a field ("minutes"), or empty
    Correction correction = Correction::None;
};

Binding checkBox(KeyRef where, bool def, std::string_view label);
Binding checkBox(Setting setting, std::string_view label);
Binding textField(KeyRef where, std::string_view def, std::size_t maxLen, std::string_view label,
                  std::string_view suffix = {});
Binding textField(Setting setting, std::string_view label, std::string_view suffix = {});
Binding numberField(KeyRef where, std::string_view def, std::size_t maxLen, std::string_view label,
                    std::string_view suffix = {}, Correction correction = Correction::None);
Binding numberField(Setting setting, std::string_view label, std::string_view suffix = {},
                    Correction correction = Correction::None);

// Position of the binding of that key in the table; throws std::out_of_range when there is
// none (a page naming a key it did not declare).
std::size_t bindingIndex(std::span<const Binding> table, std::string_view key);

class BindingRecord {
  public:
    struct Value {
        std::string text;      // fields
        bool checked = false;  // check boxes
    };

    explicit BindingRecord(std::span<const Binding> table);

    std::span<const Binding> table() const { return table_; }
    Value& operator[](std::size_t i) { return values_.at(i); }
    const Value& operator[](std::size_t i) const { return values_.at(i); }

    // Every value with its default.
    void load(KeyStore& store);
    // The silent corrections of the table, in table order.
    void correct();
    // Every value, changed or not; false when one could not be written.
    [[nodiscard]] bool save(KeyStore& store) const;

  private:
    std::span<const Binding> table_;
    std::vector<Value> values_;
};

}  // namespace tv
