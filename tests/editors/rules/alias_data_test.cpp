// The alias editor's record without widgets: loading with and without an account filter,
// removing and moving lines, saving, the merge after an account-filtered edit, renaming a
// domain in the table, and the aliases of an account that is renamed or deleted.
#include "editors/rules/alias_data.h"
#include "common/atomic_file.h"
#include "editors/rules/alias_file.h"
#include "editors/rules/alias_rules.h"
#include "editors/rules/fake_alias_directory.h"
#include "store/file_ids.h"
#include "store/file_key_store.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

// The five Special keys in a fixed order, which flags() and the expected vectors index.
constexpr const char* kOptionKeys[] = {"RelayAliasedMail", "AddrMatchPreemptsAlias",
                                       "AliasesAllowedInLists", "SecurePostmasterAlias",
                                       "IPShieldHonorsAliases"};

// A comment line and a blank line come before the aliases. Loading keeps neither, and saving
// replaces them with kAliasFileHeader.
std::string fileOf(const Lines& lines) {
    std::string text = "# a comment the editor drops\r\n\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

class AliasData : public ::testing::Test {
  protected:
    // The aliases go to the aliases file id. The options are read from Special in file id 0, the
    // file that load and save use for them.
    void writeTable(const Lines& lines) { store.writeFile(fileid::kAliases, fileOf(lines)); }
    std::string option(const char* key) {
        return store.getString("Special", key, "<absent>", 0, 0);
    }
    std::vector<bool> flags(const AliasEditorData& data) {
        std::vector<bool> result;
        for (std::size_t i = 0; i < std::size(kOptionKeys); ++i)
            result.push_back(data.options.flag(kOptionKeys[i]));
        return result;
    }

    test::FileKeyStore store;
    test::FakeAliasDirectory directory;
};

// Every other account's aliases, and lines that only look similar, around bob's.
const Lines kTable = {
    "sales@x.test = carol@x.test", "info@x.test = bob@x.test",    "*@x.test = *@y.test",
    "*@y.test = *@x.test",         "no equals sign bob@x.test",   "help@x.test =   BOB@x.test",
    "trail@x.test = bob@x.test ",  "boss@x.test = bob@x.testing",
};

// With no file options, only AddrMatchPreemptsAlias is true. An empty filter means the full list,
// with no actual address.
TEST_F(AliasData, LoadWithoutFilterTakesEveryLineAndTheOptionDefaults) {
    writeTable(kTable);
    AliasEditorData data;
    data.load(store, "");
    EXPECT_TRUE(data.fullList);
    EXPECT_EQ(data.lines, kTable);
    EXPECT_EQ(data.actual, "");
    EXPECT_EQ(flags(data), (std::vector<bool>{false, true, false, false, false}));
}

TEST_F(AliasData, LoadReadsTheOptionsOfSpecial) {
    store.writeFile(0,
                    "[Special]\r\nRelayAliasedMail=Yes\r\nAddrMatchPreemptsAlias=No\r\n"
                    "AliasesAllowedInLists=Yes\r\nSecurePostmasterAlias=Yes\r\n"
                    "IPShieldHonorsAliases=Yes\r\n");
    AliasEditorData data;
    data.load(store, "");
    EXPECT_EQ(flags(data), (std::vector<bool>{true, false, true, true, true}));
}

TEST_F(AliasData, LoadForAnAccountTakesTheLinesWhosePatternMatchesIt) {
    writeTable(kTable);
    AliasEditorData data;
    data.load(store, "bob@x.test");
    EXPECT_FALSE(data.fullList);
    EXPECT_EQ(data.lines, (Lines{"info@x.test = bob@x.test", "*@y.test = *@x.test",
                                 "help@x.test =   BOB@x.test"}));
    EXPECT_EQ(data.actual, "bob@x.test");
}

// A missing aliases file loads as empty, with or without an account filter.
TEST_F(AliasData, MissingFileLoadsAsAnEmptyList) {
    AliasEditorData data;
    data.load(store, "");
    EXPECT_TRUE(data.lines.empty());
    data.load(store, "bob@x.test");
    EXPECT_TRUE(data.lines.empty());
}

// Each choice is "address (full name)", with "()" for an empty name, sorted ignoring case: ann,
// Bob, carl, zed.
TEST_F(AliasData, ChoicesAreAddressAndFullNameSortedIgnoringCase) {
    directory.accountList = {{"zed@x.test", "Zed"},
                             {"Bob@x.test", "Bob Brown"},
                             {"ann@x.test", ""},
                             {"carl@x.test", "Carl"}};
    AliasEditorData data;
    data.loadChoices(directory);
    EXPECT_EQ(data.choices, (Lines{"ann@x.test ()", "Bob@x.test (Bob Brown)", "carl@x.test (Carl)",
                                   "zed@x.test (Zed)"}));
}

// Indexes may come in any order. The address book is told each alias, in ascending line order: the
// text before '=' trimmed, or the whole line when there is no '='. The 80-character alias is cut
// to 75. The callback gets (done, total) once per line.
TEST_F(AliasData, RemoveDropsTheLinesAndTellsTheAddressBook) {
    AliasEditorData data;
    data.lines = {"a@x.test = 1@x.test", " b@x.test  = 2@x.test", "c@x.test = 3@x.test",
                  std::string(80, 'd') + "@x.test = 4@x.test", "e@x.test"};
    std::vector<std::pair<std::size_t, std::size_t>> steps;
    data.remove({4, 1, 3}, directory,
                [&](std::size_t done, std::size_t total) { steps.emplace_back(done, total); });
    EXPECT_EQ(data.lines, (Lines{"a@x.test = 1@x.test", "c@x.test = 3@x.test"}));
    EXPECT_EQ(directory.forgotten, (Lines{"b@x.test", std::string(75, 'd'), "e@x.test"}));
    EXPECT_EQ(steps, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 3}, {2, 3}, {3, 3}}));
}

// Each move returns the line's new index. Moving the first line up or the last line down changes
// nothing and returns the same index.
TEST_F(AliasData, UpAndDownMoveOneLineWithinTheList) {
    AliasEditorData data;
    data.lines = {"a", "b", "c"};
    EXPECT_EQ(data.moveUp(0), 0u);
    EXPECT_EQ(data.moveDown(2), 2u);
    EXPECT_EQ(data.lines, (Lines{"a", "b", "c"}));
    EXPECT_EQ(data.moveUp(2), 1u);
    EXPECT_EQ(data.lines, (Lines{"a", "c", "b"}));
    EXPECT_EQ(data.moveDown(0), 1u);
    EXPECT_EQ(data.lines, (Lines{"c", "a", "b"}));
}

// Saving writes the list and all five flags. A flag left false is written as No, including
// AddrMatchPreemptsAlias, whose default was true.
TEST_F(AliasData, SaveWritesTheOptionsAndTheWholeFile) {
    writeTable(kTable);
    AliasEditorData data;
    data.load(store, "");
    data.lines = {"b@x.test = c@x.test", "a@x.test = c@x.test"};
    data.options.setFlag(kOptionKeys[0], true);
    data.options.setFlag(kOptionKeys[1], false);
    ASSERT_EQ(data.save(store), "");
    EXPECT_EQ(readAliasFile(store), data.lines);
    const char* expected[] = {"Yes", "No", "No", "No", "No"};
    for (std::size_t i = 0; i < std::size(kOptionKeys); ++i)
        EXPECT_EQ(option(kOptionKeys[i]), expected[i]) << kOptionKeys[i];
}

// An empty list still writes the file, as the header alone.
TEST_F(AliasData, SavingAnEmptyListWritesTheHeaderAlone) {
    writeTable(kTable);
    AliasEditorData data;
    data.load(store, "");
    data.lines.clear();
    ASSERT_EQ(data.save(store), "");
    std::string content;
    ASSERT_TRUE(readWholeFile(store.path(fileid::kAliases), content));
    EXPECT_EQ(content, kAliasFileHeader);
}

// A list loaded for one account is not written by save. The aliases file keeps kTable, settings
// file 0 is not created, and the result is still "".
TEST_F(AliasData, AFilteredListIsNeverSaved) {
    writeTable(kTable);
    AliasEditorData data;
    data.load(store, "bob@x.test");
    data.lines.clear();
    data.options.setFlag(kOptionKeys[0], true);
    ASSERT_EQ(data.save(store), "");
    EXPECT_EQ(readAliasFile(store), kTable);
    EXPECT_FALSE(std::filesystem::exists(store.path(0)));
}

// One merge: the full table, the account's edited lines, and the expected full table after the
// merge.
struct MergeCase {
    const char* name;
    Lines full;
    Lines filtered;  // as the dialog left it
    Lines merged;
};

// Bob's lines missing from the edit are removed. Unchanged lines keep their place in the full
// table, even if reordered in the edit. New or changed lines are appended. Lines match ignoring
// case, and a line listed twice ends up once.
TEST(AliasMerge, FoldsTheAccountsEditIntoTheFullTable) {
    const MergeCase cases[] = {
        {"nothing changed",
         kTable,
         {"info@x.test = bob@x.test", "*@y.test = *@x.test", "help@x.test =   BOB@x.test"},
         kTable},
        {"a removed line goes, the others keep their places",
         kTable,
         {"info@x.test = bob@x.test", "help@x.test =   BOB@x.test"},
         {"sales@x.test = carol@x.test", "info@x.test = bob@x.test", "*@x.test = *@y.test",
          "no equals sign bob@x.test", "help@x.test =   BOB@x.test", "trail@x.test = bob@x.test ",
          "boss@x.test = bob@x.testing"}},
        {"new lines are appended",
         {"a@x.test = bob@x.test", "z@x.test = ann@x.test"},
         {"a@x.test = bob@x.test", "new@x.test = bob@x.test", "new2@x.test = ann@x.test"},
         {"a@x.test = bob@x.test", "z@x.test = ann@x.test", "new@x.test = bob@x.test",
          "new2@x.test = ann@x.test"}},
        {"a line put back unchanged keeps its place",
         {"a@x.test = bob@x.test", "b@x.test = bob@x.test", "z@x.test = ann@x.test"},
         {"b@x.test = bob@x.test", "a@x.test = bob@x.test"},
         {"a@x.test = bob@x.test", "b@x.test = bob@x.test", "z@x.test = ann@x.test"}},
        {"a changed line moves to the end",
         {"a@x.test = bob@x.test", "b@x.test = bob@x.test", "z@x.test = ann@x.test"},
         {"b@x.test = bob@x.test", "a2@x.test = bob@x.test"},
         {"b@x.test = bob@x.test", "z@x.test = ann@x.test", "a2@x.test = bob@x.test"}},
        {"lines are compared ignoring case",
         {"a@x.test = bob@x.test"},
         {"A@X.test = bob@x.test"},
         {"a@x.test = bob@x.test"}},
        {"every line removed",
         {"a@x.test = bob@x.test", "z@x.test = ann@x.test"},
         {},
         {"z@x.test = ann@x.test"}},
        {"a twice-listed line is kept once",
         {"a@x.test = bob@x.test", "a@x.test = bob@x.test"},
         {"a@x.test = bob@x.test", "a@x.test = bob@x.test"},
         {"a@x.test = bob@x.test"}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        AliasEditorData full, filtered;
        full.lines = c.full;
        filtered.lines = c.filtered;
        full.options.setFlag(kOptionKeys[1], true);
        filtered.options.setFlag(kOptionKeys[2], true);
        // After the merge, the full table's flags are replaced by the filtered ones, so only
        // AliasesAllowedInLists is left true.
        mergeAccountAliases(filtered, full, "bob@x.test");
        EXPECT_EQ(full.lines, c.merged);
        for (std::size_t i = 0; i < std::size(kOptionKeys); ++i)
            EXPECT_EQ(full.options.flag(kOptionKeys[i]), i == 2) << kOptionKeys[i];
    }
}

TEST_F(AliasData, AccountEditSavesTheMergedFullTable) {
    writeTable(kTable);
    AliasEditorData filtered;
    filtered.load(store, "bob@x.test");
    filtered.remove({0}, directory);  // info@x.test = bob@x.test
    filtered.alias = "bobby@x.test";
    test::ScriptedPrompter prompter;
    ASSERT_TRUE(filtered.add(prompter, directory));
    filtered.options.setFlag(kOptionKeys[0], true);

    ASSERT_EQ(saveAccountAliases(store, filtered, "bob@x.test"), "");
    Lines expected = kTable;
    expected.erase(expected.begin() + 1);
    expected.push_back("bobby@x.test = bob@x.test");
    EXPECT_EQ(readAliasFile(store), expected);
    EXPECT_EQ(option("RelayAliasedMail"), "Yes");
    EXPECT_EQ(option("AddrMatchPreemptsAlias"), "Yes");
}

struct RenameCase {
    const char* line;
    const char* renamed;
};

// The domain after '@' is matched whole and ignoring case, and written as the new name. Longer or
// sub-domains such as old.test.org, old.testing and sub.old.test are left alone. Every address on
// a line with several '=' is rewritten. A line without spaces around '=' is left as it was. The
// output begins with kAliasFileHeader.
TEST_F(AliasData, RenamingADomainRewritesTheTable) {
    const RenameCase cases[] = {
        {"info@old.test = bob@old.test", "info@new.test = bob@new.test"},
        {"user@example.com = bob@x.test", "user@example.com = bob@x.test"},
        {"INFO@Old.Test = bob@OLD.TEST", "INFO@new.test = bob@new.test"},
        {"*@old.test = *@x.test", "*@new.test = *@x.test"},
        {"a@x.test = *@old.test", "a@x.test = *@new.test"},
        {"a@old.test.org = b@old.testing", "a@old.test.org = b@old.testing"},
        {"a@sub.old.test = b@x.test", "a@sub.old.test = b@x.test"},
        {"a@old.test = b@old.test = c@old.test", "a@new.test = b@new.test = c@new.test"},
        {"a@old.test=b@x.test", "a@old.test=b@x.test"},
    };
    Lines table;
    for (const RenameCase& c : cases) table.emplace_back(c.line);
    writeTable(table);
    ASSERT_EQ(renameDomainInAliases(store, "old.test", "new.test"), "");
    std::string content;
    ASSERT_TRUE(readWholeFile(store.path(fileid::kAliases), content));
    std::string expected(kAliasFileHeader);
    for (const RenameCase& c : cases) expected += std::string(c.renamed) + "\r\n";
    EXPECT_EQ(content, expected);
}

// The new name contains the old one, yet each address is renamed once, not again inside the
// result.
TEST_F(AliasData, RenamingToANameThatHoldsTheOldOneReplacesEachOnce) {
    writeTable({"a@old.test = b@old.test"});
    ASSERT_EQ(renameDomainInAliases(store, "old.test", "x.old.test"), "");
    EXPECT_EQ(readAliasFile(store), Lines{"a@x.old.test = b@x.old.test"});
}

// One line of kAccountTable each, and what following bob to robert@x.test makes of it.
struct AccountAliasCase {
    const char* line;
    const char* redirected;  // nullptr: not one of bob's aliases
};

const AccountAliasCase kAccountAliases[] = {
    {"info@x.test = bob@x.test", "info@x.test = robert@x.test"},
    {"help@x.test =   BOB@X.test", "help@x.test =   robert@x.test"},
    {"trail@x.test=bob@x.test \t", "trail@x.test=robert@x.test \t"},
    {"sales@x.test = carol@x.test", nullptr},
    {"*@y.test = *@x.test", nullptr},
    {"bob@x.test = carol@x.test", nullptr},
    {"boss@x.test = bob@x.testing", nullptr},
    {"no equals sign bob@x.test", nullptr},
    {"odd@x.test = bob@x.test = c@x.test", nullptr},
};

Lines accountTable() {
    Lines table;
    for (const AccountAliasCase& c : kAccountAliases) table.emplace_back(c.line);
    return table;
}

TEST_F(AliasData, ARenamedAccountsAliasesPointAtItsNewAddress) {
    writeTable(accountTable());
    // Only the target is replaced; the rest of the line, spacing included, stays as written.
    ASSERT_EQ(redirectAliases(store, "bob@x.test", "robert@x.test"), "");
    Lines expected;
    for (const AccountAliasCase& c : kAccountAliases)
        expected.emplace_back(c.redirected ? c.redirected : c.line);
    EXPECT_EQ(readAliasFile(store), expected);
}

TEST_F(AliasData, ADeletedAccountsAliasesAreDroppedAndHandedBack) {
    writeTable(accountTable());
    Lines dropped{"kept@x.test = earlier@x.test"};
    ASSERT_EQ(dropAliasesOf(store, "BOB@x.test", dropped), "");
    Lines expected;
    Lines expectedDropped{"kept@x.test = earlier@x.test"};
    for (const AccountAliasCase& c : kAccountAliases)
        (c.redirected ? expectedDropped : expected).emplace_back(c.line);
    EXPECT_EQ(readAliasFile(store), expected);
    EXPECT_EQ(dropped, expectedDropped);
}

// With no matching line, neither call rewrites the file, so even the comment header survives.
TEST_F(AliasData, AnAccountWithoutAliasesLeavesTheFileAsItWas) {
    writeTable({"sales@x.test = carol@x.test"});
    const std::string before = fileOf({"sales@x.test = carol@x.test"});
    Lines dropped;
    ASSERT_EQ(redirectAliases(store, "bob@x.test", "robert@x.test"), "");
    ASSERT_EQ(dropAliasesOf(store, "bob@x.test", dropped), "");
    std::string content;
    ASSERT_TRUE(readWholeFile(store.path(fileid::kAliases), content));
    EXPECT_EQ(content, before) << "not even rewritten with the standard header";
    EXPECT_TRUE(dropped.empty());
}

}  // namespace
}  // namespace tv
