// The checks of the list editor's pages and the rules that span pages, as tables of cases over
// records and a map source, without widgets.
#include "editors/lists/list_editor.h"
#include "editors/lists/list_pages.h"
#include "store/list_members.h"
#include "support/map_source.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tv {
namespace {

using Values = std::map<std::string, std::string>;

// Holds what a rules function returned, together with the text of the message it showed.
struct Outcome {
    bool accepted;
    std::string message;  // the one message shown, "" for none
};

// Loads the record from a map source holding the values, then also sets each value as text. That
// second step means fields the record does not take from the source still carry the case's value.
BindingRecord recordOf(std::span<const Binding> table, const Values& values) {
    BindingRecord record(table);
    test::MapSource source;
    for (const auto& [k, v] : values) source.values[k] = v;
    record.load(source);
    for (const auto& [k, v] : values) record.setText(k, v);  // page-kept fields too
    return record;
}

// Each run gets a fresh scripted prompter; showing more than one message fails the test, and the
// first message, or "" when none was shown, is returned.
template <typename Rules>
Outcome run(BindingRecord& record, Rules rules) {
    test::ScriptedPrompter prompter;
    const bool accepted = rules(record, prompter);
    EXPECT_LE(prompter.shown.size(), 1u);
    return {accepted, prompter.shown.empty() ? std::string() : prompter.shown[0].text};
}

// These two messages are shared by several of the cases below.
const std::string kReserved =
    "That name and/or mailbox is reserved for Tervane, please pick another one\r\n\r\nClick 'Ok' "
    "to continue";
const std::string kIllegal =
    "Illegal character in mailing list name.\r\n\r\nClick 'Ok' to continue";

TEST(ListOptionsRules, NameDomainAndReplyAddressAreCheckedInOrder) {
    struct Case {
        Values values;
        Outcome outcome;
    };
    const std::string conflict =
        "The name you have chosen for this mailing list conflicts with an account, alias, or "
        "other mailing list which has been previously assigned.  List names must be "
        "unique.\r\n\r\nClick 'Ok' to continue.";
    // A case's expected message shows which check speaks first: "my news" with an empty domain
    // gives the illegal-character message, not the missing-domain one, so the name's characters
    // are checked before the domain.
    const Case cases[] = {
        {{{"Name", "news"}, {"Domain", "example.test"}}, {true, ""}},
        {{{"Name", ""}, {"Domain", "example.test"}},
         {false, "You must supply a name for this mailing list.\r\n\r\nClick 'Ok' to continue"}},
        {{{"Name", "my news"}, {"Domain", ""}}, {false, kIllegal}},
        {{{"Name", "a*b"}}, {false, kIllegal}},
        {{{"Name", "a|b"}}, {false, kIllegal}},
        {{{"Name", "../etc"}}, {false, kIllegal}},
        {{{"Name", "a/b"}}, {false, kIllegal}},
        {{{"Name", "a\\b"}}, {false, kIllegal}},
        {{{"Name", "a\x01"}}, {false, kIllegal}},
        {{{"Name", "Procnow"}}, {false, kReserved}},
        {{{"Name", "TERVANE"}}, {false, kReserved}},
        {{{"Name", "getaddress"}}, {false, kReserved}},
        {{{"Name", "news"}, {"ReplyAddress", "nobody"}},
         {false, "Please use a complete email address."}},
        {{{"Name", "news"}, {"Domain", ""}},
         {false, "You must select a domain for this mailing list."}},
        {{{"Name", "taken"}, {"Domain", "example.test"}}, {false, conflict}},
        // The list's own address is no conflict, in any letter case.
        {{{"Name", "STAFF"}, {"Domain", "example.test"}}, {true, ""}},
    };
    // The predicate says that both "taken" and "STAFF" are in use, so the passing STAFF case shows
    // that the rules do not count the list's own address, in any letter case, as a conflict.
    const ListOptionsContext context{"Staff@example.test", [](const std::string& address) {
                                         return address == "taken@example.test" ||
                                                address == "STAFF@example.test";
                                     }};
    for (const Case& c : cases) {
        // Every case sets a Name, so at() cannot throw here.
        SCOPED_TRACE(c.values.at("Name"));
        BindingRecord record = recordOf(listOptionsBindings(), c.values);
        const Outcome o = run(
            record, [&](BindingRecord& r, Prompter& p) { return listOptionsRules(r, p, context); });
        EXPECT_EQ(o.accepted, c.outcome.accepted);
        EXPECT_EQ(o.message, c.outcome.message);
    }
}

// Once accepted, the empty numeric fields are filled with their defaults, 0 and 80; a
// default-constructed context is passed in.
TEST(ListOptionsRules, EmptyNumbersTakeTheirDefaults) {
    BindingRecord record = recordOf(listOptionsBindings(), {{"Name", "news"},
                                                            {"Domain", "example.test"},
                                                            {"MaxMessageSize", ""},
                                                            {"PrecedenceLevel", ""}});
    EXPECT_TRUE(run(record, [](BindingRecord& r, Prompter& p) {
                    return listOptionsRules(r, p, {});
                }).accepted);
    EXPECT_EQ(record.text("MaxMessageSize"), "0");
    EXPECT_EQ(record.text("PrecedenceLevel"), "80");
}

TEST(ListPageRules, EachPageChecksAndCorrectsInItsOrder) {
    const std::string incomplete = "Please use a complete email address.";
    struct Case {
        const char* page;
        Values values;
        Outcome outcome;
        Values after = {};
    };
    // These cases show how each page corrects its values. A routed list (CrackMessage N) needs a
    // host, and an empty RoutingLimit becomes 0. For the digest, an hour alone or AM/PM alone is
    // refused, and an accepted digest turns ArchiveDigest "Y" into "No". With the digest off, a
    // negative MaxLineCount is raised to 0. A ConfTimeToLive of -1 becomes 7200.
    const Case cases[] = {
        {"Routing",
         {{"CrackMessage", "N"}, {"RemoteHost", ""}},
         {false,
          "You must supply a host name if you wish to route list mail.\r\n\r\nClick 'Ok' to "
          "continue"}},
        {"Routing",
         {{"CrackMessage", "N"}, {"RemoteHost", "smart.example"}, {"RoutingLimit", ""}},
         {true, ""},
         {{"RoutingLimit", "0"}}},
        {"Notifications", {{"SendNotesTo", "owner"}}, {false, incomplete}},
        {"Notifications", {{"Notifications-To", "owner"}}, {false, incomplete}},
        {"Notifications",
         {{"Notifications-To", ""}, {"SendNotesTo", "o@example.test (O)"}},
         {true, ""}},
        {"Security",
         {{"Moderated", "Y"}, {"Moderator", ""}},
         {false,
          "In order to moderated this list you must enter the email address of the "
          "moderator.\r\n\r\nClick 'Ok' to continue"}},
        {"Security", {{"Moderated", "Y"}, {"Moderator", "mod"}}, {false, incomplete}},
        {"Security",
         {{"Moderated", "Y"}, {"Moderator", "STAFF@example.test"}},
         {false, "The moderator can't be the list itself."}},
        {"Security",
         {{"Moderated", "N"}, {"Moderator", "mod"}, {"MaxMembers", ""}},
         {true, ""},
         {{"MaxMembers", "0"}}},
        {"Digest",
         {{"EnableDigest", "Y"}, {"Am", "Y"}},
         {false,
          "You must select at least one delivery hour (9, 12, 3, or 6) and AM or PM\r\n\r\nClick "
          "'Ok' to continue"}},
        {"Digest",
         {{"EnableDigest", "Y"}, {"Six", "Y"}},
         {false,
          "You must select at least one delivery hour (9, 12, 3, or 6) and AM or PM\r\n\r\nClick "
          "'Ok' to continue"}},
        {"Digest",
         {{"EnableDigest", "Y"}, {"Six", "Y"}, {"Pm", "Y"}, {"ArchiveDigest", "Y"}},
         {true, ""},
         {{"ArchiveDigest", "No"}}},
        {"Digest",
         {{"EnableDigest", "N"}, {"MaxLineCount", "-3"}},
         {true, ""},
         {{"MaxLineCount", "0"}}},
        {"Subscriptions", {{"ConfTimeToLive", "-1"}}, {true, ""}, {{"ConfTimeToLive", "7200"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const std::string page = c.page;
        // The page name picks the binding table, and any name not listed falls through to the
        // Subscriptions table, in the same way as the rules call below.
        const auto table = page == "Routing"         ? listRoutingBindings()
                           : page == "Notifications" ? listNotificationBindings()
                           : page == "Security"      ? listModerationBindings()
                           : page == "Digest"        ? listDigestBindings()
                                                     : listSubscribeBindings();
        BindingRecord record = recordOf(table, c.values);
        const Outcome o = run(record, [&](BindingRecord& r, Prompter& p) {
            if (page == "Routing") return listRoutingRules(r, p);
            if (page == "Notifications") return listNotificationRules(r, p);
            // Moderation is given the list's address, so a moderator equal to it in another letter
            // case is refused.
            if (page == "Security") return listModerationRules(r, p, "Staff@example.test");
            if (page == "Digest") return listDigestRules(r, p);
            return listSubscribeRules(r, p);
        });
        EXPECT_EQ(o.accepted, c.outcome.accepted);
        EXPECT_EQ(o.message, c.outcome.message);
        // Only the fields named in after are checked; the other values are left unchecked.
        for (const auto& [field, value] : c.after) EXPECT_EQ(record.text(field), value) << field;
    }
}

// The sheet-wide rules run on a map source and the members after the pages' own checks, and each
// correction they make is announced in turn.
TEST(ListSheetRules, CorrectTheListAcrossPagesInTheirOrder) {
    const std::string routed =
        "You can't use the Routed Delivery options unless the list contains at least one foreign "
        "member (someone who is not a member of your domain).  This list will be set to use the "
        "Cracked Delivery method.";
    const std::string privateText =
        "Currently, moderated mailing lists cannot be flagged as private.  Since all mail goes to "
        "the moderator anyway this should not pose a problem for the mailing list.  Tervane will "
        "unselect the private flag for this mailing list.\r\n\r\nClick OK to continue";
    const std::string names =
        "Currently, mailing lists configured for Routed Delivery cannot use member names in the "
        "TO: field.  Tervane will unselect this setting for this mailing list.\r\n\r\nClick OK to "
        "continue";
    const std::vector<ListMember> local = {{"ann@Example.Test", "Ann"}, {"bob", ""}};
    const std::vector<ListMember> foreign = {{"ann@example.test", "Ann"},
                                             {"zed@other.example", ""}};
    struct Case {
        Values values;
        std::vector<ListMember> members;
        std::vector<std::string> messages;
        Values after;
    };
    const Case cases[] = {
        // Routed with only local members: back to cracked, so member names may stay.
        {{{"CrackMessage", "N"}, {"RemoteHost", "smart.example"}},
         local,
         {routed},
         {{"CrackMessage", "Y"}, {"RemoteHost", ""}, {"ReplaceTo", "UseMemberNames"}}},
        {{{"CrackMessage", "N"}, {"RemoteHost", "smart.example"}},
         foreign,
         {names},
         {{"CrackMessage", "N"}, {"ReplaceTo", "UseListName"}}},
        {{{"Private", "Y"}, {"Moderated", "Y"}, {"Moderator", "m@example.test"}},
         local,
         {privateText},
         {{"Private", "N"}}},
        // Without a moderator the list is not moderated, so it may stay private.
        {{{"Private", "Y"}, {"Moderated", "Y"}, {"Moderator", ""}}, local, {}, {{"Private", "Y"}}},
        {{{"ReplaceTo", "UseStandardName"}}, local, {}, {{"ReplaceTo", "UseStandardName"}}},
    };
    for (const Case& c : cases) {
        test::MapSource source;
        // Each case starts from cracked delivery with member names, and then its own values are
        // laid over that.
        source.values = {{"CrackMessage", "Y"}, {"ReplaceTo", "UseMemberNames"}};
        for (const auto& [k, v] : c.values) source.values[k] = v;
        test::ScriptedPrompter prompter;
        // Corrections are written back into source.values, and the messages go through the
        // prompter.
        applyListSheetRules(source, c.members, "example.test", prompter);
        std::vector<std::string> shown;
        for (const auto& s : prompter.shown) shown.push_back(s.text);
        // The whole sequence is compared, so a missing, extra or reordered message fails the case.
        EXPECT_EQ(shown, c.messages);
        for (const auto& [field, value] : c.after) EXPECT_EQ(source.values[field], value) << field;
    }
}

}  // namespace
}  // namespace tv
