#pragma once
// Find a setting (Ctrl+K): a box and the settings that match what is typed, each with the page
// that holds it and its current value. Enter or a double click chooses the setting; one whose
// editor the current state does not allow is shown greyed with the reason and is not chosen.
#include "shell/command_table.h"
#include "shell/setting_index.h"

#include <QDialog>

#include <unordered_map>
#include <vector>

class QLabel;
class QLineEdit;
class QTreeView;

namespace tv {

class KeyStore;

class SettingSearch : public QDialog {
    Q_OBJECT

  public:
    SettingSearch(QWidget* parent, const SettingIndex& index, KeyStore& store,
                  const CommandState& state, const QString& query = {});

    // The setting chosen; null unless the dialog closed with a choice.
    const SettingEntry* chosen() const { return chosen_; }

    QLineEdit* box() const { return box_; }
    QTreeView* results() const { return results_; }

    // Why the command of a setting cannot run in that state; empty when it can.
    static QString unavailable(int command, const CommandState& state);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Results;  // the matches as rows of page, label and value

    void showMatches();
    void showHint();
    void choose();
    const SettingEntry* current() const;
    const QString& value(const SettingEntry& entry);

    const SettingIndex& index_;
    KeyStore& store_;
    CommandState state_;
    QLineEdit* box_;
    Results* model_;
    QTreeView* results_;
    QLabel* hint_;
    std::vector<const SettingEntry*> shown_;
    std::unordered_map<const SettingEntry*, QString> values_;  // read when first shown
    const SettingEntry* chosen_ = nullptr;
};

}  // namespace tv
