#pragma once
// The pages of the "Gateway Editor" and of "Automatic Gateway Creation" as binding tables over a
// gateway source (store/gateway_source.h) or the server settings, with their rules.
#include "shell/binding.h"
#include "shell/binding_record.h"
#include "shell/list_config.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

inline constexpr const char* kIllegalGatewayName = "Illegal characters in gateway name.";
inline constexpr const char* kGatewayNameInUse =
    "That domain name is already in use.  It could be the primary domain or a secondary "
    "domain.\r\n\r\nClick 'Ok' to continue";
inline constexpr const char* kGatewayExists =
    "There is already a gateway for that domain.\r\n\r\nClick 'Ok' to continue";
inline constexpr const char* kNoGatewayDirectory =
    "You must provide a message storage directory.\r\n\r\nClick 'Ok' to continue";
inline constexpr const char* kNotAnEtrnIp =
    "The entry in the IP Address control must be an IP address of the form aaa.bbb.ccc.ddd.  "
    "Wildcards are allowed.\r\n\r\nClick 'Ok' to continue.";
inline constexpr const char* kAnyIp = "*.*.*.*";

// What the name of the gateway is checked against: the name it was opened with, whether a
// domain is delivered here (primary, secondary or LAN domain), whether a gateway has that name.
struct GatewayNames {
    std::string loaded;
    std::function<bool(std::string_view)> isLocal;
    std::function<bool(std::string_view)> isGateway;
};

std::span<const Binding> gatewaySpecificsBindings();
bool gatewaySpecificsRules(BindingRecord& record, Prompter& prompter, const GatewayNames& names);

std::span<const Binding> gatewayEtrnBindings();
// An entry of the IP list has exactly three dots.
std::vector<EntryRule> gatewayIpChecks();
bool gatewayEtrnRules(BindingRecord& record, Prompter& prompter, std::string_view primaryDomain);

std::span<const Binding> gatewayAuthBindings();
bool gatewayAuthRules(BindingRecord& record, Prompter& prompter);

std::span<const Binding> gatewayForwardingBindings();
bool gatewayForwardingRules(BindingRecord& record, Prompter& prompter);

std::span<const Binding> gatewayQuotasBindings();
bool gatewayQuotasRules(BindingRecord& record, Prompter& prompter);

std::span<const Binding> autoGatewayBindings();
bool autoGatewayRules(BindingRecord& record, Prompter& prompter);

}  // namespace tv
