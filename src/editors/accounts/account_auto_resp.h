#pragma once
// "Auto Resp": the account's auto responder, with the script that answers, the senders never
// answered, the program that gets the message and the lists the sender joins or leaves. The
// programs named here run on the server; this program only keeps their names.
#include "editors/accounts/account_page.h"
#include "shell/editor_context.h"

#include <memory>
#include <span>

namespace tv {

std::span<const Binding> autoRespBindings();

std::unique_ptr<AccountPage> accountAutoRespPage(EditorContext& context, AccountEdit& edit,
                                                 AccountSource& source);

}  // namespace tv
