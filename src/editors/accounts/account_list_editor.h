#pragma once
// "Account Manager": browses the accounts of the user database in batches, filtered by a
// wildcard pattern and a domain, sorted by a column, and starts the account operations of the
// main window from there.
#include "editors/accounts/account_enumeration.h"
#include "editors/accounts/account_filter.h"
#include "shell/editor_context.h"

#include <QDialog>

#include <cstddef>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tv {

class AccountListWindow;
class MyComboBox;

class AccountListEditor : public QDialog {
    Q_OBJECT

  public:
    static constexpr const char* kTitle = "Account Manager";
    static constexpr const char* kBuilding = "Building account list.  Please wait.";

    // Reads the filter kept in [AccountManager] and shows the first batch. The user database
    // library must be loaded.
    explicit AccountListEditor(EditorContext& context);

    // An account was stored while the dialog was open.
    bool storedAny() const { return storedAny_; }
    AccountListWindow& list() { return *list_; }

    // Restarts the enumeration from the first account and shows one batch.
    void restart();
    // Shows the next batch of the enumeration in progress.
    void showMore();

    void done(int result) override;

  private:
    struct Kept {
        std::string match;
        std::string field;
        std::string domain;
    };

    void build();
    void layOut();
    AccountFilter filter() const;
    void refreshStatus();
    void editSelected();
    void deleteSelected();
    void runMainCommand(int command);
    void storeFilter();

    EditorContext& context_;
    const TvUserApi& api_;
    AccountEnumeration enumeration_;
    std::size_t batchSize_;
    Kept kept_;
    bool storedAny_ = false;

    MyComboBox* match_;
    QLineEdit* pattern_;
    MyComboBox* field_;
    AccountListWindow* list_;
    QLabel* status_;
    MyComboBox* domain_;
};

// The editor of the main window's account manager command.
bool openAccountManager(EditorContext& context);

}  // namespace tv
