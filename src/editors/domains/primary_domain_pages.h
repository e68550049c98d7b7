#pragma once
// The pages of "Primary Domain Configuration": server-wide settings of the main settings file
// and the primary domain's pruning limits in the domains file. Binding tables and rules only;
// the sheet that shows them is primary_domain_sheet.h.
#include "session/prompter.h"
#include "shell/binding.h"
#include "shell/binding_record.h"
#include "store/field_ref.h"
#include "store/flag_choice_source.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The three exclusive delivery choices of the "Domain/ISP" page, one radio group over the two
// spool flags: both off is direct delivery.
inline constexpr FieldRef kDelivery{FieldSource::Derived, 0, "Delivery", "Direct", 32};
inline constexpr std::string_view kDirectDelivery = "Direct";
// The flag that each of the other two choices sets.
std::vector<FlagChoice> deliveryFlags();

// In the order each page shows them.
std::span<const Binding> domainIspBindings();
std::span<const Binding> portsBindings();
std::span<const Binding> dnsBindings();
std::span<const Binding> timersBindings();
std::span<const Binding> sessionsBindings();
std::span<const Binding> preProcessingBindings();
std::span<const Binding> archivalBindings();
std::span<const Binding> unknownMailBindings();
std::span<const Binding> dequeueBindings();
std::span<const Binding> pruningBindings();

// What the "Domain/ISP" page checks a new primary domain name against: the stored name, and
// whether another name is already a domain of this server. A rename the user has agreed to is
// not asked about again when the page is checked once more (leaving the page, then OK).
struct PrimaryNameCheck {
    std::string stored;
    std::function<bool(std::string_view)> inUse;
    std::string agreed = {};
};

bool domainIspRules(BindingRecord& record, Prompter& prompter, PrimaryNameCheck& names);
bool dnsRules(BindingRecord& record, Prompter& prompter);
bool archivalRules(BindingRecord& record, Prompter& prompter);
// `thisServer`: the names and addresses of this server, which unknown mail must not go back to.
bool unknownMailRules(BindingRecord& record, Prompter& prompter,
                      const std::vector<std::string>& thisServer);
// `authInUse`: whether the dequeue signal is sent after an ESMTP AUTH logon.
bool dequeueRules(BindingRecord& record, Prompter& prompter, bool authInUse);

// The value of [LDAP] CommandLine for an LDAP port.
std::string ldapCommandLine(std::string_view port);

}  // namespace tv
