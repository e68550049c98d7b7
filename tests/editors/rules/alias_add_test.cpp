// The "&Add" button's rules: the corrections made to the two fields, the checks in their
// order with their messages, and what a refusal leaves alone.
#include "editors/rules/alias_data.h"
#include "editors/rules/fake_alias_directory.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

// The full texts of the refusals, each ending with the "Click 'Ok'" lines.
constexpr const char* kBothValues =
    "You must enter both values first.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kReserved =
    "That name is reserved for Tervane, please pick another one.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kNotComplete =
    "You must use complete email addresses (they must contain the '@' symbol).\r\n\r\n"
    "Click 'Ok' to continue";
constexpr const char* kNoEquals = "Can't use '=' character.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kNoQuestionMark =
    "You can't use the '?' wildcard in the 'Actual Address' value.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kInUse = "That alias is already in use.\r\n\r\nClick 'Ok' to continue";

// The typed alias appears twice in the message, in the case it was typed.
std::string conflict(const std::string& alias) {
    return "Using " + alias +
           " would create an alias that conflicts with an existing account or mailing list.  "
           "The address " +
           alias + " has previously been defined.\r\n\r\nClick 'Ok' to continue";
}

class AliasAdd : public ::testing::Test {
  protected:
    AliasAdd() {
        directory.accountList = {{"bob@x.test", "Bob Brown"}};
        directory.lists = {"Staff@x.test"};
        data.fullList = true;
        data.lines = {"sales@x.test = bob@x.test", "info@y.test = ann@y.test"};
    }

    test::FakeAliasDirectory directory;
    test::ScriptedPrompter prompter;
    AliasEditorData data;
};

struct AddedCase {
    const char* alias;
    const char* actual;
    const char* line;
};

// Spaces outside quotes become '_', while quoted spans stay as typed. A closed "(Full Name)" after
// the address is dropped with its space, nested brackets included. An unclosed "(" is kept, with
// its space turned into '_'. Wildcards are accepted in the alias.
TEST_F(AliasAdd, AppendsTheCorrectedLine) {
    const AddedCase cases[] = {
        {"info@x.test", "bob@x.test", "info@x.test = bob@x.test"},
        {"john smith@x.test", "john smith@y.test", "john_smith@x.test = john_smith@y.test"},
        {"\"john smith\"@x.test", "\"j k\"@y.test", "\"john smith\"@x.test = \"j k\"@y.test"},
        {"a \"b\" \"c\"@x.test", "d e@x.test", "a_\"b\"_\"c\"@x.test = d_e@x.test"},
        {"help@x.test", "bob@x.test (Bob Brown)", "help@x.test = bob@x.test"},
        {"help2@x.test", "bob@x.test (Bob (B) Brown)", "help2@x.test = bob@x.test"},
        {"help3@x.test", "bob@x.test (Bob", "help3@x.test = bob@x.test_(Bob"},
        {"help4@x.test", "pat jones@x.test (Pat Jones)", "help4@x.test = pat_jones@x.test"},
        {"*@old.test", "*@new.test", "*@old.test = *@new.test"},
        {"Postmaster@???.*.com", "admin@x.test", "Postmaster@???.*.com = admin@x.test"},
    };
    // data is shared by all cases, so lines build up across them. Each alias differs, so none is
    // refused as already in use.
    for (const AddedCase& c : cases) {
        SCOPED_TRACE(c.alias);
        data.alias = c.alias;
        data.actual = c.actual;
        const std::size_t before = data.lines.size();
        ASSERT_TRUE(data.add(prompter, directory));
        ASSERT_EQ(data.lines.size(), before + 1);
        EXPECT_EQ(data.lines.back(), c.line);
        // A successful add clears the alias field but keeps the actual address, for the next add
        // to the same target.
        EXPECT_EQ(data.alias, "");
        EXPECT_EQ(data.actual, c.actual);
    }
    EXPECT_TRUE(prompter.shown.empty());
}

struct RefusedCase {
    const char* alias;
    const char* actual;
    std::string message;
};

// The order shown is: both values, then the reserved name, then complete addresses, '=', '?' in
// the actual address, conflicts, and aliases in use. "XyZZy" is refused even inside a longer name,
// and before the '@' check. " (Bob)" counts as empty once its bracket is dropped. "a=b" fails on
// '@' before '='. Conflicts and aliases in use are matched ignoring case.
TEST_F(AliasAdd, RefusesWithTheFirstFailedChecksMessage) {
    const RefusedCase cases[] = {
        {"", "bob@x.test", kBothValues},
        {"info@x.test", "", kBothValues},
        {"", "", kBothValues},
        {"XyZZy@x.test", "bob", kReserved},
        {"help.XyZZy@x.test", "bob@x.test", kReserved},
        {"info", "bob@x.test", kNotComplete},
        {"info@x.test", "bob", kNotComplete},
        {"info@x.test", " (Bob)", kBothValues},
        {"a=b", "bob@x.test", kNotComplete},
        {"a=b@x.test", "bob@x.test", kNoEquals},
        {"info@x.test", "b=ob@x.test", kNoEquals},
        {"info@x.test", "b?=@x.test", kNoEquals},
        {"info@x.test", "bo?@x.test", kNoQuestionMark},
        {"bob@x.test", "carol@x.test", conflict("bob@x.test")},
        {"BOB@X.TEST", "carol@x.test", conflict("BOB@X.TEST")},
        {"staff@x.test", "carol@x.test", conflict("staff@x.test")},
        {"Sales@x.test", "carol@x.test", kInUse},
        {"sales@X.TEST", "bob@x.test", kInUse},
    };
    // A refusal must leave the lines, and both fields, as they were.
    const Lines before = data.lines;
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(std::string(c.alias) + " / " + c.actual);
        prompter.shown.clear();
        data.alias = c.alias;
        data.actual = c.actual;
        EXPECT_FALSE(data.add(prompter, directory));
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].caption, kCaptionInformation);
        EXPECT_EQ(prompter.shown[0].text, c.message);
        EXPECT_EQ(data.alias, c.alias);
        EXPECT_EQ(data.actual, c.actual);
        EXPECT_EQ(data.lines, before);
    }
}

// The reserved-name check is case-sensitive, so "xyzzy" in lower case is accepted.
TEST_F(AliasAdd, LowerCaseXyzzyIsNotReserved) {
    data.alias = "xyzzy@x.test";
    data.actual = "bob@x.test";
    EXPECT_TRUE(data.add(prompter, directory));
    EXPECT_EQ(data.lines.back(), "xyzzy@x.test = bob@x.test");
}

TEST_F(AliasAdd, AnEditedLineGoesBackAtTheEnd) {
    data.edit(0);
    EXPECT_EQ(data.alias, "sales@x.test");
    EXPECT_EQ(data.actual, "bob@x.test");
    EXPECT_EQ(data.lines, Lines{"info@y.test = ann@y.test"});
    ASSERT_TRUE(data.add(prompter, directory));
    EXPECT_EQ(data.lines.back(), "sales@x.test = bob@x.test");
}

}  // namespace
}  // namespace tv
