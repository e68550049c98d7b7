/*
 * Builds a page that lists each target's numbered entries in a tree and edits one target's options
 * at a time. setup reads every target's entries into loaded_ and the model, and records each
 * {target, entry} pair in listed_ so add can refuse duplicates. Choosing a target, from the combo
 * or a tree node, stashes the previous target's changed options in keptOptions_ if the user
 * agrees, then shows the new target's stashed or stored options. save writes, in one store batch,
 * only targets whose entries differ from loaded_, then the stashed options, and reports what
 * failed.
 */
#include "shell/target_entries_page.h"

#include "common/strings.h"
#include "shell/numbered_keys.h"
#include "shell/qt_text.h"
#include "store/write_failure.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace tv {

namespace {

// %1 is replaced with the target being left; a Yes answer keeps its shown options for saving.
constexpr const char* kSaveFirst =
    "Do you want to save the changes you've made to %1 first?\r\n\r\nClick 'Yes' to save your "
    "changes\r\nClick 'No' to discard them.";

constexpr std::size_t kModeSeparator = 1;  // the comma between an entry and its mode

// The longest stored mode value, 0 when there are no modes; it reserves room in the entry field.
std::size_t longestMode(const std::vector<EntryMode>& modes) {
    std::size_t longest = 0;
    for (const EntryMode& mode : modes) longest = std::max(longest, mode.value.size());
    return longest;
}

}  // namespace

TargetEntriesPage::TargetEntriesPage(const QString& title, Prompter& prompter, KeyStore& store,
                                     TargetEntriesConfig config)
    : SheetPage(title, prompter),
      store_(store),
      config_(std::move(config)),
      model_(new TargetTreeModel(config_.rootNode, config_.treeHeading, this)) {}

void TargetEntriesPage::setup() {
    tree_ = new QTreeView(this);
    tree_->setObjectName(config_.name + QStringLiteral("Tree"));
    tree_->setModel(model_);
    tree_->setUniformRowHeights(true);
    tree_->header()->setStretchLastSection(true);

    // The entry and option groups create target_ and optionsBox_, which choose uses further down,
    // so they must be built first.
    auto* right = new QVBoxLayout;
    right->addWidget(makeEntryGroup());
    right->addWidget(makeOptionsGroup());
    right->addStretch();
    auto* row = new QHBoxLayout(this);
    row->addWidget(tree_, 1);
    row->addLayout(right, 1);

    for (const std::string& target : config_.targets(store_)) {
        TargetEntries entries{
            target,
            NumberedKeys{target, config_.entryPrefix, config_.fileId, config_.entryMax}.read(
                store_)};
        // Every loaded pair goes into listed_, so a duplicate typed later is not added a second
        // time.
        for (const std::string& entry : entries.entries) listed_.insert({target, entry});
        loaded_.push_back(std::move(entries));
    }
    model_->reset(loaded_);
    // The root and every target are expanded so all entries show at once.
    tree_->expand(model_->rootIndex());
    for (std::size_t i = 0; i < loaded_.size(); ++i) tree_->expand(model_->targetIndex(i));

    QStringList names;
    for (const TargetEntries& target : loaded_) names << toQString(target.target);
    // The combo lists targets sorted without regard to case while the tree keeps config order, so
    // combo positions don't match tree rows; lookups go by name through targetNumber.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    target_->addItems(names);
    if (!names.isEmpty()) choose(names.front());
    connect(target_, &QComboBox::activated, this,
            [this](int index) { choose(target_->itemText(index)); });
    // Moving the tree's current node to a target node switches the combo and options to it; entry
    // nodes and the root leave the choice as it is.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                const std::optional<TargetTreeModel::Place> at = model_->place(index);
                if (!at || at->entry) return;
                const QString name = toQString(shown()[at->target].target);
                target_->setCurrentText(name);
                choose(name);
            });
}

QWidget* TargetEntriesPage::makeEntryGroup() {
    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout;
    target_ = new QComboBox(group);
    target_->setObjectName(config_.name + QStringLiteral("Target"));
    auto* targetLabel = new QLabel(config_.targetLabel, group);
    targetLabel->setBuddy(target_);
    grid->addWidget(targetLabel, 0, 0);
    grid->addWidget(target_, 0, 1);
    entry_ = new QLineEdit(group);
    entry_->setObjectName(config_.name + QStringLiteral("Entry"));
    // Room for the mode that follows the entry: a longer value would be cut when read back.
    const std::size_t room =
        config_.entryMax -
        (config_.modes.empty() ? 0 : kModeSeparator + longestMode(config_.modes));
    // For example, entryMax 100 with mode values "0" and "12" leaves 100 - (1 + 2) = 97
    // characters.
    entry_->setMaxLength(static_cast<int>(room));
    auto* entryLabel = new QLabel(config_.entryLabel, group);
    entryLabel->setBuddy(entry_);
    grid->addWidget(entryLabel, 1, 0);
    grid->addWidget(entry_, 1, 1);

    auto* hint = new QLabel(config_.hint, group);
    hint->setWordWrap(true);
    auto* column = new QVBoxLayout(group);
    column->addLayout(grid);
    column->addWidget(hint);
    for (const EntryMode& mode : config_.modes) {
        auto* radio = new QRadioButton(mode.label, group);
        column->addWidget(radio);
        modes_.push_back(radio);
    }
    // The first mode starts chosen, and the radios share one parent, so exactly one mode is chosen
    // for each new entry.
    if (!modes_.empty()) modes_.front()->setChecked(true);

    auto* buttons = new QHBoxLayout;
    auto* addButton = new QPushButton(QStringLiteral("A&dd"), group);
    auto* removeButton = new QPushButton(QStringLiteral("&Remove"), group);
    for (QPushButton* button : {addButton, removeButton}) {
        // Not auto-default, so neither becomes the button that Return presses.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    column->addLayout(buttons);
    connect(addButton, &QPushButton::clicked, this, [this] { add(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { removeSelected(); });
    return group;
}

QGroupBox* TargetEntriesPage::makeOptionsGroup() {
    optionsBox_ = new QGroupBox(config_.optionsTitle, this);
    auto* column = new QVBoxLayout(optionsBox_);
    for (const TargetOption& option : config_.options) {
        std::vector<QAbstractButton*> controls;
        // An empty second label makes a check box; otherwise two radios share the key, the first
        // standing for `first`.
        if (option.secondLabel.isEmpty()) {
            controls.push_back(new QCheckBox(option.label, optionsBox_));
        } else {
            controls.push_back(new QRadioButton(option.label, optionsBox_));
            controls.push_back(new QRadioButton(option.secondLabel, optionsBox_));
        }
        for (QAbstractButton* control : controls) {
            control->setObjectName(config_.name + toQString(option.key));
            column->addWidget(control);
            // Any click marks the shown options changed, which makes choose ask before switching
            // away and save keep them.
            connect(control, &QAbstractButton::clicked, this, [this] { optionsChanged_ = true; });
        }
        optionControls_.push_back(std::move(controls));
    }
    return optionsBox_;
}

// Reads a target's options, using byDefault when a key is absent; a radio option is on when the
// stored value equals `first` ignoring case, so any other value picks the second radio.
TargetEntriesPage::OptionStates TargetEntriesPage::readOptions(const std::string& target) {
    OptionStates states;
    for (const TargetOption& option : config_.options) {
        if (option.secondLabel.isEmpty()) {
            states.push_back(store_.getBool(target, option.key, option.byDefault, config_.fileId));
            continue;
        }
        const std::string value = store_.getString(
            target, option.key, option.byDefault ? option.first : option.second, 0, config_.fileId);
        states.push_back(equalsNoCase(value, option.first));
    }
    return states;
}

TargetEntriesPage::OptionStates TargetEntriesPage::shownOptions() const {
    OptionStates states;
    // Only the first control's state counts: the check box, or the first radio.
    for (const std::vector<QAbstractButton*>& controls : optionControls_)
        states.push_back(controls.front()->isChecked());
    return states;
}

void TargetEntriesPage::showOptions(const OptionStates& states) {
    for (std::size_t i = 0; i < optionControls_.size(); ++i) {
        const std::vector<QAbstractButton*>& controls = optionControls_[i];
        // A missing state counts as off; an empty vector clears every control, as for the
        // all-targets choice.
        const bool on = i < states.size() && states[i];
        // Radios are cleared one by one: two exclusive radios cannot both be unchecked.
        for (QAbstractButton* control : controls) control->setAutoExclusive(false);
        controls.front()->setChecked(on);
        // The second radio is chosen when the first is off, except for empty states, where both
        // stay clear.
        if (controls.size() > 1) controls.back()->setChecked(!on && !states.empty());
        // Exclusivity is turned back on so the user can still pick only one.
        for (QAbstractButton* control : controls) control->setAutoExclusive(true);
    }
}

void TargetEntriesPage::choose(const QString& name) {
    const std::string target = toCp1252(name);
    // Picking the target already shown does nothing, so unsaved option changes stay on screen.
    if (target == current_) return;
    // Yes stashes the shown options for save, No drops them; either way the flag resets for the
    // next target.
    if (optionsChanged_ &&
        prompter().ask(toCp1252(QString::fromLatin1(kSaveFirst).arg(toQString(current_)))))
        keptOptions_[current_] = shownOptions();
    optionsChanged_ = false;
    current_ = target;
    // The all-targets choice has no options: the box is emptied and disabled, and save later
    // deletes any option keys found under it.
    if (isAllTargets(target)) {
        allTargetsChosen_ = true;
        showOptions({});
        optionsBox_->setEnabled(false);
        return;
    }
    const auto kept = keptOptions_.find(target);
    // A stashed state wins over the store, so a target visited again shows what the user left.
    showOptions(kept != keptOptions_.end() ? kept->second : readOptions(target));
    optionsBox_->setEnabled(true);
}

void TargetEntriesPage::add() {
    // config_.entry vets the typed text; a refusal has already been reported, so nothing more
    // happens.
    std::optional<std::string> made = config_.entry(toCp1252(entry_->text()), prompter());
    if (!made) return;
    for (std::size_t i = 0; i < modes_.size(); ++i)
        if (modes_[i]->isChecked()) *made += "," + std::string(config_.modes[i].value);
    // The combo text is matched by name because its order differs from the tree's.
    const std::optional<std::size_t> target = targetNumber(toCp1252(target_->currentText()));
    if (!target) return;
    const TableRow row{shown()[*target].target, *made};
    // An entry already listed under the target is not added again, though the field is still
    // cleared.
    if (!listed_.contains(row)) {
        listed_.insert(row);
        model_->append(*target, std::move(*made));
        tree_->expand(model_->targetIndex(*target));
    }
    entry_->clear();
    entry_->setFocus();
}

void TargetEntriesPage::removeSelected() {
    // Only an entry node can be removed; the root or a target node is ignored.
    const std::optional<TargetTreeModel::Place> at = model_->place(tree_->currentIndex());
    if (!at || !at->entry) return;
    const TargetEntries& target = shown()[at->target];
    // The pair leaves listed_ so the same entry may be added again.
    listed_.erase({target.target, target.entries[*at->entry]});
    model_->remove(at->target, *at->entry);
}

std::optional<std::size_t> TargetEntriesPage::targetNumber(const std::string& target) const {
    for (std::size_t i = 0; i < shown().size(); ++i)
        if (shown()[i].target == target) return i;
    return std::nullopt;
}

bool TargetEntriesPage::isAllTargets(const std::string& target) const {
    return target == config_.allTargets;
}

// Writes options in config order and stops at the first failed write; `states` must hold one value
// per option.
bool TargetEntriesPage::writeOptions(const std::string& target, const OptionStates& states) {
    for (std::size_t i = 0; i < config_.options.size(); ++i) {
        const TargetOption& option = config_.options[i];
        const bool written =
            option.secondLabel.isEmpty()
                ? store_.setBool(target, option.key, states[i], config_.fileId)
                : store_.setString(target, option.key, states[i] ? option.first : option.second,
                                   config_.fileId);
        if (!written) return false;
    }
    return true;
}

// Targets whose entries are unchanged keep their keys where they stand: rewriting them would
// move them behind the target's options.
std::string TargetEntriesPage::save() {
    // Options edited on the current target are kept as if confirmed; the all-targets choice has
    // none to keep.
    if (optionsChanged_ && !isAllTargets(current_)) keptOptions_[current_] = shownOptions();
    optionsChanged_ = false;
    bool written = true;
    // All writes go into one batch; commitBatch returns the names that failed, fed to
    // writeFailedText.
    store_.beginBatch();
    for (std::size_t i = 0; i < shown().size(); ++i) {
        const TargetEntries& target = shown()[i];
        // A target unchanged since load is skipped; the comparison covers its name and every entry
        // in order.
        if (i < loaded_.size() && loaded_[i] == target) continue;
        // The call comes before `&& written`, so one failure doesn't stop later targets from being
        // written.
        written = NumberedKeys{target.target, config_.entryPrefix, config_.fileId}.write(
                      store_, target.entries) &&
                  written;
    }
    for (const auto& [target, states] : keptOptions_)
        written = writeOptions(target, states) && written;
    // Once the all-targets choice has been shown, any option key holding a value under it is
    // deleted.
    if (allTargetsChosen_) {
        const std::string all(config_.allTargets);
        for (const TargetOption& option : config_.options)
            if (store_.getString(all, option.key, "", 0, config_.fileId) != "")
                written = store_.deleteKey(all, option.key, config_.fileId) && written;
    }
    std::vector<std::string> failed = store_.commitBatch();
    // A failed write the batch did not report is still reported, naming the store's file.
    if (!written && failed.empty()) failed.push_back(store_.path(config_.fileId));
    if (!failed.empty()) return writeFailedText(failed);
    // After success the shown entries become the new baseline, and the written options are no
    // longer kept.
    loaded_ = shown();
    keptOptions_.clear();
    return {};
}

}  // namespace tv
