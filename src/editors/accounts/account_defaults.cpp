/*
 * Runs the "New Account Defaults" sheet over the key store. A table of bindings ties each template
 * text field, option check box and quota number field to its setting, and a rule refuses any
 * template that contains the macro of the field it builds. Both pages work through one
 * KeyStoreSource: the first page directly, and the web rights page through a flag string source
 * built on it over the default web access setting.
 */
#include "editors/accounts/account_defaults.h"

#include "editors/accounts/web_access_defaults.h"
#include "shell/bound_page.h"
#include "shell/my_property_sheet.h"
#include "store/flag_string_source.h"
#include "store/key_store_source.h"
#include "store/web_rights.h"

#include <memory>
#include <string_view>

namespace tv {

namespace {

// Keys under which the rule reads each template's text from the binding record.
constexpr std::string_view kMailbox = "MailboxName";
constexpr std::string_view kPassword = "POPPassword";
constexpr std::string_view kMailDir = "RootMailPath";

// One refusal: a template field, the macro it may not contain, and the message shown when it does.
struct MacroCheck {
    std::string_view field;
    std::string_view macro;
    const char* refusal;
};

// Case-sensitive, as the expander starts a replacement only on the exact spelling.
constexpr MacroCheck kMacroChecks[] = {
    {kMailbox, "$MAILBOX$",
     "You can't use the $MAILBOX$ macro in the Mailbox template.\r\n\r\nClick 'Ok' to continue"},
    {kMailDir, "$MAILDIR$",
     "You can't use the $MAILDIR$ macro in the Mail Directory template.\r\n\r\nClick 'Ok' to "
     "continue"},
    {kPassword, "$POPPASSWORD$",
     "You can't use the $POPPASSWORD$ macro in the POP Password template.\r\n\r\nClick 'Ok' to "
     "continue"},
};

}  // namespace

// The array is built once, on the first call. The span points into that function-local static, so
// it stays valid for the life of the program.
std::span<const Binding> accountDefaultsBindings() {
    static const Binding table[] = {
        textField(Setting::TemplatesMailboxName, "Mailbox"),
        textField(Setting::TemplatesPOPPassword, "Password"),
        textField(Setting::TemplatesRootMailPath, "Mail directory"),
        checkBox(Setting::TemplatesAutoDecode, "A&uto decode").afterGap(),
        checkBox(Setting::TemplatesAllowAccess, "&Allow POP/IMAP access"),
        checkBox(Setting::TemplatesAllowChangeViaEmail,
                 "Allow changes to account settings &via email messages"),
        checkBox(Setting::TemplatesKeepForwardedMail, "&Retain a local copy of forwarded mail"),
        checkBox(Setting::TemplatesHideFromEveryone,
                 "&Hide account from calendar, 'Everyone' list and VRFY results"),
        checkBox(Setting::TemplatesEncryptMail, "&Store mail in an encrypted state"),
        checkBox(Setting::TemplatesCanModifyGAB, "Account can &modify the public address book"),
        checkBox(Setting::TemplatesLocalOnly,
                 "R&estrict account to sending and receiving local mail only"),
        // Its mnemonic moved off the 'm' of the public address book line above.
        checkBox(Setting::TemplatesApplyQuotas, "Account must &observe quota settings"),
        numberField(Setting::TemplatesMaxMessageCount, "Max number of messages").range(0, 9999),
        numberField(Setting::TemplatesMaxDiskSpace, "Max disk space", "KB").range(0, 999999),
    };
    return table;
}

// The checks run in table order and stop at the first template that contains its own macro, so at
// most one refusal is shown per try. For example, a Mailbox template of "$MAILBOX$.x" fails the
// first check, the other two are never looked at, and false is returned.
bool accountDefaultsRules(BindingRecord& record, Prompter& prompter) {
    for (const MacroCheck& check : kMacroChecks) {
        if (record.text(check.field).find(check.macro) != std::string::npos) {
            prompter.inform(check.refusal);
            return false;
        }
    }
    return true;
}

// The page action restores the installation defaults into every template value. The function
// returns whatever the sheet's execute returns.
bool openAccountDefaults(EditorContext& context) {
    KeyStoreSource source(context.store);
    FlagStringSource webRights(source, Setting::WebDefaultAccess, webRightPosition);
    MyPropertySheet sheet(context.parent, QStringLiteral("New Account Defaults"));
    sheet.addPage(std::make_unique<BoundPage>(
        QStringLiteral("Account Defaults"), context.prompter, source, accountDefaultsBindings(),
        accountDefaultsRules, &context.choices,
        std::vector<PageAction>{
            {"A&pply installation defaults to all template values", restoreDefaults}}));
    sheet.addPage(webAccessDefaultsPage(context, webRights));
    return sheet.execute();
}

}  // namespace tv
