/*
 * Builds the MultiFetch page of the account editor: three bound fields and an EntryTableBox of the
 * account's fetch hosts. The hosts are read from the store in setup() and written back by
 * saveOnOk() only when they changed. The table keeps each entry as six strings in file order, with
 * the password scrambled and a remove-mail flag. The edit fields show the password unscrambled and
 * "leave a copy" as the inverse of that flag; toRow and fieldsOf convert between the two forms.
 * Entries are filed under the address the account had when opened.
 */
#include "editors/accounts/account_multifetch.h"

#include "common/scramble.h"
#include "common/strings.h"
#include "platform/profile.h"
#include "shell/entry_table_box.h"
#include "shell/list_config.h"
#include "store/file_ids.h"
#include "store/user_info_text.h"
#include "store/write_failure.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace tv {

namespace {

constexpr const char* kNewAccountNotice =
    "You must create the account first without any MultiFetch settings then come back in and "
    "edit the account to add MultiFetch for it.  Sorry about that but until the account is "
    "officially created the MultiFetch engine won't accept any entries for it and the account "
    "doesn't officially exist until you press the Account Editor's OK button.  We all have our "
    "little limitations don't we?\r\n\r\nClick OK to continue";
constexpr const char* kLineTooLong =
    "That entry is too long for the MultiFetch engine: make the server, logon or password "
    "shorter.\r\n\r\nClick 'Ok' to continue";

constexpr const char* kYes = "Yes";
constexpr const char* kNo = "No";

// The fields under the table, in order.
enum Field : std::size_t { kServer, kLogon, kPassword, kEnabled, kUseApop, kLeaveCopy };

const char* yesNo(bool on) {
    return on ? kYes : kNo;
}

// The table's columns are the entry's fields in file order.
TableRow rowOf(const MultiFetchEntry& entry) {
    return {entry.server,  entry.logon,      entry.password,
            entry.enabled, entry.removeMail, entry.useApop};
}

// The row must hold six cells.
MultiFetchEntry entryOf(const TableRow& row) {
    return {row[0], row[1], row[2], row[3], row[4], row[5]};
}

// A stored password that begins with '-' is not scrambled, and is shown as it stands.
std::string shownPassword(const std::string& stored) {
    // "-abc" is shown as "-abc". Any other text is unscrambled for display.
    return stored.starts_with('-') ? stored : unscramble(stored);
}

// Flags are normalised to Yes or No for the check boxes. A remove-mail of "No" shows leave-copy as
// "Yes".
TableRow fieldsOf(const TableRow& row) {
    const MultiFetchEntry entry = entryOf(row);
    return {entry.server,
            entry.logon,
            shownPassword(entry.password),
            yesNo(isYes(entry.enabled)),
            yesNo(isYes(entry.useApop)),
            yesNo(!isYes(entry.removeMail))};
}

}  // namespace

std::span<const Binding> multiFetchBindings() {
    static const Binding table[] = {
        checkBox(AccountField::EnableMultiFetch,
                 "&Enable MultiFetch mail collection for this account"),
        numberField(AccountField::MaxUIDLCount, "Delete messages once",
                    "or more have accumulated (0 = never)"),
        numberField(AccountField::MaxMessageSize, "Don't download messages larger than",
                    "KB (0 = no limit)"),
    };
    return table;
}

AccountMultiFetch::AccountMultiFetch(EditorContext& context, AccountEdit& edit,
                                     AccountSource& source)
    : AccountPage(QStringLiteral("MultiFetch"), context.prompter, edit, source,
                  multiFetchBindings(), TVUSER_PART_MULTIFETCH),
      store_(context.store) {}

// A new account has no stored address yet, so its typed address is used. An existing one uses the
// address it was opened with, so a rename still finds its entries.
std::string AccountMultiFetch::account() {
    return fieldText(edit().isNew() ? edit().record().Email : edit().untouched().Email);
}

EntryTableConfig AccountMultiFetch::hostTable() {
    EntryTableConfig config;
    config.columns = {{QStringLiteral("Server"), 90},
                      {QStringLiteral("Name"), 90},
                      {QStringLiteral("Password (Encrypted)"), 90},
                      {QStringLiteral("Enabled"), 60},
                      {QStringLiteral("Remove Mail"), 80},
                      {QStringLiteral("Use APOP"), 80}};
    config.fields = {
        {QStringLiteral("EntryServer"), QStringLiteral("Server")},
        {QStringLiteral("EntryLogon"), QStringLiteral("Logon")},
        {.name = QStringLiteral("EntryPassword"),
         .label = QStringLiteral("Password"),
         .masked = true},
        {.name = QStringLiteral("EntryEnabled"),
         .label = QStringLiteral("Ena&ble this entry"),
         .flag = true},
        {.name = QStringLiteral("EntryUseApop"),
         .label = QStringLiteral("Use APOP (Password field contains shared secret)"),
         .flag = true},
        {.name = QStringLiteral("EntryLeaveCopy"),
         .label = QStringLiteral("&Leave a copy of message on  POP server"),
         .flag = true},
    };
    using Action = EntryTableButton::Action;
    config.buttons = {
        {QStringLiteral("&Add"), Action::Add},
        {QStringLiteral("&Remove"), Action::Remove},
        {QStringLiteral("E&nable"), Action::Change,
         [](TableRow& row) {
             // Enable flips only the enabled cell of the selected row and keeps the other cells.
             MultiFetchEntry entry = entryOf(row);
             entry.enabled = yesNo(!isYes(entry.enabled));
             row = rowOf(entry);
         }},
        {QStringLiteral("Re&place"), Action::Replace},
    };
    // Server and logon read back trimmed, so they are taken so.
    config.toRow = [this](const TableRow& fields, Prompter& prompter) -> std::optional<TableRow> {
        // The password is scrambled and leave-copy is turned back into remove-mail, so the row is
        // in file form.
        const MultiFetchEntry entry{trim(fields[kServer]),
                                    trim(fields[kLogon]),
                                    scramble(fields[kPassword]),
                                    fields[kEnabled],
                                    yesNo(!isYes(fields[kLeaveCopy])),
                                    fields[kUseApop]};
        const std::string address = account();
        // The line is measured as it would be written, scrambled password included. An entry that
        // is too long or would not read back unchanged is refused after a message.
        if (multiFetchLine(address, entry).size() > kMultiFetchLineMax) {
            prompter.inform(kLineTooLong);
            return std::nullopt;
        }
        if (!readsBackAsWritten(address, entry)) {
            prompter.inform(kUnstorableRefusal);
            return std::nullopt;
        }
        return rowOf(entry);
    };
    config.toFields = fieldsOf;
    return config;
}

// The servers stand between the switch and the limits of the collection.
void AccountMultiFetch::layOut(const BoundControls& controls) {
    // setup() fills hosts_, which is created only here.
    hosts_ = new EntryTableBox(hostTable(), prompter(), QStringLiteral("Hosts"), this);
    auto* top = new QGridLayout;
    controls.addRow(*top, 0, "EnableMultiFetch");
    auto* limits = new QGridLayout;
    controls.addRow(*limits, 0, "MaxUIDLCount");
    controls.addRow(*limits, 1, "MaxMessageSize");
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(hosts_, 1);
    column->addLayout(limits);
    // Tab runs from the switch into the host table and then to the two limits, matching the visual
    // order.
    QWidget::setTabOrder(controls.field("EnableMultiFetch"), hosts_);
    QWidget::setTabOrder(hosts_, controls.field("MaxUIDLCount"));
    QWidget::setTabOrder(controls.field("MaxUIDLCount"), controls.field("MaxMessageSize"));
}

void AccountMultiFetch::setup() {
    AccountPage::setup();
    loaded_ = readMultiFetchEntries(store_, account());
    std::vector<TableRow> rows;
    for (const MultiFetchEntry& entry : loaded_) rows.push_back(rowOf(entry));
    hosts_->setRows(std::move(rows));
    // A new account gets the switch disabled and a notice. Its table is still filled from whatever
    // the store holds for the typed address.
    if (edit().isNew()) {
        controls().disable("EnableMultiFetch");
        prompter().inform(kNewAccountNotice);
    }
}

std::vector<MultiFetchEntry> AccountMultiFetch::shownEntries() const {
    std::vector<MultiFetchEntry> entries;
    for (const TableRow& row : hosts_->rows()) entries.push_back(entryOf(row));
    return entries;
}

// An unchanged list leaves the file as it is.
std::string AccountMultiFetch::saveOnOk() {
    std::vector<MultiFetchEntry> shown = shownEntries();
    // Entries are compared in order with those loaded. Reordering alone counts as a change.
    if (shown == loaded_) return {};
    // A non-empty result means the write failed. loaded_ is left as it was, so the next OK tries
    // again.
    if (!writeMultiFetchEntries(store_, account(), shown).empty())
        return writeFailedText(store_.path(fileid::kMultiFetch));
    // After a successful write the new list becomes the baseline, so a second OK with nothing
    // changed writes nothing.
    loaded_ = std::move(shown);
    // Signals that this page wrote its file itself.
    emit storedAtOnce();
    return {};
}

}  // namespace tv
