// Binding tables over the account record and over a mailing list: a page's record loads
// through the source, and saving what changed plus the commit lands in the record or the list
// file, as it does for the key store.
#include "shell/binding_record.h"

#include "../session/scratch_dir.h"
#include "store/account_source.h"
#include "store/list_source.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace tv {
namespace {

namespace fs = std::filesystem;

// Each radio key comes from kReplaceToKeys in order, with the label shown for it.
const Choice kReplaceTo[] = {
    {kReplaceToKeys[0], "member's full name"},
    {kReplaceToKeys[1], "list's name"},
    {kReplaceToKeys[2], "N/A"},
};

TEST(BoundSources, AnAccountPageLoadsAndSavesThroughTheRecord) {
    const Binding table[] = {
        textField(AccountField::FullName, "Full name"),
        checkBox(AccountField::AllowAccess, "POP/IMAP access"),
        numberField(AccountField::MaxDiskSpace, "Maximum disk space allowed", "KB"),
        checkBox(AccountField::WebEditQuotas, "Edit quota settings"),
    };
    // Zero-initialised, so every field the test does not set is zero.
    UserInfo account{};
    std::strcpy(account.FullName, "Ann Lee");
    account.AllowAccess = 1;
    account.MaxDiskSpace = 2'500'000;
    // Starts with a web bit that no binding covers, so that saving can be shown to keep it.
    account.WebConfigBits = TV_WEB_UNSHOWN;
    // A copy to compare byte for byte after a save where nothing changed.
    const UserInfo opened = account;
    AccountSource source(account);

    BindingRecord page(table);
    page.load(source);
    EXPECT_EQ(page.text("FullName"), "Ann Lee");
    EXPECT_TRUE(page.flag("AllowAccess"));
    // The record holds 2,500,000, but the page reads 2500, which is the stored value divided by
    // 1000. Setting "3" below stores 3000 in the same way.
    EXPECT_EQ(page.number("MaxDiskSpace"), 2500);
    EXPECT_FALSE(page.flag("WebEditQuotas"));

    // Nothing changed, so commit returns an empty message and the record's bytes stay exactly as
    // opened.
    page.save(source);
    EXPECT_EQ(source.commit(), "");
    EXPECT_EQ(std::memcmp(&account, &opened, sizeof account), 0);

    page.setText("FullName", "Ann Lee-Park");
    page.setText("MaxDiskSpace", "3");
    page.setFlag("WebEditQuotas", true);
    page.save(source);
    EXPECT_EQ(source.commit(), "");
    EXPECT_STREQ(account.FullName, "Ann Lee-Park");
    EXPECT_EQ(account.AllowAccess, 1);
    EXPECT_EQ(account.MaxDiskSpace, 3000u);
    // Setting WebEditQuotas adds its bit and keeps TV_WEB_UNSHOWN.
    EXPECT_EQ(account.WebConfigBits, TV_WEB_UNSHOWN | TV_WEB_EDIT_QUOTAS);

    // 31 characters is one more than FullName takes, so commit returns the message and the field
    // keeps its previous value.
    page.setText("FullName", std::string(31, 'x'));
    page.save(source);
    EXPECT_EQ(source.commit(),
              "FullName takes at most 30 characters: the new value was not stored.");
    EXPECT_STREQ(account.FullName, "Ann Lee-Park");
}

TEST(BoundSources, AListPageLoadsAndSavesThroughTheListFile) {
    const Binding table[] = {
        checkBox(ListProperty::Private, "&This list is private"),
        radioGroup(ListProperty::ReplaceTo, "Replace TO: field with", kReplaceTo),
        numberField(ListProperty::PrecedenceLevel, "Delivery precedence level").range(0, 99),
        dropDown(ListProperty::NotificationsTo, "Send all mail returned to the list to",
                 ChoiceList::Accounts)
            .typed(),
    };
    test::ScratchDir home;
    const fs::path work = home.path() / TVLIST_WORK_DIR_NAME;
    fs::create_directory(work);
    const fs::path file = work / "Staff@example.test.grp";
    // The list file is copied from the fixtures, so the test edits only the copy inside the
    // scratch folder.
    fs::copy_file(fs::path(TV_FIXTURES_DIR) / "site" / "Staff@example.test.grp", file);
    const std::string opened = test::ScratchDir::read(file);
    TvListLibrary library(home.path(), TV_BIN_DIR);
    // load returns 0 on success. On failure, lastError's text is printed with the assertion.
    ASSERT_EQ(library.load(), 0) << library.lastError();
    ListSource source(library.api(), work, "Staff@example.test");

    BindingRecord page(table);
    page.load(source);
    EXPECT_TRUE(page.flag("Private"));
    // The radio group reads "UseListName", the key of the option whose flag is Y in the file.
    EXPECT_EQ(page.text("ReplaceTo"), "UseListName");
    EXPECT_EQ(page.number("PrecedenceLevel"), 50);
    EXPECT_EQ(page.text("Notifications-To"), "");  // "[trash]"

    page.save(source);
    EXPECT_EQ(source.commit(), "");
    // An unchanged page saves and commits without altering a single byte of the list file.
    EXPECT_EQ(test::ScratchDir::read(file), opened);

    page.setFlag("Private", false);
    page.setText("ReplaceTo", "UseMemberNames");
    page.save(source);
    EXPECT_EQ(source.commit(), "");
    std::string expected = opened;
    // The expected file is the opened one with exactly three lines flipped. Private goes to N, and
    // the change of ReplaceTo swaps the Y between the UseMemberNames and UseListName lines.
    for (const auto& [from, to] : {std::pair{"; Private = Y", "; Private = N"},
                                   {"; UseMemberNames = N", "; UseMemberNames = Y"},
                                   {"; UseListName = Y", "; UseListName = N"}})
        expected.replace(expected.find(from), std::strlen(from), to);
    EXPECT_EQ(test::ScratchDir::read(file), expected);
}

}  // namespace
}  // namespace tv
