// A domain added, renamed or removed over the sample site: every file the change touches, before
// and after, as a table of cases; and a step that fails halfway leaves every file as it was.
#include "editors/domains/domain_cascade.h"

#include "common/atomic_file.h"
#include "editors/accounts/account_site.h"
#include "editors/domains/primary_domain_rename.h"
#include "editors/rules/alias_file.h"
#include "store/file_ids.h"
#include "store/settings.h"
#include "support/dir_snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tv {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The first three lines name sales.example.test. The second has the domain in mixed letters on its
// right side and two spaces after '='; a rename keeps both the spacing and the local part BOB. The
// fourth belongs to example.test and must survive both renaming and removing sales.example.test.
const Lines kAliases = {"info@sales.example.test = bob@sales.example.test",
                        "help@sales.example.test =  BOB@Sales.Example.Test",
                        "Tervane@sales.example.test = Tervane@example.test",
                        "sales@example.test = pjones@example.test"};
// The second line's domain only ends like the renamed one: it stays.
const std::string kMultiFetch =
    "Bob@Sales.Example.Test, pop.x.test, bob, -pw, Yes, No, No\r\n"
    "eve@shop.sales.example.test, pop.x.test, eve, -pw, Yes, No, No\r\n"
    "carol@support.example.test, pop.z.test, carol, -pw, No, No, No\r\n";

// Lets every call through but the domains file's section changes, which fail.
class SectionsFail : public KeyStore {
  public:
    // Holds only a reference, so the wrapped store must outlive this object. Every write that
    // passes through reaches the real files, which lets the failure tests see whether earlier
    // steps were undone.
    explicit SectionsFail(KeyStore& keys) : keys_(keys) {}
    std::string getString(std::string_view s, std::string_view k, std::string_view d, std::size_t n,
                          int f) override {
        return keys_.getString(s, k, d, n, f);
    }
    bool getBool(std::string_view s, std::string_view k, bool d, int f) override {
        return keys_.getBool(s, k, d, f);
    }
    int getInt(std::string_view s, std::string_view k, int d, int f) override {
        return keys_.getInt(s, k, d, f);
    }
    std::vector<std::string> sectionNames(int f) override { return keys_.sectionNames(f); }
    std::vector<std::string> getNumbered(std::string_view s, std::string_view p, std::size_t n,
                                         std::size_t m, int f) override {
        return keys_.getNumbered(s, p, n, m, f);
    }
    bool setNumbered(std::string_view s, std::string_view p, std::span<const std::string> v,
                     int f) override {
        return keys_.setNumbered(s, p, v, f);
    }
    std::string path(int f) override { return keys_.path(f); }
    bool setString(std::string_view s, std::string_view k, std::string_view v, int f) override {
        return keys_.setString(s, k, v, f);
    }
    bool setBool(std::string_view s, std::string_view k, bool v, int f) override {
        return keys_.setBool(s, k, v, f);
    }
    bool deleteKey(std::string_view s, std::string_view k, int f) override {
        return keys_.deleteKey(s, k, f);
    }
    // These two calls report failure for any file id and never touch the store, so a cascade
    // breaks at its section step after the earlier steps have already written.
    bool deleteSection(std::string_view, int) override { return false; }
    bool renameSection(std::string_view, std::string_view, int) override { return false; }
    void beginBatch() override { keys_.beginBatch(); }
    std::vector<std::string> commitBatch() override { return keys_.commitBatch(); }

  private:
    // Not owned; every passing call goes straight to it.
    KeyStore& keys_;
};

class DomainCascadeTest : public test::AccountEditorSite {
  protected:
    // Starts from the sample site. It writes the alias lines and the fetch file, points the public
    // folders setting at home/public with a trailing slash, and builds a group-ware tree under
    // support.example.test.IMAP. The tree holds three .IMAP folders with one .msg each, a loose
    // .msg and a .txt.
    void SetUp() override {
        AccountEditorSite::SetUp();
        ASSERT_EQ(writeAliasFile(keys_, kAliases), "");
        ASSERT_EQ(replaceFileAtomically(keys_.path(fileid::kMultiFetch), kMultiFetch), "");
        ASSERT_TRUE(Settings(keys_).set(Setting::DirectoriesPublicFolders,
                                        (home_.path() / "public").string() + "/"));
        for (const char* entry : {"Calendar.IMAP/Meeting.msg", "Notes.IMAP/Note.msg",
                                  "Mine.IMAP/Kept.msg", "Folder.msg", "Keep.txt"}) {
            const fs::path file = groupWare_ / entry;
            fs::create_directories(file.parent_path());
            // Each file's content is its own relative path, so no two files share the same bytes.
            ASSERT_EQ(replaceFileAtomically(file, entry), "");
        }
    }
    // Lists every directory and file under the public folder as a path relative to it. The list is
    // sorted because the order of recursive_directory_iterator is unspecified, and sorting lets it
    // compare directly with kWholeTree or a case's expected list.
    std::vector<std::string> groupWareLeft() {
        std::vector<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(home_.path() / "public"))
            left.push_back(fs::relative(entry.path(), home_.path() / "public").string());
        std::sort(left.begin(), left.end());
        return left;
    }

    // Uses home_ from the base, which is constructed before this member is initialised.
    fs::path groupWare_ = home_.path() / "public" / "support.example.test.IMAP";
};

// A change of one file: each text replaced (or, with `line`, the whole line that begins with
// it dropped), and the file perhaps under a new name or gone.
struct Edit {
    // Text that must occur in the file; only its first occurrence is changed.
    std::string from;
    std::string to;
    // When true, from must begin a line, the whole line through its newline is dropped, and to is
    // ignored.
    bool line = false;
};
struct FileAfter {
    std::string file;
    std::vector<Edit> edits;
    // Empty keeps the file under its old name.
    std::string renamedTo = {};
    // The file must be gone after the run; any edits must still find their texts, but their result
    // is discarded.
    bool removed = false;
};
struct CascadeCase {
    std::string name;
    // Runs the change on the cascade and returns its error text, which is empty on success.
    std::function<std::string(DomainCascade&)> run;
    std::vector<FileAfter> files;  // every other file of the work directory stays byte for byte
    // The sorted listing that groupWareLeft must give after the run.
    std::vector<std::string> groupWareLeft;
};

// The support domain's full section in the domains file. Removing support.example.test must delete
// exactly this text.
const std::string kSupportSection =
    "[support.example.test]\r\nIP=192.0.2.12\r\nBind=Yes\r\nMaxInactive=365\r\n"
    "MaxMessageAge=0\r\nMaxDeletedIMAPMessageAge=30\r\nRecurseIMAP=Yes\r\n";

// An Edit that drops the whole line beginning with prefix.
Edit dropLine(std::string prefix) {
    return {std::move(prefix), "", true};
}

// The listing that groupWareLeft gives after SetUp. Cases that must leave group-ware alone expect
// it unchanged.
const std::vector<std::string> kWholeTree = {"support.example.test.IMAP",
                                             "support.example.test.IMAP/Calendar.IMAP",
                                             "support.example.test.IMAP/Calendar.IMAP/Meeting.msg",
                                             "support.example.test.IMAP/Folder.msg",
                                             "support.example.test.IMAP/Keep.txt",
                                             "support.example.test.IMAP/Mine.IMAP",
                                             "support.example.test.IMAP/Mine.IMAP/Kept.msg",
                                             "support.example.test.IMAP/Notes.IMAP",
                                             "support.example.test.IMAP/Notes.IMAP/Note.msg"};

// Each case lists only the files its change alters. Add appends four aliases for the new domain
// after the last alias line, each pointing at the Tervane address on the domain passed second.
// Rename matches the old domain in any letters, writes the new one as given, keeps local parts
// such as BOB and CAROL, and renames the list file. Remove drops accounts, section, aliases, fetch
// lines and the list file. With group-ware it deletes Calendar.IMAP, Notes.IMAP and Folder.msg,
// but keeps Keep.txt and Mine.IMAP.
const std::vector<CascadeCase> kCases = {
    {"AddWritesTheSystemAliasesOnce",
     [](DomainCascade& c) { return c.add("new.test", "example.test"); },
     {{"Alias.dat",
       {{"sales@example.test = pjones@example.test\r\n",
         "sales@example.test = pjones@example.test\r\n"
         "Tervane@new.test = Tervane@example.test\r\n"
         "listserv@new.test = Tervane@example.test\r\n"
         "listserver@new.test = Tervane@example.test\r\n"
         "list-serv@new.test = Tervane@example.test\r\n"}}}},
     kWholeTree},
    {"RenameMovesEveryTraceOfTheDomain",
     [](DomainCascade& c) { return c.rename("SALES.example.test", "market.test"); },
     {{"UserList.dat",
       {{"ann@sales.example.test|ann|sales.example.test|Ann Lee|"
         "C:\\TERVANE\\USERS\\sales.example.test\\ann\\|",
         "ann@market.test|ann|market.test|Ann Lee|C:\\TERVANE\\USERS\\market.test\\ann\\|"},
        {"||Announce@sales.example.test||", "||Announce@market.test||"},
        {"bob@sales.example.test|bob|sales.example.test|Bob Stone|"
         "C:\\TERVANE\\USERS\\sales.example.test\\bob\\|",
         "bob@market.test|bob|market.test|Bob Stone|C:\\TERVANE\\USERS\\market.test\\bob\\|"}}},
      {"Domains.dat", {{"[sales.example.test]", "[market.test]"}}},
      {"Alias.dat",
       {{"info@sales.example.test = bob@sales.example.test", "info@market.test = bob@market.test"},
        {"help@sales.example.test =  BOB@Sales.Example.Test",
         "help@market.test =  BOB@market.test"},
        {"Tervane@sales.example.test =", "Tervane@market.test ="}}},
      {"Announce@sales.example.test.grp",
       {{"CAROL@SALES.EXAMPLE.TEST Carol", "CAROL@market.test Carol"}},
       "Announce@market.test.grp"},
      {"Staff@example.test.grp", {{"^carol@sales.example.test", "^carol@market.test"}}},
      {"MultiFetch.dat", {{"Bob@Sales.Example.Test,", "Bob@market.test,"}}}},
     kWholeTree},
    {"RemoveDeletesTheDomainWithItsAccountsListsAndAliases",
     [](DomainCascade& c) { return c.remove("Sales.Example.Test", true); },
     {{"UserList.dat", {dropLine("ann@sales.example.test|"), dropLine("bob@sales.example.test|")}},
      {"Domains.dat",
       {{"[sales.example.test]\r\nIP=192.0.2.11\r\nBind=No\r\nMaxInactive=0\r\nMaxMessageAge=90\r\n"
         "MaxDeletedIMAPMessageAge=0\r\nRecurseIMAP=No\r\n\r\n",
         ""}}},
      {"Alias.dat",
       {dropLine("info@sales.example.test"), dropLine("help@sales.example.test"),
        dropLine("Tervane@sales.example.test")}},
      // carol@sales.example.test is a member but no account: her line stays.
      {"Announce@sales.example.test.grp", {}, {}, true},
      {"MultiFetch.dat", {dropLine("Bob@Sales.Example.Test,")}}},
     kWholeTree},
    {"RemoveWithGroupWareDeletesItsFoldersAndMessagesOnly",
     [](DomainCascade& c) { return c.remove("support.example.test", true); },
     {{"UserList.dat", {dropLine("carol@support.example.test|")}},
      {"Domains.dat", {{kSupportSection, ""}}},
      {"MultiFetch.dat", {dropLine("carol@support.example.test,")}}},
     {"support.example.test.IMAP", "support.example.test.IMAP/Keep.txt",
      "support.example.test.IMAP/Mine.IMAP", "support.example.test.IMAP/Mine.IMAP/Kept.msg"}},
    {"RemoveWithoutGroupWareKeepsTheTree",
     [](DomainCascade& c) { return c.remove("support.example.test", false); },
     {{"UserList.dat", {dropLine("carol@support.example.test|")}},
      {"Domains.dat", {{kSupportSection, ""}}},
      {"MultiFetch.dat", {dropLine("carol@support.example.test,")}}},
     kWholeTree},
};

// Rewrites content by one Edit and fails the test if the text is absent. An ASSERT in a void
// helper returns only from apply, so the caller goes on with content unchanged for that edit.
void apply(std::string& content, const Edit& edit) {
    const std::size_t at = content.find(edit.from);
    ASSERT_NE(at, std::string::npos) << edit.from;
    if (!edit.line) {
        content.replace(at, edit.from.size(), edit.to);
        return;
    }
    // The text must start the file or follow a newline, so a prefix that matches the middle of a
    // line is caught.
    ASSERT_TRUE(at == 0 || content[at - 1] == '\n') << edit.from;
    // If the line has no newline after it, find gives npos and the unsigned count npos + 1 - at
    // exceeds what is left, so erase removes everything to the end.
    content.erase(at, content.find('\n', at) + 1 - at);
}

class DomainCascadeCases : public DomainCascadeTest,
                           public ::testing::WithParamInterface<CascadeCase> {};

// Builds the expected state from the before snapshot. Each listed file is edited, erased under its
// old name and, unless removed, put back under renamedTo or its own name; every unlisted file must
// match byte for byte. It then runs the case, compares the whole work directory and the group-ware
// listing, and expects TV_ReloadUsers to return 1.
TEST_P(DomainCascadeCases, TouchesExactlyTheFilesOfTheDomain) {
    const CascadeCase& c = GetParam();
    const auto before = test::snapshotDir(work_);
    // Both snapshots are turned into std::map so that they compare by file name in sorted order.
    std::map<std::string, std::string> expected(before.begin(), before.end());
    for (const FileAfter& file : c.files) {
        // A listed file must exist before the change, which catches a misspelt name in a case.
        ASSERT_TRUE(expected.contains(file.file)) << file.file;
        std::string content = expected[file.file];
        for (const Edit& edit : file.edits) apply(content, edit);
        // Erasing before reinserting is what turns a renamedTo into a move rather than a copy.
        expected.erase(file.file);
        if (!file.removed) expected[file.renamedTo.empty() ? file.file : file.renamedTo] = content;
    }

    DomainCascade cascade(context_);
    ASSERT_EQ(c.run(cascade), "");

    using Files = std::map<std::string, std::string>;
    const auto after = test::snapshotDir(work_);
    EXPECT_EQ(Files(after.begin(), after.end()), expected);
    EXPECT_EQ(groupWareLeft(), c.groupWareLeft);
    EXPECT_EQ(api().TV_ReloadUsers(), 1) << "the database reads back";
}

// Each instance is named by its case's name field in the test output.
INSTANTIATE_TEST_SUITE_P(Site, DomainCascadeCases, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return param.param.name; });

// After the rename, the new address finds the account and the old one finds nothing; an account of
// another domain is untouched.
TEST_F(DomainCascadeTest, TheRenamedAccountsAreFoundUnderTheirNewAddresses) {
    DomainCascade cascade(context_);
    ASSERT_EQ(cascade.rename("sales.example.test", "market.test"), "");
    EXPECT_TRUE(exists("ann@market.test"));
    EXPECT_FALSE(exists("ann@sales.example.test"));
    EXPECT_TRUE(exists("carol@support.example.test"));
}

// A second add of the same domain leaves the alias file exactly as the first add left it.
TEST_F(DomainCascadeTest, AddingTwiceAddsNothingMore) {
    DomainCascade cascade(context_);
    ASSERT_EQ(cascade.add("new.test", "example.test"), "");
    const Lines once = readAliasFile(keys_);
    ASSERT_EQ(cascade.add("new.test", "example.test"), "");
    EXPECT_EQ(readAliasFile(keys_), once);
}

// The primary domain renamed on its sheet (which has stored the new name): its accounts and
// lists move; when a step fails, nothing moves and the stored name goes back.
TEST_F(DomainCascadeTest, APrimaryDomainRenameMovesItsAccountsOrGivesTheNameBack) {
    ASSERT_TRUE(Settings(keys_).set(Setting::DomainDomainName, "renamed.test"));
    // A directory already holding the list's new file name makes the list step fail, so the first
    // call must give everything back.
    fs::create_directory(work_ / "Staff@renamed.test.grp");
    renamePrimaryDomain(context_, "example.test", "renamed.test");
    // The failed rename restores the old name in the setting, leaves the accounts where they were,
    // and shows exactly one message that names the kept name.
    EXPECT_EQ(Settings(keys_).get(Setting::DomainDomainName), "example.test");
    EXPECT_TRUE(exists("jsmith@example.test"));
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_NE(prompter_.shown[0].text.find("The primary domain keeps the name example.test."),
              std::string::npos)
        << prompter_.shown[0].text;

    // With the blocking directory gone, the second call succeeds. The setting keeps the new name,
    // the account and the list file move, and the message count stays at the one from the first
    // call.
    fs::remove(work_ / "Staff@renamed.test.grp");
    ASSERT_TRUE(Settings(keys_).set(Setting::DomainDomainName, "renamed.test"));
    renamePrimaryDomain(context_, "example.test", "renamed.test");
    EXPECT_EQ(Settings(keys_).get(Setting::DomainDomainName), "renamed.test");
    EXPECT_TRUE(exists("jsmith@renamed.test"));
    EXPECT_FALSE(exists("jsmith@example.test"));
    EXPECT_TRUE(fs::exists(work_ / "Staff@renamed.test.grp"));
    EXPECT_FALSE(fs::exists(work_ / "Staff@example.test.grp"));
    EXPECT_EQ(prompter_.shown.size(), 1u);
}

// A step that fails after others have written: every file is as it was, the database reads as
// before and the failure names what failed.
class DomainCascadeFailures : public DomainCascadeTest {
  protected:
    // `failure` is a part of the message.
    void expectUnchanged(const std::function<std::string()>& run, const std::string& failure) {
        // Snapshots the work directory and runs the change. It then requires a non-empty error
        // containing failure, an identical work directory, both sales accounts still under their
        // old addresses, and the whole group-ware tree.
        const auto before = test::snapshotDir(work_);
        const std::string error = run();
        EXPECT_NE(error, "");
        EXPECT_NE(error.find(failure), std::string::npos) << error;
        EXPECT_EQ(test::snapshotDir(work_), before);
        EXPECT_TRUE(exists("ann@sales.example.test"));
        EXPECT_TRUE(exists("bob@sales.example.test"));
        EXPECT_EQ(groupWareLeft(), kWholeTree);
    }
};

// This constructor takes the store, work directory and libraries separately, so the wrapper is
// used instead of keys_. The rename fails at renameSection, and the message carries the domains
// file's path from the real store.
TEST_F(DomainCascadeFailures, RenameWhoseSectionCannotBeWritten) {
    SectionsFail keys(keys_);
    DomainCascade cascade(keys, work_, libraries_);
    expectUnchanged([&] { return cascade.rename("sales.example.test", "market.test"); },
                    "Could not write " + keys_.path(fileid::kDomains));
}

TEST_F(DomainCascadeFailures, RenameWhoseListFileCannotBeWritten) {
    // Once the accounts, the section and the aliases have moved, the list's new name is taken.
    DomainCascade cascade(keys_, work_, libraries_, [&](std::string_view text) {
        // Matched by exact text. Any other wording would never block the list step, the rename
        // would succeed, and the empty error would fail expectUnchanged.
        if (text == "Tervane is updating mailing list information, please wait.")
            fs::create_directory(work_ / "Announce@market.test.grp");
    });
    expectUnchanged([&] { return cascade.rename("sales.example.test", "market.test"); },
                    (work_ / "Announce@market.test.grp").string());
    // The blocking directory created during the run is not left behind either.
    EXPECT_FALSE(fs::exists(work_ / "Announce@market.test.grp"));
}

TEST_F(DomainCascadeFailures, RenameOntoAnAddressInUse) {
    // bob@market.test is an account already: ann has moved when bob cannot.
    UserInfo stale = recordOf("jsmith@example.test");
    ASSERT_EQ(api().TV_ChangeUser(&stale, "bob@market.test", 0), 0);
    DomainCascade cascade(context_);
    expectUnchanged([&] { return cascade.rename("sales.example.test", "market.test"); },
                    "The account bob@sales.example.test could not be moved to bob@market.test: ");
}

// Removal fails at deleteSection and reports the same "Could not write" text with the domains
// file's path as the rename does.
TEST_F(DomainCascadeFailures, RemovalWhoseSectionCannotBeDeleted) {
    SectionsFail keys(keys_);
    DomainCascade cascade(keys, work_, libraries_);
    expectUnchanged([&] { return cascade.remove("sales.example.test", true); },
                    "Could not write " + keys_.path(fileid::kDomains));
}

}  // namespace
}  // namespace tv
