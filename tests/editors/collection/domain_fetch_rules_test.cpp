// The data side of the DomainFetch sheet: routing rule lines, the header list and the Account
// page's check, as tables of cases.
#include "editors/collection/domain_fetch_pages.h"
#include "editors/collection/parse_headers.h"
#include "editors/collection/routing_rules.h"
#include "store/file_ids.h"
#include "store/file_key_store.h"
#include "store/key_store_source.h"
#include "store/multi_string.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

// Table-driven checks of the DomainFetch data helpers. composeRule turns a row of text,
// comparison, action and recipients into a numbered rule line, or shows one refusal through the
// prompter. ruleFields parses a line back into that row, so composing the parsed row must give the
// same line again. nextRuleNumber gives the number after the highest one in use. kRoutingRules
// reads the rule keys from the file. The account and parsing rule functions check a BindingRecord.
// ParseHeadersSource reads and writes the header list beside the other settings through a
// KeyStoreSource, with commit returning an empty string on success.
TEST(RoutingRules, FieldsBecomeARuleLineOrAreRefused) {
    struct Case {
        TableRow fields;  // text, comparison, action, recipients
        int number;
        std::string line;     // "" when refused
        std::string refusal;  // "" when accepted
    };
    const std::string longList = [] {
        std::string list;
        for (int i = 0; i < 60; ++i) list += "someone" + std::to_string(i) + "@example.com,";
        return list;
    }();
    const Case cases[] = {
        {{"sales", "2", "0", " ann@example.com ,, bob "},
         3,
         "[3] (RT=1) if address <contains> \"sales\" then send message to {ann@example.com, bob}.",
         ""},
        {{" spam@example.test ", "0", "1", "ignored@example.com"},
         0,
         "[0] (RT=2) if address <is equal to> \"spam@example.test\" then don't deliver message "
         "to that address.",
         ""},
        {{"a\"b", "1", "1", ""},
         7,
         "[7] (RT=2) if address <is not equal to> \"a\"b\" then don't deliver message to that "
         "address.",
         ""},
        {{"x", "3", "0", "postmaster"},
         12,
         "[12] (RT=1) if address <does not contain> \"x\" then send message to {postmaster}.",
         ""},
        {{"  ", "0", "0", "ann"}, 0, "", std::string(kNoCompareText)},
        {{"", "0", "", ""}, 0, "", std::string(kNoCompareText)},
        {{"sales", "0", "", "ann"}, 0, "", std::string(kNoRuleAction)},
        {{"sales", "0", "0", " , "}, 0, "", std::string(kNoRuleRecipients)},
        {{"sales", "0", "0", longList}, 0, "", std::string(kRuleTooLong)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields[kRuleText]);
        test::ScriptedPrompter prompter;
        const std::optional<std::string> line = composeRule(c.fields, c.number, prompter);
        EXPECT_EQ(line.value_or(""), c.line);
        // Only the first message shown is compared with the expected refusal.
        EXPECT_EQ(prompter.shown.empty() ? "" : prompter.shown.front().text, c.refusal);
        if (line) {
            // A listed rule fills the fields it was made from, normalised.
            const TableRow shown = ruleFields(*line);
            test::ScriptedPrompter again;
            EXPECT_EQ(composeRule(shown, c.number, again), line);
        }
    }
}

TEST(RoutingRules, LinesOutOfTheRuleFormShowEmptyFieldsAndNumbersGoOnFromTheHighest) {
    // An empty line, free text, RT=3, an unknown comparison such as "matches", or a missing final
    // period all give four empty fields.
    for (const char* line : {"", "free text",
                             "[1] (RT=3) if address <contains> \"a\" then don't deliver message "
                             "to that address.",
                             "[1] (RT=1) if address <matches> \"a\" then send message to {b}.",
                             "[1] (RT=1) if address <contains> \"a\" then send message to {b}"})
        EXPECT_EQ(ruleFields(line), (TableRow{"", "", "", ""})) << line;

    EXPECT_EQ(nextRuleNumber(Lines{}), 0);
    // The highest number present is 7, so the next is 8. Lines without a numeric bracket are
    // skipped.
    EXPECT_EQ(nextRuleNumber(Lines{"[0] a", "[7] b", "[2] c", "no number", "[x] d"}), 8);
}

TEST(RoutingRules, FiveThousandRulesAreReadAndTheNextKeyIsIgnored) {
    test::FileKeyStore store;
    std::string file = "[MailRouting]\r\n";
    // Keys Rule0 to Rule5000 are written, 5001 in all. Reading stops at 5000, so the last rule
    // read comes from Rule4999.
    for (int i = 0; i <= 5000; ++i)
        file += "Rule" + std::to_string(i) + "=[" + std::to_string(i) + "] rule\r\n";
    store.writeFile(fileid::kDomainFetch, file);
    const Lines rules = kRoutingRules.read(store);
    ASSERT_EQ(rules.size(), 5000u);
    EXPECT_EQ(rules.back(), "[4999] rule");
}

TEST(DomainFetchAccount, ACommaInTheLogonOrPasswordIsRefused) {
    struct Case {
        const char* user;
        const char* password;
        bool accepted;
    };
    // An empty logon and password are accepted. A comma in either one is refused with exactly one
    // message.
    const Case cases[] = {
        {"collector", "s3cret", true},   {"", "", true},    {"coll,ector", "s3cret", false},
        {"collector", "s3,cret", false}, {",", ",", false},
    };
    for (const Case& c : cases) {
        // Each case starts with a new record bound to the Account page's fields.
        BindingRecord record(domainFetchAccountBindings());
        record.setText("UserName", c.user);
        record.setText("Password", c.password);
        test::ScriptedPrompter prompter;
        EXPECT_EQ(domainFetchAccountRules(record, prompter), c.accepted) << c.user << c.password;
        EXPECT_EQ(prompter.shown.size(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_EQ(prompter.shown.front().text, kCommaInLogon);
        }
    }
}

TEST(ParseHeaders, HeadersTypedWithoutAColonGetOneAndDefaultRestoresTheList) {
    BindingRecord record(domainFetchParsingBindings());
    // "X-RCPT-TO" and "Delivered-To" lack a colon; "To:" already has one.
    record.setText("ParseHeaders", joinMultiString(Lines{"X-RCPT-TO", "To:", "Delivered-To"}));
    test::ScriptedPrompter prompter;
    EXPECT_TRUE(domainFetchParsingRules(record, prompter));
    EXPECT_EQ(splitMultiString(record.text("ParseHeaders")),
              (Lines{"X-RCPT-TO:", "To:", "Delivered-To:"}));
    // restoreDefaultHeaders returns false, yet it puts back the six default headers without asking
    // anything.
    EXPECT_FALSE(restoreDefaultHeaders(record, prompter));
    EXPECT_EQ(
        splitMultiString(record.text("ParseHeaders")),
        (Lines{"X-POP3-Rcpt:", "Resent-To:", "To:", "Cc:", "Apparently-To:", "X-Apparently-To:"}));
    EXPECT_TRUE(prompter.shown.empty());
}

class ParseHeadersSourceTest : public ::testing::Test {
  protected:
    // read() builds a fresh source over the store each time and commits it, so any write the read
    // causes reaches the file before it is checked.
    std::string read() {
        KeyStoreSource keys(store);
        ParseHeadersSource source(keys);
        std::string value = source.read(kParseHeaders);
        EXPECT_EQ(source.commit(), "");
        return value;
    }

    test::FileKeyStore store;
};

TEST_F(ParseHeadersSourceTest, AFileWithoutTheListGetsTheDefaultsMarkedPresent) {
    // The ParseHeaders section has no Section=Present key, so the stale Hdr0 is replaced by the
    // default list and the marker is written on commit.
    store.writeFile(fileid::kDomainFetch,
                    "[DomainFetch]\r\nUseDomainFetch=Yes\r\n[ParseHeaders]\r\nHdr0=Stale:\r\n");
    EXPECT_EQ(read(), kDefaultParseHeaders);
    EXPECT_EQ(store.readFile(fileid::kDomainFetch),
              "[DomainFetch]\r\nUseDomainFetch=Yes\r\n[ParseHeaders]\r\nSection=Present\r\n"
              "Hdr0=X-POP3-Rcpt:\r\nHdr1=Resent-To:\r\nHdr2=To:\r\nHdr3=Cc:\r\n"
              "Hdr4=Apparently-To:\r\nHdr5=X-Apparently-To:\r\n");
}

TEST_F(ParseHeadersSourceTest, AWrittenListReadsWithColonsUntilTheFirstEmptyAndStaysAsItWas) {
    // The empty Hdr2 ends the list, so Hdr3 is never read. "To" gains its colon only in the value
    // read, while the file stays unchanged.
    const std::string file =
        "[ParseHeaders]\r\nSection=Present\r\nHdr0=To\r\nHdr1=Cc:\r\nHdr2=\r\nHdr3=Bcc:\r\n";
    store.writeFile(fileid::kDomainFetch, file);
    EXPECT_EQ(splitMultiString(read()), (Lines{"To:", "Cc:"}));
    EXPECT_EQ(store.readFile(fileid::kDomainFetch), file);
}

TEST_F(ParseHeadersSourceTest, WritingReplacesTheSectionInOneBatchWithTheOtherSettings) {
    store.writeFile(fileid::kDomainFetch,
                    "[ParseHeaders]\r\nSection=Present\r\nHdr0=To:\r\nStray=1\r\n");
    KeyStoreSource keys(store);
    ParseHeadersSource source(keys);
    (void)source.read(kParseHeaders);
    source.write(Setting::DomainFetchHostName, "pop.example.com");
    source.write(kParseHeaders, joinMultiString(Lines{"Cc:", "X-RCPT-TO:"}));
    EXPECT_EQ(source.commit(), "");
    // The HostName write creates a DomainFetch section ahead of ParseHeaders, and both land in the
    // one commit.
    EXPECT_EQ(store.readFile(fileid::kDomainFetch),
              "[DomainFetch]\r\nHostName=pop.example.com\r\n[ParseHeaders]\r\n"
              "Section=Present\r\nHdr0=Cc:\r\nHdr1=X-RCPT-TO:\r\n");
}

}  // namespace
}  // namespace tv
