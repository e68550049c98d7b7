/*
 * Builds the Account Manager dialog: a filter row of match, pattern and field, the account list, a
 * status line, a domain selector and the action buttons. Go, Enter in the pattern, Top and each
 * change of domain restart the AccountEnumeration and show one batch. Show more continues the same
 * enumeration and appends to the list. Edits and deletions update the shown rows and storedAny_.
 * Ok writes back only the filter texts that differ from those read at start. done() closes the
 * enumeration on every way the dialog ends.
 */
#include "editors/accounts/account_list_editor.h"

#include "common/strings.h"
#include "editors/accounts/account_deletion.h"
#include "editors/accounts/account_editor.h"
#include "editors/accounts/account_export_dialog.h"
#include "editors/accounts/account_list_window.h"
#include "session/program_libraries.h"
#include "shell/choice_source.h"
#include "shell/command_table.h"
#include "shell/my_combo_box.h"
#include "shell/progress_window.h"
#include "shell/push_button.h"
#include "shell/qt_text.h"
#include "shell/window_placement.h"
#include "store/settings.h"
#include "store/user_info.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace tv {

namespace {

// The server's own account, counted apart from the users'.
constexpr int kSystemAccounts = 1;
// A pattern is kept in a buffer of 255 characters with its terminator.
constexpr int kPatternMax = 254;
// Rows the list shows before it scrolls.
constexpr int kShownRows = 16;

// The object name lets the control be found by name. Each text becomes one entry, in the order
// given.
MyComboBox* selector(std::initializer_list<const char*> texts, const char* name, QWidget* parent) {
    auto* box = new MyComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (const char* text : texts) box->addItem(QString::fromLatin1(text));
    return box;
}

// A zero or negative setting falls back to the setting's default, parsed from its text, so a value
// of 0 or -5 still gives the default size.
std::size_t batchSize(KeyStore& store) {
    // A size below one would never show an account.
    const int size = Settings(store).getInt(Setting::SpecialMaxAccountManagerEntries);
    return static_cast<std::size_t>(
        size > 0
            ? size
            : std::stoi(std::string(settingDef(Setting::SpecialMaxAccountManagerEntries).def)));
}

}  // namespace

// enumeration_ is built from api_, and the header declares api_ before it, so api_ is initialised
// first.
AccountListEditor::AccountListEditor(EditorContext& context)
    : QDialog(context.parent),
      context_(context),
      api_(context.libraries.user().api()),
      enumeration_(api_),
      batchSize_(batchSize(context.store)),
      match_(selector({AccountFilter::kMatch, AccountFilter::kDoNotMatch}, "Match", this)),
      pattern_(new QLineEdit(QStringLiteral("*"), this)),
      field_(
          selector({AccountFilter::kMailboxField, AccountFilter::kRealNameField}, "Field", this)),
      list_(new AccountListWindow(this)),
      status_(new QLabel(this)),
      domain_(new MyComboBox(this)) {
    setWindowTitle(QString::fromLatin1(kTitle));
    pattern_->setObjectName(QStringLiteral("Pattern"));
    pattern_->setMaxLength(kPatternMax);
    list_->setObjectName(QStringLiteral("Accounts"));
    status_->setObjectName(QStringLiteral("Status"));
    domain_->setObjectName(QStringLiteral("Domain"));

    // kept_ holds the texts as read, so storeFilter can tell which ones the user changed.
    Settings settings(context.store);
    kept_ = {settings.get(Setting::AccountManagerMatch), settings.get(Setting::AccountManagerField),
             settings.get(Setting::AccountManagerDomain)};
    match_->selectText(kept_.match);
    field_->selectText(kept_.field);
    // "All domains" comes first. The export button maps it to an empty domain.
    domain_->addItem(QString::fromLatin1(AccountFilter::kAllDomains));
    for (const std::string& domain : context.choices.choices(ChoiceList::Domains))
        domain_->addItem(toQString(domain));
    // The domain is selected before layOut connects currentIndexChanged. Selecting it here
    // therefore does not trigger a restart, and the single restart below shows the first batch.
    domain_->selectText(kept_.domain);

    layOut();
    restart();
    centreOnParent(*this);
}

void AccountListEditor::layOut() {
    auto* filterBox = new QGroupBox(QStringLiteral("Account management"), this);
    auto* which = new QLabel(QStringLiteral("Only show account which"), filterBox);
    which->setBuddy(match_);
    QPushButton* go = pushButton("&Go!", "GoButton", filterBox);
    auto* filterRow = new QHBoxLayout(filterBox);
    filterRow->addWidget(which);
    filterRow->addWidget(match_);
    filterRow->addWidget(pattern_, 1);
    filterRow->addWidget(field_);
    filterRow->addWidget(go);

    // The list's minimum width is the header's length plus 24 pixels. Its minimum height is 16
    // rows of font height plus 4; a 13-pixel font gives 17 × 16 = 272 pixels.
    const int rowHeight = list_->fontMetrics().height() + 4;
    list_->setMinimumSize(list_->header()->length() + 24, rowHeight * kShownRows);

    auto* domainLabel = new QLabel(QStringLiteral("Show only accounts from this domain"), this);
    domainLabel->setBuddy(domain_);
    auto* domainRow = new QHBoxLayout;
    domainRow->addWidget(domainLabel);
    domainRow->addWidget(domain_, 1);

    QPushButton* add = pushButton("&New", "NewButton", this);
    QPushButton* edit = pushButton("&Edit", "EditButton", this);
    QPushButton* remove = pushButton("&Delete", "DeleteButton", this);
    QPushButton* more = pushButton("&Show more accounts", "MoreButton", this);
    QPushButton* top = pushButton("&Top", "TopButton", this);
    QPushButton* import = pushButton("&Import", "ImportButton", this);
    QPushButton* exportButton = pushButton("E&xport...", "ExportButton", this);
    QPushButton* defaults = pushButton("New &account defaults", "DefaultsButton", this);
    QPushButton* ok = pushButton("&Ok", "OkButton", this);
    auto* buttons = new QGridLayout;
    int column = 0;
    // The buttons form two grid rows: five on the first and four on the second.
    for (QPushButton* b : {add, edit, remove, more, exportButton})
        buttons->addWidget(b, 0, column++);
    column = 0;
    for (QPushButton* b : {top, import, defaults, ok}) buttons->addWidget(b, 1, column++);

    // The filter's controls were made first; Tab goes through the window in the order shown.
    QWidget* order[] = {match_, pattern_, field_, go,     list_,        domain_,  add, edit,
                        remove, more,     top,    import, exportButton, defaults, ok};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filterBox);
    layout->addWidget(list_, 1);
    layout->addWidget(status_);
    layout->addLayout(domainRow);
    layout->addLayout(buttons);

    connect(go, &QPushButton::clicked, this, &AccountListEditor::restart);
    connect(pattern_, &QLineEdit::returnPressed, this, &AccountListEditor::restart);
    // A domain change filters at once. Pattern edits apply only on Go or Enter.
    connect(domain_, &QComboBox::currentIndexChanged, this, &AccountListEditor::restart);
    connect(list_, &QAbstractItemView::activated, this, &AccountListEditor::editSelected);
    connect(add, &QPushButton::clicked, this, [this] { runMainCommand(cmd::NewAccount); });
    connect(edit, &QPushButton::clicked, this, &AccountListEditor::editSelected);
    connect(remove, &QPushButton::clicked, this, &AccountListEditor::deleteSelected);
    connect(more, &QPushButton::clicked, this, &AccountListEditor::showMore);
    connect(top, &QPushButton::clicked, this, &AccountListEditor::restart);
    // The list restarts after the import command whatever its outcome, so imported accounts
    // appear.
    connect(import, &QPushButton::clicked, this, [this] {
        runMainCommand(cmd::ImportAccounts);
        restart();
    });
    // "All domains" in any letter case exports with an empty domain.
    connect(exportButton, &QPushButton::clicked, this, [this] {
        // The accounts of the domain the list shows.
        const std::string domain = toCp1252(domain_->currentText());
        runAccountExport(context_, this,
                         equalsNoCase(domain, AccountFilter::kAllDomains) ? std::string() : domain);
    });
    connect(defaults, &QPushButton::clicked, this,
            [this] { runMainCommand(cmd::NewAccountDefaults); });
    // Only Ok stores the filter. Cancel and Escape close through done() without writing settings.
    connect(ok, &QPushButton::clicked, this, [this] {
        storeFilter();
        accept();
    });
}

AccountFilter AccountListEditor::filter() const {
    return AccountFilter::fromChoices(toCp1252(match_->currentText()),
                                      toCp1252(field_->currentText()), toCp1252(pattern_->text()),
                                      toCp1252(domain_->currentText()));
}

// The enumeration and the list are both reset before build, so the batch starts from the first
// account into an empty list.
void AccountListEditor::restart() {
    enumeration_.restart();
    list_->clear();
    build();
}

void AccountListEditor::showMore() {
    build();
}

// A progress window shows while one batch is read. The rows collected are added to the list in one
// append after the window is gone, and then the status line is refreshed.
void AccountListEditor::build() {
    ProgressWindow progress(this);
    progress.setText(kBuilding);
    progress.show();
    int shownPercent = 0;
    std::vector<AccountRow> rows;
    // The percent is the accounts examined against the batch size, capped at 100. With a batch of
    // 500, 123 examined gives 24. The bar is touched only when that number changes.
    enumeration_.nextBatch(filter(), batchSize_, rows, [&](std::size_t looked) {
        // Painting is what costs: only a step the bar shows is painted.
        const int percent = static_cast<int>(std::min<std::size_t>(looked * 100 / batchSize_, 100));
        if (percent != shownPercent) progress.setPercent(shownPercent = percent);
    });
    progress.dismiss();
    list_->append(std::move(rows));
    refreshStatus();
}

// The user count is the total minus the one system account, never below zero. A total of 0 shows 0
// user accounts, not -1.
void AccountListEditor::refreshStatus() {
    const long total = api_.TV_UserCount();
    status_->setText(QStringLiteral("Accounts:  %1 total - %2 displayed (%3 user and %4 system "
                                    "accounts)")
                         .arg(total)
                         .arg(list_->rows().size())
                         .arg(std::max(total - kSystemAccounts, 0L))
                         .arg(kSystemAccounts));
}

// The account is looked up again by mailbox@domain built from the shown row. A result of -1 means
// nothing was found, and the method returns without freeing.
void AccountListEditor::editSelected() {
    const int row = list_->currentRow();
    if (row < 0) return;
    const AccountRow& shown = list_->rows()[static_cast<std::size_t>(row)];
    const std::string address = shown.mailbox + "@" + shown.domain;
    const int account = api_.TV_GetByEmail(address.c_str());
    if (account == -1) return;
    UserInfo record{};
    if (api_.TV_GetUserInfo(account, &record) == 1) {
        EditorContext over = context_;
        over.parent = this;
        // editAccount is on the left of ||, so an earlier storedAny_ never skips the edit.
        storedAny_ = editAccount(over, record, false) || storedAny_;
        // As stored: after Cancel the record may hold what was typed and then dropped.
        list_->setRow(row, readAccountRow(api_, account));
    }
    // The account is freed whenever the lookup found it, even if reading its record failed.
    api_.TV_GetFree(account);
    refreshStatus();
}

// The selected accounts go in one change of the database, after one question for all of them.
void AccountListEditor::deleteSelected() {
    std::vector<std::string> addresses;
    for (const int row : list_->selectedRows()) {
        const AccountRow& shown = list_->rows()[static_cast<std::size_t>(row)];
        addresses.push_back(shown.mailbox + "@" + shown.domain);
    }
    if (addresses.empty()) return;
    EditorContext over = context_;
    over.parent = this;
    const std::vector<AccountName> deleted = askAndDeleteAccounts(over, addresses);
    if (!deleted.empty()) {
        storedAny_ = true;
        ProgressWindow window(this, ProgressWindow::Kind::Message);
        window.show();
        NoCaseSet gone;
        for (const AccountName& account : deleted) {
            window.setText("Deleting " + account.fullName + ", " + account.address);
            gone.insert(account.address);
        }
        list_->removeAccounts(gone);
        window.dismiss();
    }
    refreshStatus();
}

// Without a command table the buttons that use it do nothing.
void AccountListEditor::runMainCommand(int command) {
    if (context_.commands) context_.commands->runCommand(command);
}

// Each text is compared as Windows-1252 bytes with the text read at start.
void AccountListEditor::storeFilter() {
    Settings settings(context_.store);
    const auto keep = [&settings](Setting setting, const std::string& was, const QString& now) {
        // An unchanged filter leaves the settings file as it was. Only where the dialog starts
        // next time: a failed write is not worth a message.
        if (const std::string text = toCp1252(now); text != was) (void)settings.set(setting, text);
    };
    keep(Setting::AccountManagerMatch, kept_.match, match_->currentText());
    keep(Setting::AccountManagerField, kept_.field, field_->currentText());
    keep(Setting::AccountManagerDomain, kept_.domain, domain_->currentText());
}

// accept, reject and Escape all end here, so the enumeration is closed however the dialog ends.
void AccountListEditor::done(int result) {
    enumeration_.close();
    QDialog::done(result);
}

// True after Ok, or after Cancel when an account was stored in the meantime. Without the user
// library no dialog opens and the result is false.
bool openAccountManager(EditorContext& context) {
    if (!context.libraries.user().isLoaded()) return false;
    AccountListEditor editor(context);
    const bool ok = editor.exec() == QDialog::Accepted;
    return ok || editor.storedAny();
}

}  // namespace tv
