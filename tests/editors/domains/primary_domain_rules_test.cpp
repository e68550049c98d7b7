// The checks and silent corrections of the primary domain sheet's pages, as tables of cases over
// their records.
#include "editors/domains/primary_domain_pages.h"

#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

using Values = std::vector<std::pair<const char*, const char*>>;

// Builds a record over the binding table in two passes. Every field first takes its own default,
// then each named value overrides it through setText in list order, so a name given twice ends
// with its last value and any field not named keeps its default.
BindingRecord recordOf(std::span<const Binding> table, const Values& values) {
    BindingRecord record(table);
    for (std::size_t i = 0; i < table.size(); ++i) record.setAt(i, std::string(table[i].field.def));
    for (const auto& [name, value] : values) record.setText(name, value);
    return record;
}

// Reduces what the prompter showed to the message texts alone, in the order shown, dropping the
// rest of each entry such as its caption, so whole sequences can be compared with one EXPECT_EQ.
std::vector<std::string> texts(const test::ScriptedPrompter& prompter) {
    std::vector<std::string> shown;
    for (const auto& s : prompter.shown) shown.push_back(s.text);
    return shown;
}

// These messages are matched byte for byte, including the CR LF pairs and the exact wording, so
// the rules must produce exactly these strings.
constexpr const char* kNoName =
    "You must specify a domain name for the mail server to use.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kBlank =
    "That is an invalid domain name.  Domain names can't contains spaces.\r\n\r\nClick OK to "
    "continue";
constexpr const char* kUnsafe =
    "That is an invalid domain name.  Domain names can't contain '/', '\\', '..' or control "
    "characters.\r\n\r\nClick OK to continue";
constexpr const char* kInUse =
    "That domain name is already in use.  It might be a secondary domain, a gateway, or a LAN "
    "domain.";
constexpr const char* kRename =
    "You have changed the primary domain name.  Tervane will need to update several files "
    "including the account database in order for this change to take effect. These updates could "
    "take from a few seconds to several minutes depending on the speed of your computer and the "
    "number of accounts you have defined.\r\n\r\nIs it ok to make these changes now?";
constexpr const char* kNoHost =
    "You must specify an email gateway host name for the server to use.\r\n\r\nClick 'Ok' to "
    "continue";

// Each case starts from the stored name example.test, overrides some fields, scripts the
// prompter's yes/no replies, and then checks three things: the result, the full list of messages
// shown and, for silent corrections, the field values left in the record. The refusals come in a
// fixed order: a missing name, a space, a slash or '..', a name already in use, and then the
// rename question. The gateway host is checked only when mail is spooled, whether all mail or only
// undeliverable mail.
TEST(DomainIspRules, ChecksInOrderAndCorrectsSilently) {
    struct Case {
        Values values;
        // Replies are handed to the prompter in order; a case that never reaches a question leaves
        // its reply unused, as the secondary-domain case shows.
        std::vector<bool> answers;
        bool passes;
        std::vector<std::string> shown;
        // Fields checked after the call; an empty list checks none of them.
        Values after;
    };
    const Case cases[] = {
        {{{"DomainName", ""}}, {}, false, {kNoName}, {}},
        {{{"DomainName", "new domain.test"}}, {}, false, {kBlank}, {}},
        {{{"DomainName", "../etc"}}, {}, false, {kUnsafe}, {}},
        {{{"DomainName", "a/b.test"}}, {}, false, {kUnsafe}, {}},
        // A secondary domain is refused before any question.
        {{{"DomainName", "Sales.Example.Test"}}, {true}, false, {kInUse}, {}},
        {{{"DomainName", "new.test"}}, {false}, false, {kRename}, {}},
        {{{"DomainName", "new.test"}}, {true}, true, {kRename}, {}},
        // The stored name in other letters is no rename.
        {{{"DomainName", "EXAMPLE.test"}}, {}, true, {}, {}},
        {{{"Delivery", "SpoolAllMail"}, {"GatewayName", ""}}, {}, false, {kNoHost}, {}},
        {{{"Delivery", "SpoolUndeliverableMail"}, {"GatewayName", ""}}, {}, false, {kNoHost}, {}},
        {{{"Delivery", "SpoolAllMail"}, {"GatewayName", "smtp.isp.test"}},
         {},
         true,
         {},
         {{"GatewayName", "smtp.isp.test"}}},
        {{{"Delivery", "Direct"}, {"GatewayName", "smtp.isp.test"}, {"DomainIP", ""}},
         {},
         true,
         {},
         {{"GatewayName", ""}, {"DomainIP", "127.0.0.1"}}},
    };
    for (const Case& c : cases) {
        // The stored name goes first so that a case's own DomainName, appended after it, overrides
        // it in recordOf. A case without one keeps the unchanged name and so raises no rename
        // question.
        Values values = {{"DomainName", "example.test"}};
        values.insert(values.end(), c.values.begin(), c.values.end());
        BindingRecord record = recordOf(domainIspBindings(), values);
        test::ScriptedPrompter prompter;
        prompter.answers.assign(c.answers.begin(), c.answers.end());
        // The check compares against the stored name and asks the predicate whether a name is
        // taken; here only the exact string Sales.Example.Test counts as in use.
        PrimaryNameCheck names{"example.test",
                               [](std::string_view name) { return name == "Sales.Example.Test"; }};
        // Labels any failure with the case's domain name and delivery choice, since the table
        // cases have no names of their own.
        SCOPED_TRACE(record.text("DomainName") + " " + record.text("Delivery"));
        EXPECT_EQ(domainIspRules(record, prompter, names), c.passes);
        EXPECT_EQ(texts(prompter), c.shown);
        // Only the listed fields are compared; the others may hold anything.
        for (const auto& [name, value] : c.after) EXPECT_EQ(record.text(name), value) << name;
    }
}

// One record, prompter and name check serve three calls. The first call asks the question and gets
// yes. The second, with the same name, passes without asking again. After the name changes once
// more, the question is shown again and, with the single scripted reply already used, the check
// fails.
TEST(DomainIspRules, AnAgreedRenameIsNotAskedAgain) {
    BindingRecord record = recordOf(domainIspBindings(), {{"DomainName", "new.test"}});
    test::ScriptedPrompter prompter;
    prompter.answers = {true};
    PrimaryNameCheck names{"example.test", [](std::string_view) { return false; }};
    EXPECT_TRUE(domainIspRules(record, prompter, names));
    EXPECT_TRUE(domainIspRules(record, prompter, names));
    EXPECT_EQ(texts(prompter), std::vector<std::string>{kRename});
    record.setText("DomainName", "other.test");
    EXPECT_FALSE(domainIspRules(record, prompter, names));
    EXPECT_EQ(prompter.shown.size(), 2u);
}

// DNS servers are checked only when UseInternalDNSServer is No. Then the primary server is
// required even if a backup is given, and each value given must be a dotted address of four parts,
// each at most 255, so three parts, a host name or 256 are refused. With Yes, even an empty or
// malformed primary passes without a message.
TEST(DnsRules, ServersAreNeededAndCheckedOnlyWithoutTheSystemsOwn) {
    constexpr const char* kNoServer =
        "You must specify the IP address of your DNS server.  If you are unsure of this "
        "information contact your ISP or email administrator.";
    constexpr const char* kNotIp =
        "DNS server values must be IP addresses of the form aaa.bbb.ccc.ddd.\r\n\r\nClick 'Ok' to "
        "continue.";
    struct Case {
        const char* internal;
        const char* primary;
        const char* backup;
        const char* shown;  // null: passes
    };
    const Case cases[] = {
        {"Yes", "", "", nullptr},          {"Yes", "not an ip", "", nullptr},
        {"No", "", "", kNoServer},         {"No", "", "192.0.2.1", kNoServer},
        {"No", "192.0.2.53", "", nullptr}, {"No", "192.0.2.53", "192.0.2.54", nullptr},
        {"No", "192.0.2", "", kNotIp},     {"No", "192.0.2.53", "dns.example.test", kNotIp},
        {"No", "192.0.2.256", "", kNotIp},
    };
    for (const Case& c : cases) {
        // Only the three DNS fields are set; the rest keep their defaults.
        BindingRecord record = recordOf(dnsBindings(), {{"UseInternalDNSServer", c.internal},
                                                        {"DNSServer", c.primary},
                                                        {"BackupDNSServer", c.backup}});
        test::ScriptedPrompter prompter;
        SCOPED_TRACE(std::string(c.internal) + " " + c.primary + " " + c.backup);
        // A null expected message means the check must pass and show nothing; otherwise it must
        // fail showing exactly that one message.
        EXPECT_EQ(dnsRules(record, prompter), c.shown == nullptr);
        EXPECT_EQ(texts(prompter),
                  c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
    }
}

// The archival check fails only when a copy is to be kept and the recipient is empty or only
// spaces; with KeepArchiveCopy No, an empty recipient passes. The unknown-mail check fails when
// the advanced host names this server, compared without regard to letter case and after trimming
// spaces. An empty host passes, and with UuEnableAdvanced No the host is not checked at all.
TEST(ArchivalAndUnknownMailRules, RefuseAMissingRecipientAndAMailLoop) {
    struct ArchiveCase {
        const char* keep;
        const char* recipient;
        bool passes;
    };
    // Each case is copied out of the braced list, hence a const value rather than a reference.
    for (const ArchiveCase c :
         {ArchiveCase{"Yes", "", false}, ArchiveCase{"Yes", "  ", false},
          ArchiveCase{"Yes", "Postmaster", true}, ArchiveCase{"No", "", true}}) {
        BindingRecord record = recordOf(
            archivalBindings(), {{"KeepArchiveCopy", c.keep}, {"ArchiveRecipient", c.recipient}});
        test::ScriptedPrompter prompter;
        EXPECT_EQ(archivalRules(record, prompter), c.passes) << c.keep << "/" << c.recipient;
        EXPECT_EQ(texts(prompter),
                  c.passes ? std::vector<std::string>{}
                           : std::vector<std::string>{"You must specify an email address to send "
                                                      "the archival copy to."});
    }

    constexpr const char* kLoop =
        "You can't forward unknown user mail back to this server.  It would create a mail loop.  "
        "Please change the host you are sending unknown user mail to in the Advanced Options "
        "controls.\r\n\r\nClick 'Ok' to continue";
    // Every name this server answers to: the domain, the HELO name, the machine name and its
    // address. A host equal to any of them counts as a loop.
    const std::vector<std::string> thisServer = {"example.test", "mail.example.test", "mail",
                                                 "192.0.2.10"};
    struct LoopCase {
        const char* advanced;
        const char* host;
        bool passes;
    };
    for (const LoopCase c :
         {LoopCase{"Yes", "EXAMPLE.test", false}, LoopCase{"Yes", "192.0.2.10", false},
          LoopCase{"Yes", " mail ", false}, LoopCase{"Yes", "relay.isp.test", true},
          LoopCase{"Yes", "", true}, LoopCase{"No", "example.test", true}}) {
        BindingRecord record =
            recordOf(unknownMailBindings(), {{"UuEnableAdvanced", c.advanced}, {"UuHost", c.host}});
        test::ScriptedPrompter prompter;
        EXPECT_EQ(unknownMailRules(record, prompter, thisServer), c.passes) << c.host;
        EXPECT_EQ(texts(prompter),
                  c.passes ? std::vector<std::string>{} : std::vector<std::string>{kLoop});
    }
}

// The dequeue rules act only while EnableDequeue is Yes. A missing Host silently turns dequeue off
// and still passes, and a negative Frequency is raised to 0. An ATRN dequeue string fails with
// kAtrn unless an authenticated logon is in use, while ETRN needs none. With dequeue off,
// Frequency -3 and the ATRN string are left alone and nothing is shown.
TEST(DequeueRules, ApplyOnlyWhileTheSignalIsOn) {
    constexpr const char* kAtrn =
        "ATRN requires an authenticated logon.\r\n\r\nClick OK to continue";
    struct Case {
        Values values;
        // Passed straight to dequeueRules as whether an authenticated logon is in use.
        bool authInUse;
        bool passes;
        Values after;
        // Whether the ATRN message is expected; every other case must show nothing at all.
        bool refused;
    };
    const Case cases[] = {
        {{{"EnableDequeue", "Yes"}, {"Host", ""}}, false, true, {{"EnableDequeue", "No"}}, false},
        {{{"EnableDequeue", "Yes"}, {"Host", "isp.test"}, {"Frequency", "-3"}},
         false,
         true,
         {{"EnableDequeue", "Yes"}, {"Frequency", "0"}},
         false},
        {{{"EnableDequeue", "Yes"}, {"Host", "isp.test"}, {"DequeueString", "ATRN example.test"}},
         false,
         false,
         {},
         true},
        {{{"EnableDequeue", "Yes"}, {"Host", "isp.test"}, {"DequeueString", "ATRN example.test"}},
         true,
         true,
         {},
         false},
        {{{"EnableDequeue", "Yes"}, {"Host", "isp.test"}, {"DequeueString", "ETRN example.test"}},
         false,
         true,
         {},
         false},
        {{{"EnableDequeue", "No"}, {"Host", ""}, {"Frequency", "-3"}, {"DequeueString", "ATRN"}},
         false,
         true,
         {{"EnableDequeue", "No"}, {"Frequency", "-3"}},
         false},
    };
    for (const Case& c : cases) {
        BindingRecord record = recordOf(dequeueBindings(), c.values);
        test::ScriptedPrompter prompter;
        // Host and DequeueString label the case, since the cases differ mostly in those two
        // fields.
        SCOPED_TRACE(record.text("Host") + "|" + record.text("DequeueString"));
        EXPECT_EQ(dequeueRules(record, prompter, c.authInUse), c.passes);
        EXPECT_EQ(texts(prompter),
                  c.refused ? std::vector<std::string>{kAtrn} : std::vector<std::string>{});
        for (const auto& [name, value] : c.after) EXPECT_EQ(record.text(name), value) << name;
    }
}

}  // namespace
}  // namespace tv
