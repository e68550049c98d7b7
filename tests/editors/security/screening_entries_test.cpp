// What the screening and suppression pages accept as entries and offer as targets.
#include "editors/security/screening_entries.h"

#include "store/file_ids.h"
#include "store/file_key_store.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tv {
namespace {

using Check = std::optional<std::string> (*)(std::string_view, Prompter&);

// The message every malformed IP pattern gets, whatever part of it is wrong.
constexpr const char* kNotAnIp =
    "The entry in the IP Address control must be an IP address of the form aaa.bbb.ccc.ddd.  "
    "Wildcards are allowed.\r\n\r\nClick 'Ok' to continue.";

// Each check trims the text. It either returns the stored form with no prompt, or returns nothing
// after exactly one prompt with the given message. The whitespace-only IP gets the empty-entry
// message, so trimming comes before the emptiness test.
TEST(ScreeningEntries, TypedEntriesAreTrimmedCheckedOrRefusedWithTheirMessage) {
    struct Case {
        Check check;
        const char* typed;
        const char* stored;   // nullptr: refused
        const char* message;  // shown when refused
    };
    const Case cases[] = {
        {screenedIp, " 192.168.*.1 ", "192.168.*.1", nullptr},
        {screenedIp, "10.1?.*.*", "10.1?.*.*", nullptr},
        {screenedIp, "192.168.0", nullptr, kNotAnIp},
        {screenedIp, "3**.1.1.1", nullptr, kNotAnIp},  // the wildcards stand for digits: 311
        {screenedIp, "256.1.1.1", nullptr, kNotAnIp},
        {screenedIp, "mail.example.test", nullptr, kNotAnIp},
        {screenedIp, "  ", nullptr,
         "You must enter an IP address of the form nnn.nnn.nnn.nnn.\r\n\r\nClick 'Ok' to continue"},
        {screenedHost, "*.example.com", "*.example.com", nullptr},
        {screenedHost, "mail.example.*", "mail.example.*", nullptr},
        {screenedHost, "mail,example.com", nullptr,
         "The entry in the Remote host control must be a host name such as mail.example.com.  "
         "Wildcards are allowed.\r\n\r\nClick 'Ok' to continue"},
        {screenedHost, "", nullptr, "You must enter a host.\r\n\r\nClick 'Ok' to continue"},
        {suppressedAddress, " *@spam.example ", "*@spam.example", nullptr},
        {suppressedAddress, "", nullptr,
         "You must enter an address to add to the list first.\r\n\r\nClick 'Ok' to continue"},
    };
    for (const Case& c : cases) {
        test::ScriptedPrompter prompter;
        const std::optional<std::string> stored = c.check(c.typed, prompter);
        if (c.stored) {
            // An accepted entry is stored trimmed: " 192.168.*.1 " becomes "192.168.*.1".
            EXPECT_EQ(stored, std::optional<std::string>(c.stored)) << c.typed;
            EXPECT_TRUE(prompter.shown.empty()) << c.typed;
            continue;
        }
        EXPECT_FALSE(stored) << c.typed;
        // A refusal shows exactly one message. The ASSERT stops before shown[0] is read if there
        // is none.
        ASSERT_EQ(prompter.shown.size(), 1u) << c.typed;
        EXPECT_EQ(prompter.shown[0].text, c.message) << c.typed;
    }
}

TEST(ScreeningTargets, ThePrimaryComesFirstThenTheSecondaryDomainsThenAll) {
    test::FileKeyStore store;
    store.writeFile(fileid::kMain, "[Domain]\r\nDomainName=example.test\r\nDomainIP=10.0.0.1\r\n");
    store.writeFile(fileid::kDomains,
                    "[sales.example.test]\r\nIP=10.0.0.2\r\n[Example.test]\r\nMaxInactive=30\r\n"
                    "[bare.example.test]\r\nBind=No\r\n[All Domains]\r\nSuppress0=*@spam.test\r\n"
                    "[same.example.test]\r\nIP=10.0.0.2\r\n");
    // Each local IP once: two domains may share one. The primary domain's own section (its
    // pruning limits) and the section of what is suppressed for all make no secondary domain.
    EXPECT_EQ(screeningTargets(store),
              (std::vector<std::string>{"10.0.0.1", "10.0.0.2", "127.0.0.1", "All IPs"}));
    // Secondary domains keep their order in the domains file, with the primary domain first and
    // All Domains last.
    EXPECT_EQ(suppressionTargets(store),
              (std::vector<std::string>{"example.test", "sales.example.test", "bare.example.test",
                                        "same.example.test", "All Domains"}));
}

}  // namespace
}  // namespace tv
