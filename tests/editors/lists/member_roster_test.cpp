// The members of a list without widgets: the checks of a new address, adding, removing,
// re-moding and sorting rows, and the import from comma-separated files, hostile ones included.
#include "editors/lists/member_roster.h"

#include "session/pending_directives.h"
#include "session/scratch_dir.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tv {
namespace {

constexpr const char* kList = "Staff@example.test";

// Bob's mixed-case address lets the tests check that duplicate members are found without regard to
// case.
MemberRoster staffRoster() {
    return MemberRoster(kList, {{"ann@example.test", "Ann", MemberMode::Normal},
                                {"Bob@Example.test", "", MemberMode::Digest}});
}

// check returns the cleaned address, or "" when it refuses. It sets the mode by reference and
// shows a message only when not quiet.
TEST(MemberRoster, NewAddressesAreCheckedInOrder) {
    struct Case {
        const char* typed;
        std::string address;  // "" refused
        std::string message;  // shown when not quiet
        MemberMode mode = MemberMode::Normal;
    };
    // Leading spaces and a parenthesised name are stripped. Blank input is refused silently, and
    // so are both of the tervane addresses. The characters |, comma, !, control characters and CR
    // give the invalid-characters message. An address with no '@' is incomplete. A wildcard is
    // accepted and set to post-only.
    const Case cases[] = {
        {"carl@example.test", "carl@example.test", ""},
        {"  carl@example.test (Carl Cole)", "carl@example.test", ""},
        {"", "", ""},
        {"   ", "", ""},
        {"tervane@example.test", "", ""},
        {"TERVANEX@example.test", "", ""},
        {"a|b@example.test", "", MemberRoster::kInvalidCharacters},
        {"a,b@example.test", "", MemberRoster::kInvalidCharacters},
        {"a!b@example.test", "", MemberRoster::kInvalidCharacters},
        {"a\x01"
         "b@example.test",
         "", MemberRoster::kInvalidCharacters},
        {"a\rb@example.test", "", MemberRoster::kInvalidCharacters},
        {"STAFF@example.test", "", MemberRoster::kOwnAddress},
        {"carl", "", MemberRoster::kIncomplete},
        {"*@partner.example", "*@partner.example", "", MemberMode::PostOnly},
        {"BOB@example.TEST", "", ""},  // already a member: refused without a word
    };
    const MemberRoster roster = staffRoster();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        test::ScriptedPrompter prompter;
        // The mode is reset before each case, so only the wildcard case can leave it other than
        // Normal.
        MemberMode mode = MemberMode::Normal;
        EXPECT_EQ(roster.check(c.typed, false, mode, prompter), c.address);
        EXPECT_EQ(mode, c.mode);
        if (c.message.empty()) {
            EXPECT_TRUE(prompter.shown.empty());
        } else {
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].text, c.message);
            EXPECT_EQ(prompter.shown[0].caption, kCaptionInformation);
        }
        // The quiet call is checked for silence only; its result is not compared.
        test::ScriptedPrompter quiet;
        roster.check(c.typed, true, mode, quiet);
        EXPECT_TRUE(quiet.shown.empty());
    }
}

TEST(MemberRoster, RowsAreAddedRemovedToggledAndSorted) {
    MemberRoster roster = staffRoster();
    EXPECT_FALSE(roster.changed());
    // The lookup supplies a name only when the name given is blank: dora's "   " becomes "Dora
    // Dean", carl's "  Carl  " is trimmed to "Carl", and eve stays nameless, written with a
    // trailing space.
    const auto known = [](const std::string& address) {
        return address == "dora@example.test" ? std::string("Dora Dean") : std::string();
    };
    roster.add("dora@example.test", "   ", MemberMode::ReadOnly, known);
    roster.add("carl@example.test", "  Carl  ", MemberMode::Normal, known);
    roster.add("eve@example.test", "", MemberMode::Normal, known);
    EXPECT_TRUE(roster.changed());
    EXPECT_EQ(roster.rows()[2],
              (ListMember{"dora@example.test", "Dora Dean", MemberMode::ReadOnly}));
    EXPECT_EQ(memberLine(roster.rows()[3]), "carl@example.test Carl");
    EXPECT_EQ(memberLine(roster.rows()[4]), "eve@example.test ");

    // Toggle flips each selected row between the given mode and Normal: row 0 goes Normal to
    // Digest, row 1 goes Digest to Normal, and a second toggle undoes both.
    const std::size_t both[] = {0, 1};
    roster.toggle(both, MemberMode::Digest);
    EXPECT_EQ(roster.rows()[0].mode, MemberMode::Digest);
    EXPECT_EQ(roster.rows()[1].mode, MemberMode::Normal);
    roster.toggle(both, MemberMode::Digest);  // twice: back to Normal
    EXPECT_EQ(roster.rows()[0].mode, MemberMode::Normal);

    // Column 0 ascending ignores case: a case-sensitive compare would put "Bob" (0x42) before
    // "ann" (0x61), but here it falls between ann and carl.
    roster.sort(0, true);
    std::vector<std::string> order;
    for (const ListMember& m : roster.rows()) order.push_back(m.address);
    EXPECT_EQ(order,
              (std::vector<std::string>{"ann@example.test", "Bob@Example.test", "carl@example.test",
                                        "dora@example.test", "eve@example.test"}));
    // Sorting the mode column descending puts the one ReadOnly row first.
    roster.sort(2, false);
    EXPECT_EQ(roster.rows().front().mode, MemberMode::ReadOnly);

    const std::string first = roster.rows()[0].address, last = roster.rows()[4].address;
    // The indices are unsorted and repeat 0, yet exactly rows 0 and 4 go, leaving 3 of the 5.
    roster.remove({4, 0, 0});
    ASSERT_EQ(roster.size(), 3u);
    for (const ListMember& m : roster.rows()) EXPECT_TRUE(m.address != first && m.address != last);
    // A removed member may be added again.
    test::ScriptedPrompter prompter;
    MemberMode mode = MemberMode::Normal;
    // A removed address no longer counts as a member, so check accepts it again.
    EXPECT_EQ(roster.check(first, false, mode, prompter), first);
    EXPECT_EQ(roster.check(last, false, mode, prompter), last);
}

TEST(MemberLines, ReadAsTheyAreWritten) {
    const ListMember cases[] = {{"ann@example.test", "Ann", MemberMode::Digest},
                                {"bob@example.test", "", MemberMode::ReadOnly},
                                {"*@partner.example", "", MemberMode::PostOnly},
                                {"carl@example.test", "Carl van Cole", MemberMode::Normal}};
    // Every mode survives a write-then-parse; a leading '!' is read as Digest.
    for (const ListMember& m : cases) EXPECT_EQ(parseMemberLine(memberLine(m)), m);
    EXPECT_EQ(parseMemberLine("!ann@example.test Ann"),
              (ListMember{"ann@example.test", "Ann", MemberMode::Digest}));
    // Mode text matches without regard to case or spacing, and an unknown text such as "nomail"
    // gives Normal.
    EXPECT_EQ(modeOfText("read ONLY"), MemberMode::ReadOnly);
    EXPECT_EQ(modeOfText("nomail"), MemberMode::Normal);
}

class MemberImport : public ::testing::Test {
  protected:
    // Queues the answer to the baseline question, writes the content to a file in the scratch
    // directory and imports it in Normal mode. Each line passed to the log callback is collected
    // in log.
    MemberImportResult import(const std::string& content, bool accept = true) {
        prompter.answers.push_back(accept);
        const auto file = dir.write("members.csv", content);
        return roster.importFile(file, MemberMode::Normal, prompter, {}, {},
                                 [this](const std::string& line) { log.push_back(line); });
    }

    test::ScratchDir dir;
    MemberRoster roster = staffRoster();
    test::ScriptedPrompter prompter;
    std::vector<std::string> log;
};

// The columns may come in any order. A quoted comma stays inside "Dora, Dean", a missing last
// field is allowed, an empty name stays empty, and the final blank line is counted neither as
// added nor as failed: 3 added and 1 failed.
TEST_F(MemberImport, ThreeGoodLinesAndABadOneAddThreeAndQueueNoWelcome) {
    const MemberImportResult result = import(
        "\"FullName\",\"Email\",\"Phone\"\r\n"
        "\"Carl Cole\",\"carl@example.test\",\"1\"\r\n"
        "\"Dora, Dean\",\"dora@example.test\",\r\n"
        "\"\",\"eve@example.test\"\r\n"
        "\"Nobody\",\"not-an-address\",\"3\"\r\n\r\n");
    EXPECT_TRUE(result.ran);
    EXPECT_EQ(result.added, 3);
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(log.size(), 1u);
    ASSERT_EQ(roster.size(), 5u);
    // The two original members come first, so the imported rows are at 2, 3 and 4.
    EXPECT_EQ(roster.rows()[3],
              (ListMember{"dora@example.test", "Dora, Dean", MemberMode::Normal}));
    EXPECT_EQ(roster.rows()[4].realName, "");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              "Tervane will use the following as the baseline for the import process:\r\n\r\n"
              "\"FullName\",\"Email\",\"Phone\"\r\n\r\nIs this acceptable?");
}

// The unquoted empty field still takes up a column, so Email is read as the third field and
// FullName as the fourth.
TEST_F(MemberImport, EmptyFieldsBetweenCommasKeepTheirPlace) {
    const MemberImportResult result =
        import("\"Phone\",\"Title\",\"Email\",\"FullName\"\n\"1\",,\"fay@example.test\",\"Fay\"\n");
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(roster.rows().back(), (ListMember{"fay@example.test", "Fay", MemberMode::Normal}));
}

TEST_F(MemberImport, WithoutAQuotedEmailFieldNothingIsRead) {
    // None of these baselines has a quoted "Email" field: the first is unquoted, the second is
    // named "E-mail", and the third is an empty file.
    for (const char* baseline : {"Email,FullName\n", "\"E-mail\"\n", ""}) {
        prompter.shown.clear();
        const MemberImportResult result = import(std::string(baseline) + "\"carl@example.test\"\n");
        EXPECT_FALSE(result.ran);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, MemberRoster::kNoEmailField);
        // The queued answer is not used when the baseline is refused, so it is cleared before the
        // next pass.
        prompter.answers.clear();
    }
    EXPECT_EQ(roster.size(), 2u);
}

TEST_F(MemberImport, DeclinedBaselineReadsNothing) {
    EXPECT_FALSE(import("\"Email\"\n\"carl@example.test\"\n", false).ran);
    EXPECT_EQ(roster.size(), 2u);
}

// ANN matches the existing ann in another letter case, and Gus repeats gus in the file; both count
// as failed and both are logged.
TEST_F(MemberImport, MembersAlreadyListedOrTwiceInTheFileAreNotDoubled) {
    const MemberImportResult result =
        import("\"Email\"\n\"ANN@example.test\"\n\"gus@example.test\"\n\"Gus@Example.test\"\n");
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.failed, 2);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(roster.size(), 3u);
}

// Binary bytes, a line of a megabyte, quotes left open and a hundred thousand lines: every line
// is counted, refused lines are logged, no address holds a control character or a doubled member.
TEST_F(MemberImport, HostileFilesEndInCountsAndLogLines) {
    // The fixed seed makes the same binary bytes on every run.
    std::mt19937 random(7);
    std::string binary = "\"Email\",\"FullName\"\n";
    for (int i = 0; i < 20000; ++i) binary += static_cast<char>(random() % 256);
    // The local part alone is 1 << 20 = 1,048,576 bytes long.
    std::string huge = "\"Email\"\n\"" + std::string(1 << 20, 'x') + "@example.test\"\n";
    // The first data line opens a quote that is never closed, and the second holds a doubled
    // quote.
    std::string open = "\"Email\",\"FullName\"\n\"open@example.test,\"Never closed\n\"q\"\"@x\n";
    std::string many = "\"Email\",\"FullName\"\n";
    for (int i = 0; i < 100000; ++i)
        many +=
            "\"m" + std::to_string(i % 60000) + "@example.test\",\"M " + std::to_string(i) + "\"\n";

    std::vector<int> added;
    // All four imports go into the same roster one after the other, so before is taken again for
    // each of them.
    for (const std::string* content : {&binary, &huge, &open, &many}) {
        log.clear();
        const std::size_t before = roster.size();
        const MemberImportResult result = import(*content);
        EXPECT_TRUE(result.ran);
        // The growth of the roster must equal the added count, and the log must hold exactly one
        // line per failure.
        EXPECT_EQ(roster.size() - before, static_cast<std::size_t>(result.added));
        EXPECT_EQ(log.size(), static_cast<std::size_t>(result.failed));
        added.push_back(result.added);
    }
    EXPECT_EQ(added[1], 0);      // the line is cut long before its '@'
    EXPECT_EQ(added[2], 1);      // open@example.test
    EXPECT_EQ(added[3], 60000);  // the other 40,000 lines repeat an address
    // Across all four imports: no address twice in any letter case, no control character in an
    // address, and no CR or LF in an address or a name.
    NoCaseSet seen;
    for (const ListMember& m : roster.rows()) {
        EXPECT_TRUE(seen.insert(m.address).second) << m.address;
        for (char c : m.address) ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20) << m.address;
        EXPECT_EQ((m.address + m.realName).find_first_of("\r\n"), std::string::npos);
    }
}

// An export read back by the import into an empty list gives every member with its name; a
// member whose line the import would misread is named instead of written.
TEST_F(MemberImport, AnExportImportedIntoAnEmptyListGivesTheSameMembers) {
    // The names cover the hard cases: a comma with quotes, bytes 0xE9 and 0x80, a wildcard with no
    // name, a quote followed by two commas, and 300 characters.
    const std::vector<ListMember> members{
        {"ann@example.test", "Ann", MemberMode::Normal},
        {"bob@example.test", "Smith, \"Bob\"", MemberMode::Digest},
        {"jose@example.test", "Jos\xE9 \x80", MemberMode::ReadOnly},
        {"*@partner.test", "", MemberMode::PostOnly},
        {"odd@example.test", "a\",,b", MemberMode::Normal},
        {"long@example.test", std::string(300, 'n'), MemberMode::Normal},
        {"last@example.test", "Last", MemberMode::Normal},
    };
    const MemberExport exported = exportMembers(members);
    // The two members the export does not write are listed by address, in member order.
    EXPECT_EQ(exported.leftOut,
              (std::vector<std::string>{"odd@example.test", "long@example.test"}));
    // The header is quoted Email, FullName and Type with CR LF, and each member's mode is written
    // as text.
    EXPECT_TRUE(
        exported.text.starts_with("\"Email\",\"FullName\",\"Type\"\r\n"
                                  "\"ann@example.test\",\"Ann\",\"Normal\"\r\n"));

    // The roster starts empty, so every row comes from the import.
    roster = MemberRoster(kList, {});
    const MemberImportResult result = import(exported.text);
    // Five added: the seven members less the two left out, the wildcard included.
    EXPECT_EQ(result.added, 5);
    EXPECT_EQ(result.failed, 0);
    std::vector<ListMember> expected = members;
    std::erase_if(expected, [](const ListMember& m) {
        return m.address.starts_with("odd@") || m.address.starts_with("long@");
    });
    ASSERT_EQ(roster.size(), expected.size());
    // Only the address and the name are compared, in order, because the import adds every member
    // in Normal mode.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(roster.rows()[i].address, expected[i].address);
        EXPECT_EQ(roster.rows()[i].realName, expected[i].realName);
    }
}

TEST(WelcomeDirective, NamesTheListAndTheMember) {
    PendingDirectives pending;
    // The directive names the list and then the member, after "+LIST WELCOME".
    queueWelcome(pending, kList, "carl@example.test");
    EXPECT_EQ(pending.lines(),
              std::vector<std::string>{"+LIST WELCOME Staff@example.test carl@example.test"});
}

}  // namespace
}  // namespace tv
