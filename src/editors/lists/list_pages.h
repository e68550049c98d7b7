#pragma once
// The pages of the mailing list editor other than "Members": their binding tables, in the order
// each page shows them, and their checks in the order they are made. The list's name and domain
// are kept by the "Options" page itself: they make the address, not a property line.
#include "shell/binding.h"
#include "shell/binding_record.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tv {

inline constexpr std::string_view kListName = "Name";
inline constexpr std::string_view kListDomain = "Domain";

std::span<const Binding> listOptionsBindings();
std::span<const Binding> listSubscribeBindings();
std::span<const Binding> listRoutingBindings();
std::span<const Binding> listSupportFileBindings();
std::span<const Binding> listNotificationBindings();
std::span<const Binding> listModerationBindings();
std::span<const Binding> listDigestBindings();
std::span<const Binding> listPublicFolderBindings();

// The label of the InsertCaption check box for a list name.
std::string insertCaptionLabel(std::string_view name);

// What the Options checks need to know besides the page.
struct ListOptionsContext {
    std::string openedAddress;  // empty for a new list
    // Whether an account, alias or list owns the address.
    std::function<bool(const std::string&)> addressTaken;
};

bool listOptionsRules(BindingRecord& record, Prompter& prompter, const ListOptionsContext& context);
bool listRoutingRules(BindingRecord& record, Prompter& prompter);
bool listSubscribeRules(BindingRecord& record, Prompter& prompter);
bool listNotificationRules(BindingRecord& record, Prompter& prompter);
// listAddress: the address the list has now.
bool listModerationRules(BindingRecord& record, Prompter& prompter, std::string_view listAddress);
bool listDigestRules(BindingRecord& record, Prompter& prompter);

}  // namespace tv
