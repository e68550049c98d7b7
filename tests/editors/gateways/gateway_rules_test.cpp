// The checks and silent corrections of the gateway editor's pages and of the automatic gateway
// page, as one table of cases over their records.
#include "editors/gateways/gateway_pages.h"

#include "store/multi_string.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

using Values = std::vector<std::pair<const char*, std::string>>;

// Each field starts at its table default and only the named values are overwritten, so a case need
// list only the fields it is about.
BindingRecord recordOf(std::span<const Binding> table, const Values& values) {
    BindingRecord record(table);
    for (std::size_t i = 0; i < table.size(); ++i) record.setAt(i, std::string(table[i].field.def));
    for (const auto& [name, value] : values) record.setText(name, value);
    return record;
}

// List fields such as Ip hold their entries joined into one multi-string.
std::string ips(std::vector<std::string> entries) {
    return joinMultiString(entries);
}

// The gateway being edited is "partner.test". The first predicate reports domain names in use,
// with example.test as the primary domain. The second reports existing gateway names, and that
// list also includes partner.test itself.
const GatewayNames kNames{
    "partner.test", [](std::string_view name) { return name == "example.test"; },
    [](std::string_view name) { return name == "partner.test" || name == "other.test"; }};

// Adapts the specifics rules to the PageRules signature by binding the sample names.
bool specifics(BindingRecord& record, Prompter& prompter) {
    return gatewaySpecificsRules(record, prompter, kNames);
}
// The primary domain is bound in so the ETRN host can be checked against it for a mail loop.
bool etrn(BindingRecord& record, Prompter& prompter) {
    return gatewayEtrnRules(record, prompter, "example.test");
}

constexpr const char* kNoEtrnHost =
    "You must supply the name of an SMTP smart host in order to use the \"Spool all mail to this "
    "host\" option.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kLoop =
    "The host you specify must be different than your primary domain name or a mail loop will "
    "result.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kAtrn =
    "ATRN requires that the AUTH command be active.  Please provide a valid shared secret and "
    "enable AUTH support.\r\n\r\nClick 'Ok' to continue.";
constexpr const char* kNoHost = "You must specify a host to forward mail to.";
constexpr const char* kNoAddress = "You must specify an address to forward mail to.";
constexpr const char* kNoWarningAddresses =
    "You must specify valid email addresses in the controls on this screen in order to place a "
    "warning message into the gateway's mailbox.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kNoRecipient =
    "You must supply an email address in order to use the confirmation feature.";

// One page check. shown is the single prompt expected, and after lists field texts expected once
// the rules have run, corrections included.
struct Case {
    std::span<const Binding> (*table)();
    PageRules rules;
    Values values;
    const char* shown;  // null: passes without a word
    Values after;
};

TEST(GatewayRules, EachPageChecksAndCorrectsInItsOrder) {
    const std::string illegal(kIllegalGatewayName), inUse(kGatewayNameInUse),
        exists(kGatewayExists), noDirectory(kNoGatewayDirectory);
    const Values dir = {{"Messages", "C:\\GW\\x\\"}};
    const auto named = [&](const char* name) {
        Values v = dir;
        v.emplace_back("Name", name);
        return v;
    };
    // Cases are grouped by page, and within a page the rows follow the order in which the rules
    // check. For example, an empty Name passes and clears Messages, and "PARTNER.test" passes
    // because it matches the gateway's own name without regard to case.
    const Case cases[] = {
        // Domain Settings
        {gatewaySpecificsBindings,
         specifics,
         {{"Name", ""}, {"Messages", "C:\\x"}},
         nullptr,
         {{"Messages", ""}}},
        {gatewaySpecificsBindings, specifics, named("has space.test"), illegal.c_str(), {}},
        {gatewaySpecificsBindings, specifics, named("[x.test"), illegal.c_str(), {}},
        {gatewaySpecificsBindings, specifics, named("x]"), illegal.c_str(), {}},
        {gatewaySpecificsBindings, specifics, named("user@x.test"), illegal.c_str(), {}},
        {gatewaySpecificsBindings, specifics, named("../x.test"), illegal.c_str(), {}},
        {gatewaySpecificsBindings, specifics, named("a\\b.test"), illegal.c_str(), {}},
        {gatewaySpecificsBindings, specifics, named("a/b.test"), illegal.c_str(), {}},
        {gatewaySpecificsBindings, specifics, named("example.test"), inUse.c_str(), {}},
        {gatewaySpecificsBindings, specifics, named("other.test"), exists.c_str(), {}},
        {gatewaySpecificsBindings, specifics, named("PARTNER.test"), nullptr, dir},
        {gatewaySpecificsBindings,
         specifics,
         {{"Name", "new.test"}, {"Messages", ""}},
         noDirectory.c_str(),
         {}},
        {gatewaySpecificsBindings,
         specifics,
         {{"Name", "new.test"}, {"Messages", "C:\\GW"}},
         nullptr,
         {{"Messages", "C:\\GW\\"}}},
        // ESMTP ETRN
        {gatewayEtrnBindings, etrn, {{"EnableETRN", "Yes"}, {"ETRNHost", ""}}, kNoEtrnHost, {}},
        {gatewayEtrnBindings,
         etrn,
         {{"EnableETRN", "Yes"}, {"ETRNHost", "Example.TEST"}},
         kLoop,
         {}},
        {gatewayEtrnBindings,
         etrn,
         {{"EnableETRN", "Yes"}, {"SpoolTo", "UseAnyHost"}, {"ETRNHost", ""}},
         nullptr,
         {}},
        {gatewayEtrnBindings,
         etrn,
         {{"EnableETRN", "No"}, {"IpAnswer", "IgnoreIps"}, {"Ip", ""}, {"ETRNPort", ""}},
         nullptr,
         {{"Ip", ips({"*.*.*.*"})}, {"IpAnswer", "HonorIps"}, {"ETRNPort", "25"}}},
        {gatewayEtrnBindings,
         etrn,
         {{"EnableETRN", "Yes"},
          {"ETRNHost", "mx.partner.test"},
          {"IpAnswer", "IgnoreIps"},
          {"Ip", ips({"192.0.2.*"})}},
         nullptr,
         {{"Ip", ips({"192.0.2.*"})}, {"IpAnswer", "IgnoreIps"}}},
        // ATRN / AUTH
        {gatewayAuthBindings,
         gatewayAuthRules,
         {{"UseAUTH", "Yes"}, {"SharedSecret", ""}},
         nullptr,
         {{"UseAUTH", "No"}}},
        {gatewayAuthBindings,
         gatewayAuthRules,
         {{"UseAUTH", "Yes"}, {"SharedSecret", ""}, {"EnableATRN", "Yes"}},
         kAtrn,
         {{"UseAUTH", "No"}}},
        {gatewayAuthBindings,
         gatewayAuthRules,
         {{"UseAUTH", "Yes"}, {"SharedSecret", "s3cret"}, {"EnableATRN", "Yes"}},
         nullptr,
         {{"UseAUTH", "Yes"}}},
        // Mail Forwarding
        {gatewayForwardingBindings,
         gatewayForwardingRules,
         {{"ForwardToHost", "Yes"}, {"ForwardHost", ""}},
         kNoHost,
         {}},
        {gatewayForwardingBindings,
         gatewayForwardingRules,
         {{"ForwardToHost", "Yes"}, {"ForwardHost", "relay@partner.test"}},
         nullptr,
         {{"ForwardToHost", "No"},
          {"ForwardToAddress", "Yes"},
          {"ForwardAddress", "relay@partner.test"},
          {"ForwardHost", ""}}},
        {gatewayForwardingBindings,
         gatewayForwardingRules,
         {{"ForwardToAddress", "Yes"}, {"ForwardAddress", ""}},
         kNoAddress,
         {}},
        {gatewayForwardingBindings,
         gatewayForwardingRules,
         {{"ForwardToHost", "Yes"}, {"ForwardHost", "mx.partner.test"}},
         nullptr,
         {}},
        // Quotas
        {gatewayQuotasBindings,
         gatewayQuotasRules,
         {{"SendWarning", "Yes"}, {"SendWarningTo", "a@x.test"}, {"SendWarningFrom", ""}},
         kNoWarningAddresses,
         {}},
        {gatewayQuotasBindings,
         gatewayQuotasRules,
         {{"SendWarning", "Yes"}, {"SendWarningTo", ""}, {"SendWarningFrom", "b@x.test"}},
         kNoWarningAddresses,
         {}},
        {gatewayQuotasBindings, gatewayQuotasRules, {{"SendWarning", "No"}}, nullptr, {}},
        // Automatic Gateways
        {autoGatewayBindings,
         autoGatewayRules,
         {{"AutoGatewayCreate", "Yes"}, {"ConfirmAutoCreatedGateways", "Yes"}},
         kNoRecipient,
         {}},
        {autoGatewayBindings,
         autoGatewayRules,
         {{"AutoGatewayCreate", "No"}, {"ConfirmAutoCreatedGateways", "Yes"}},
         nullptr,
         {}},
        {autoGatewayBindings,
         autoGatewayRules,
         {{"AutoGatewayCreate", "Yes"},
          {"ConfirmAutoCreatedGateways", "Yes"},
          {"GatewayConfRecipient", "admin@example.test"}},
         nullptr,
         {}},
    };
    // Each case builds a fresh record and prompter, so no state carries over between rows.
    for (const Case& c : cases) {
        BindingRecord record = recordOf(c.table(), c.values);
        std::string trace;
        // The inputs are traced so a failure names its row.
        for (const auto& [name, value] : c.values) trace += std::string(name) + "=" + value + " ";
        SCOPED_TRACE(trace);
        test::ScriptedPrompter prompter;
        // The rules return true exactly when they show nothing.
        EXPECT_EQ(c.rules(record, prompter), c.shown == nullptr);
        // An ASSERT ends the whole test, so shown[0] is read only when one prompt exists.
        ASSERT_EQ(prompter.shown.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(prompter.shown[0].text, c.shown);
        }
        // Corrections are checked even for refused rows. For example, the ATRN row both prompts
        // and turns UseAUTH off.
        for (const auto& [name, value] : c.after) EXPECT_EQ(record.text(name), value) << name;
    }
}

// The IP list has one entry rule, which accepts exactly three dots with '*' allowed in any part.
// So "10.0.0" (two dots) and "10.0.0.1.2" (four) are refused.
TEST(GatewayRules, AnEtrnIpNeedsExactlyThreeDots) {
    const std::vector<EntryRule> checks = gatewayIpChecks();
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].refusal, kNotAnEtrnIp);
    for (const char* ok : {"192.168.0.*", "*.*.*.*", "10.0.0.1"})
        EXPECT_TRUE(checks[0].accepts(ok));
    for (const char* bad : {"10.0.0", "10.0.0.1.2", "host"}) EXPECT_FALSE(checks[0].accepts(bad));
}

}  // namespace
}  // namespace tv
