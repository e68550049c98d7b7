/*
 * Builds the account editor's Forwarding page from a table of field bindings. When the page is
 * verified, it refuses a forwarding set-up that would deliver mail back to the account itself.
 * forwardsAway makes that decision, and checkAfterVerify calls it with a freshly loaded alias
 * table. When the check fails, checkAfterVerify shows the library's message.
 */
#include "editors/accounts/account_forwarding.h"

#include "common/strings.h"
#include "session/program_libraries.h"
#include "store/user_info_text.h"

namespace tv {

namespace {

// The room the resolved address has, as the forwarding address has.
constexpr std::size_t kResolvedRoom = 256;

}  // namespace

// The table is static and built once, and the span points into it. Every field after the check box
// is enabled only while IsForwarding is on, and the host field starts after a gap.
std::span<const Binding> forwardingBindings() {
    constexpr std::string_view kOn = "IsForwarding";
    static const Binding table[] = {
        checkBox(AccountField::IsForwarding, "&This account is currently forwarding mail"),
        textField(AccountField::ForwardingAddress,
                  "Forwarding address(es) (separate each address with a comma)")
            .enabledWhile(kOn),
        checkBox(AccountField::KeepForwardedMail, "&Retain a local copy of forwarded mail")
            .enabledWhile(kOn),
        textField(AccountField::ForwardHost, "Forward the message to this host")
            .enabledWhile(kOn)
            .afterGap(),
        textField(AccountField::ForwardEnvelope, "Use this address in SMTP envelope")
            .enabledWhile(kOn),
        numberField(AccountField::ForwardPort, "Use this TCP port", "SMTP default is port 25")
            .enabledWhile(kOn),
    };
    return table;
}

bool forwardsAway(const UserInfo& record, const AliasResolver& aliases, AliasDirectory& directory) {
    // An account that is not forwarding, or that forwards to a host of its own, needs no alias
    // check.
    if (!record.IsForwarding || !fieldText(record.ForwardHost).empty()) return true;
    const std::string resolved =
        aliases.resolve(fieldText(record.ForwardingAddress), kResolvedRoom, directory);
    return !resolved.empty() && !equalsNoCase(resolved, fieldText(record.Email));
}

AccountForwarding::AccountForwarding(EditorContext& context, AccountEdit& edit,
                                     AccountSource& source)
    : AccountPage(QStringLiteral("Forwarding"), context.prompter, edit, source,
                  forwardingBindings(), TVUSER_PART_FORWARDING),
      context_(context),
      aliases_(context.libraries.user(), context.libraries.list()) {}

// The alias table is read now: the Account page's Aliases may have changed it meanwhile.
bool AccountForwarding::checkAfterVerify(Prompter& prompter) {
    if (forwardsAway(edit().record(), AliasResolver::load(context_.store), aliases_)) return true;
    // The message text comes from the user library by its code.
    prompter.inform(edit().users().messageText(TVUSER_MSG_FORWARDS_TO_SELF));
    return false;
}

}  // namespace tv
