/*
 * Builds the Account page of the account editor: the identity fields, an Aliases button, and the
 * rules that tie them together. setup runs after the base page's setup. It adds a disabled notes
 * box, picks the domain, and locks fields for system and calendar-only accounts. For a new
 * account, it hooks edits of the full name, mailbox and domain so that the templates and mail
 * directory follow them. checkAfterVerify tests that the composed address is free. For a new
 * account, save adds a local-mail restriction when the settings ask for one.
 */
#include "editors/accounts/account_holder.h"

#include "editors/rules/alias_editor.h"
#include "session/program_libraries.h"
#include "shell/choice_source.h"
#include "shell/qt_text.h"
#include "store/mailbox_name.h"
#include "store/settings.h"
#include "store/user_info_text.h"

#include <QPlainTextEdit>

#include <algorithm>

namespace tv {

namespace {

// Shown once, from setup, when the edited account is the system one.
constexpr const char* kSystemAccountWarning =
    "The Tervane account is a built in system mail account.  Many settings for this account can "
    "not be edited.";
// The record's comments are not edited here; the field says so instead of showing them.
constexpr const char* kCommentsNotShown = "Field not presently accessible via TVConfig.";

}  // namespace

std::span<const Binding> accountBindings() {
    static const Binding table[] = {
        textField(AccountField::FullName, "Full name"),
        textField(AccountField::Mailbox, "Mailbox name").takingOnly(accountlimit::isMailboxChar),
        dropDown(AccountField::Domain, "@", ChoiceList::Domains),
        checkBox(AccountField::AllowAccess,
                 "This &account may be accessed with POP/IMAP mail clients"),
        passwordField(AccountField::Password, "Account password").afterGap(),
    };
    return table;
}

unsigned accountPageParts(bool isNew) {
    // A new account is checked for its identity and mailbox parts; an existing one only for its
    // identity.
    return isNew ? TVUSER_PART_IDENTITY | TVUSER_PART_MAILBOX : TVUSER_PART_IDENTITY;
}

QString accountEditorCaption(std::string_view fullName) {
    const QString title = QStringLiteral("Account Editor");
    // "Ann Lee" gives "Account Editor - Ann Lee", and an empty name gives "Account Editor" alone.
    return fullName.empty() ? title : title + QStringLiteral(" - ") + toQString(fullName);
}

AccountHolder::AccountHolder(EditorContext& context, AccountEdit& edit, AccountSource& source)
    : AccountPage(QStringLiteral("Account"), context.prompter, edit, source, accountBindings(),
                  accountPageParts(edit.isNew()), &context.choices,
                  {{"A&liases",
                    [this](BindingRecord&, Prompter& prompter) {
                        // The alias file is written when its editor closes with OK.
                        return editAccountAliases(this, context_.store, aliases_, prompter,
                                                  fieldText(this->edit().record().Email));
                    },
                    !edit.isNew() && !edit.record().IsCalendarOnly}}),
      context_(context),
      aliases_(context.libraries.user(), context.libraries.list()) {}

void AccountHolder::setup() {
    // The base setup comes first, so the bound controls exist before they are watched, hooked or
    // disabled.
    AccountPage::setup();
    auto* comments = new QPlainTextEdit(QString::fromLatin1(kCommentsNotShown), this);
    comments->setObjectName(QStringLiteral("Notes"));
    comments->setEnabled(false);
    addBelow(comments);
    addNote("Password", dynamicAuthenticationNote);
    // The window caption follows the full name as it is typed.
    watch("FullName", [this](std::string_view fullName) {
        window()->setWindowTitle(accountEditorCaption(fullName));
    });
    selectDomain();
    lockFields();
    // Only a new account has its derived fields follow the typed ones; an existing account keeps
    // them.
    if (edit().isNew()) {
        onEdited("FullName", [this](BindingRecord& record) { followFullName(record); });
        onEdited("Mailbox", [this](BindingRecord& record) { followAddress(record); });
        onEdited("Domain", [this](BindingRecord& record) { followAddress(record); });
    }
    if (edit().isSystem()) prompter().inform(kSystemAccountWarning);
}

// An account without a domain belongs to the primary one; a new account goes where the last one
// went, while that domain is still offered.
void AccountHolder::selectDomain() {
    BindingRecord& shown = record();
    std::string domain = shown.text("Domain");
    // An account without a domain gets the primary domain from the settings.
    if (domain.empty()) domain = Settings(context_.store).get(Setting::DomainDomainName);
    // The last used domain wins only while the Domains choice list still offers it; otherwise the
    // record's domain or the primary one stays.
    if (edit().isNew() && !lastUsedDomain().empty()) {
        const auto offered = context_.choices.choices(ChoiceList::Domains);
        if (std::find(offered.begin(), offered.end(), lastUsedDomain()) != offered.end())
            domain = lastUsedDomain();
    }
    shown.setText("Domain", domain);
    // Calendar-only and system accounts are shown without POP/IMAP access.
    if (edit().record().IsCalendarOnly) shown.setFlag("AllowAccess", false);
    if (edit().isSystem()) shown.setFlag("AllowAccess", false);
    // Pushes the changed domain and flags into the controls.
    controls().show(shown);
}

void AccountHolder::lockFields() {
    if (edit().isSystem())
        for (const char* name : {"FullName", "Mailbox", "Domain", "AllowAccess"})
            controls().disable(name);
    if (edit().record().IsCalendarOnly)
        for (const char* name : {"AllowAccess", "Password"}) controls().disable(name);
}

// A new account's mailbox, password and message directory follow its full name.
void AccountHolder::followFullName(BindingRecord& record) {
    // When the controls cannot be moved into the record, the templates are not applied.
    if (!moveIntoRecord(record, prompter())) return;
    edit().applyTemplates();
    // Reloads the shown record so the fields filled from the templates appear in the controls.
    record.load(source());
}

// A new account's message directory follows its mailbox and domain.
void AccountHolder::followAddress(BindingRecord& record) {
    if (!moveIntoRecord(record, prompter())) return;
    edit().recomputeMailDir();
}

void AccountHolder::completeRecord() {
    edit().composeAddress();
}

bool AccountHolder::checkAfterVerify(Prompter& prompter) {
    return edit().addressAvailable(prompter);
}

std::string AccountHolder::save() {
    std::string error = AccountPage::save();
    // The restriction is tried only after the base save succeeded, and its failure is returned as
    // the page's error.
    if (error.empty() && edit().isNew() &&
        Settings(context_.store).getBool(Setting::TemplatesLocalOnly) &&
        !edit().restrictToLocalMail())
        error = "The new account could not be restricted to local mail.";
    return error;
}

}  // namespace tv
