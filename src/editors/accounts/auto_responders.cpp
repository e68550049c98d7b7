/*
 * Lists the accounts whose auto responder is on and opens each in a sheet holding only the account
 * editor's Auto Resp page. The rows are read once when the window opens; after each edit the
 * account is read again from the library, and its row is updated, or dropped when the responder is
 * now off or the account gone. Whether anything was stored is tracked across edits and reported
 * with the window's result.
 */
#include "editors/accounts/auto_responders.h"

#include "editors/accounts/account_auto_resp.h"
#include "editors/accounts/account_edit.h"
#include "editors/accounts/account_editor.h"
#include "session/program_libraries.h"
#include "shell/binding_record.h"
#include "shell/my_property_sheet.h"
#include "shell/push_button.h"
#include "shell/qt_text.h"
#include "shell/window_placement.h"
#include "store/account_names.h"
#include "store/account_source.h"
#include "store/user_info_text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tv {

namespace {

// The switch of the "Auto Resp" page, whose loading decides whether the responder is on.
constexpr std::string_view kEnabled = "AutoRespEnabled";

// No value when no account has the address (-1) or the read does not return 1; TV_GetFree is
// called on the account whichever way the read went.
std::optional<UserInfo> storedRecord(const TvUserApi& api, const std::string& address) {
    const int account = api.TV_GetByEmail(address.c_str());
    if (account == -1) return std::nullopt;
    UserInfo record{};
    const bool read = api.TV_GetUserInfo(account, &record) == 1;
    api.TV_GetFree(account);
    if (!read) return std::nullopt;
    return record;
}

// One sheet holding only the account editor's page.
bool editAutoResponse(EditorContext& context, UserInfo& record) {
    AccountEdit edit(record, false, context.libraries.user(), context.store);
    AccountSource source(record);
    MyPropertySheet sheet(context.parent,
                          QStringLiteral("Auto Responder - ") + toQString(fieldText(record.Email)));
    sheet.addPage(accountAutoRespPage(context, edit, source));
    // True when the sheet's OK stored the account, or when the sheet reports a store made at once.
    return executeAndStore(sheet, context, edit) || sheet.storedAtOnce();
}

// The cells in the order of the list's headers; the address is kept in the row but not shown.
QStringList cells(const AutoResponderRow& row) {
    return {toQString(row.mailbox), toQString(row.domain), toQString(row.fullName),
            toQString(row.script)};
}

}  // namespace

std::optional<AutoResponderRow> autoResponderRow(const UserInfo& record) {
    if (isSystemAccount(record)) return std::nullopt;
    // AccountSource takes a modifiable record, so it is handed a copy and the caller's record is
    // left as it was.
    UserInfo copy = record;
    AccountSource source(copy);
    BindingRecord values(autoRespBindings());
    values.load(source);
    // Decided by the same binding the page loads, so the list agrees with how the page would open.
    if (!values.flag(kEnabled)) return std::nullopt;
    return AutoResponderRow{fieldText(record.Email), fieldText(record.Mailbox),
                            fieldText(record.Domain), fieldText(record.FullName),
                            fieldText(record.AutoRespScript)};
}

std::vector<AutoResponderRow> autoResponderRows(const TvUserApi& api) {
    std::vector<AutoResponderRow> rows;
    forEachAccount(api, [&](int account) {
        UserInfo record{};
        // An account whose record cannot be read is skipped.
        if (api.TV_GetUserInfo(account, &record) != 1) return true;
        if (auto row = autoResponderRow(record)) rows.push_back(std::move(*row));
        return true;
    });
    return rows;
}

// rows_ is built from api_, which works because api_ is declared, and so initialized, before
// rows_.
AutoResponders::AutoResponders(EditorContext& context)
    : QDialog(context.parent),
      context_(context),
      api_(context.libraries.user().api()),
      rows_(autoResponderRows(api_)),
      list_(new QTreeWidget(this)) {
    setWindowTitle(QString::fromLatin1(kTitle));
    list_->setObjectName(QStringLiteral("Responders"));
    list_->setRootIsDecorated(false);
    list_->setAllColumnsShowFocus(true);
    list_->setHeaderLabels({QStringLiteral("Mailbox"), QStringLiteral("Domain"),
                            QStringLiteral("Full name"), QStringLiteral("Script")});
    list_->header()->setStretchLastSection(true);
    list_->setMinimumWidth(640);

    QPushButton* edit = pushButton("&Edit", "EditButton", this);
    QPushButton* ok = pushButton("&Ok", "OkButton", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(edit);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    connect(list_, &QTreeWidget::itemActivated, this, &AutoResponders::editSelected);
    connect(edit, &QPushButton::clicked, this, &AutoResponders::editSelected);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    showRows();
    centreOnParent(*this);
}

void AutoResponders::showRows() {
    list_->clear();
    for (const AutoResponderRow& row : rows_)
        list_->addTopLevelItem(new QTreeWidgetItem(cells(row)));
    // The first row is made current so Edit works at once.
    if (!rows_.empty()) list_->setCurrentItem(list_->topLevelItem(0));
}

void AutoResponders::editSelected() {
    // -1 when no item is current, and then nothing is edited.
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    if (row < 0) return;
    const auto at = rows_.begin() + row;
    std::optional<UserInfo> record = storedRecord(api_, at->address);
    // The account is no longer in the database: nothing is edited and its row stays.
    if (!record) return;
    // A copy with this window as the parent, so the sheet opens over it and the caller's context
    // is unchanged.
    EditorContext over = context_;
    over.parent = this;
    // editAutoResponse comes first in the expression, so the edit still runs when storedAny_ is
    // already true.
    storedAny_ = editAutoResponse(over, *record) || storedAny_;
    // As stored: a responder switched off leaves the list.
    std::optional<AutoResponderRow> now;
    // Read again after the sheet closes; if the account is gone or its responder is off, now stays
    // empty.
    if (const auto stored = storedRecord(api_, at->address)) now = autoResponderRow(*stored);
    if (now) {
        *at = std::move(*now);
        const QStringList texts = cells(*at);
        for (int c = 0; c < texts.size(); ++c) list_->topLevelItem(row)->setText(c, texts[c]);
    } else {
        rows_.erase(at);
        // takeTopLevelItem detaches the item and leaves it to the caller, hence the delete.
        delete list_->takeTopLevelItem(row);
    }
}

bool openAutoResponders(EditorContext& context) {
    // Nothing opens without the user database library, which the window requires.
    if (!context.libraries.user().isLoaded()) return false;
    AutoResponders window(context);
    const bool ok = window.exec() == QDialog::Accepted;
    // Closing the window without OK still reports true when an account was stored from it.
    return ok || window.storedAny();
}

}  // namespace tv
