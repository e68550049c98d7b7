#pragma once
// "Auto Responders": the accounts that answer mail by themselves. Each opens on the account
// editor's own "Auto Resp" page and is stored as the account editor stores it.
#include "shell/editor_context.h"
#include "store/tvuser_loader.h"
#include "store/user_info.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QTreeWidget;

namespace tv {

struct AutoResponderRow {
    std::string address;
    std::string mailbox;
    std::string domain;
    std::string fullName;
    std::string script;
    bool operator==(const AutoResponderRow&) const = default;
};

// The account's row when its "Auto Resp" page would open switched on; the server's own account
// has no such page and is never listed.
std::optional<AutoResponderRow> autoResponderRow(const UserInfo& record);

// Every account with an auto responder, in database order.
std::vector<AutoResponderRow> autoResponderRows(const TvUserApi& api);

class AutoResponders : public QDialog {
    Q_OBJECT

  public:
    static constexpr const char* kTitle = "Auto Responders";

    // The user database library must be loaded.
    explicit AutoResponders(EditorContext& context);

    const std::vector<AutoResponderRow>& rows() const { return rows_; }
    // An account was stored while the window was open.
    bool storedAny() const { return storedAny_; }

  private:
    void showRows();
    void editSelected();

    EditorContext& context_;
    const TvUserApi& api_;
    std::vector<AutoResponderRow> rows_;
    bool storedAny_ = false;
    QTreeWidget* list_;
};

// The editor of the main window's auto responders command.
bool openAutoResponders(EditorContext& context);

}  // namespace tv
