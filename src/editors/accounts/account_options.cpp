/*
 * Lists the account editor's Options page as four check boxes, each bound to one flag field of the
 * account record.
 */
#include "editors/accounts/account_options.h"

namespace tv {

std::span<const Binding> optionsBindings() {
    // Built on the first call only; the returned span points into this static array for the rest
    // of the program.
    static const Binding table[] = {
        checkBox(AccountField::HideFromEveryone,
                 "&Hide account from calendar, 'Everyone' list, and VRFY results"),
        checkBox(AccountField::EncryptMail, "&Store mail messages in an encrypted state"),
        checkBox(AccountField::CanModifyGAB, "&Account can modify the public address book"),
        checkBox(AccountField::AllowChangeViaEmail,
                 "A&llow changes to account settings via email messages"),
    };
    return table;
}

}  // namespace tv
