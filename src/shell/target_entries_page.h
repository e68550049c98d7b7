#pragma once
// A page of entries kept per target (a local IP, a domain) as numbered keys in the target's
// section, with options of each target beside them: a tree of every target's entries on the
// left, a new entry and the chosen target's options on the right. Nothing is written before
// OK; a target whose entries did not change keeps its keys as they stand.
#include "shell/row_index.h"
#include "shell/sheet_page.h"
#include "shell/target_tree_model.h"
#include "store/key_store.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTreeView;

namespace tv {

// An option of a target: a check box over a key of its own ("Yes"/"No"), or two radios over one
// key, the first chosen when the key holds `first` in any case.
struct TargetOption {
    std::string_view key;
    QString label;                // the check box, or the first radio
    QString secondLabel = {};     // the second radio; empty for a check box
    std::string_view first = {};  // radios: the values of the two choices
    std::string_view second = {};
    bool byDefault =
        true;  // the check box ticked, or the first radio chosen, when the key is absent
};

// A mode chosen for each new entry; the entry is stored as "entry,value".
struct EntryMode {
    QString label;
    std::string_view value;
};

struct TargetEntriesConfig {
    QString name;  // prefixes the names of the controls (for tests)
    int fileId;
    std::string_view entryPrefix;  // the numbered keys: prefix 0, 1, 2...
    std::size_t entryMax;          // characters a stored entry may hold
    std::string_view allTargets;   // the target that has no options
    QString rootNode;
    QString treeHeading;
    QString targetLabel;
    QString entryLabel;
    QString hint;
    std::vector<EntryMode> modes;  // none, or the radios of the new entry
    QString optionsTitle;
    std::vector<TargetOption> options;
    // The targets offered, in tree order.
    std::function<std::vector<std::string>(KeyStore&)> targets;
    // The entry for the typed text, or nothing when it is refused (the prompter has said why).
    std::function<std::optional<std::string>(std::string_view typed, Prompter&)> entry;
};

class TargetEntriesPage : public SheetPage {
    Q_OBJECT

  public:
    TargetEntriesPage(const QString& title, Prompter& prompter, KeyStore& store,
                      TargetEntriesConfig config);

    // Every target's entries as shown.
    const std::vector<TargetEntries>& shown() const { return model_->targets(); }

  protected:
    void setup() override;
    bool validate() override { return true; }
    std::string save() override;

  private:
    QWidget* makeEntryGroup();
    QGroupBox* makeOptionsGroup();
    // Ticked or chosen-first, per option.
    using OptionStates = std::vector<bool>;
    OptionStates readOptions(const std::string& target);
    OptionStates shownOptions() const;
    void showOptions(const OptionStates& states);
    void choose(const QString& target);
    void add();
    void removeSelected();
    std::optional<std::size_t> targetNumber(const std::string& target) const;
    bool isAllTargets(const std::string& target) const;
    bool writeOptions(const std::string& target, const OptionStates& states);

    KeyStore& store_;
    TargetEntriesConfig config_;
    TargetTreeModel* model_;
    QTreeView* tree_ = nullptr;
    QComboBox* target_ = nullptr;
    QLineEdit* entry_ = nullptr;
    std::vector<QRadioButton*> modes_;
    QGroupBox* optionsBox_ = nullptr;
    std::vector<std::vector<QAbstractButton*>> optionControls_;  // a check box or two radios each
    RowIndex listed_;  // {target, entry} of every entry shown
    std::vector<TargetEntries> loaded_;
    std::string current_;                              // the target whose options are shown
    bool optionsChanged_ = false;                      // since they were shown
    std::map<std::string, OptionStates> keptOptions_;  // to be written on OK
    bool allTargetsChosen_ = false;
};

}  // namespace tv
