// The public folder tree without widgets: which names and rights are refused, and how adding,
// renaming and removing a folder change the folders file and the submission addresses.
#include "editors/folders/public_folder_tree.h"
#include "editors/folders/folder_checks.h"

#include "store/file_ids.h"
#include "store/file_key_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tv {
namespace {

// Each row gives a name, the separator in use and the refusal expected, where an empty refusal
// means the name is accepted. Only a blank or all-space name gets kNoFolderName. Every other
// refusal is kIllegalFolderName. The refused rows cover an empty level (a leading, trailing or
// doubled separator), "..", a backslash, the other separator character, brackets, '=', a comma,
// '?', a colon, a tab, a leading space, spaces around the separator and a 256-character name.
TEST(FolderChecks, FolderNames) {
    // Held as a std::string so each row compares by value, not by pointer.
    const std::string illegal(kIllegalFolderName);
    const struct {
        std::string name;
        char separator;
        std::string refusal;
    } cases[] = {
        {"Announcements", '/', ""},
        {"Sales/Reports 2026", '/', ""},
        {"Sales.Reports", '.', ""},
        {"", '/', std::string(kNoFolderName)},
        {"  ", '/', std::string(kNoFolderName)},
        {"Sales/", '/', illegal},
        {"/Sales", '/', illegal},
        {"Sales//Reports", '/', illegal},
        {"Sales/../Reports", '/', illegal},
        {"Sales..Reports", '.', illegal},
        {"Sales\\Reports", '/', illegal},
        {"Sales/Reports", '.', illegal},
        {"[Sales]", '/', illegal},
        {"a=b", '/', illegal},
        {"News, old", '/', illegal},
        {"what?", '/', illegal},
        {"C:", '/', illegal},
        {"tab\there", '/', illegal},
        {" Sales", '/', illegal},
        {"Sales / Reports", '/', illegal},
        {std::string(256, 'x'), '/', illegal},
    };
    // Streaming the name tells a failure which row it came from.
    for (const auto& c : cases)
        EXPECT_EQ(folderNameRefusal(c.name, c.separator), c.refusal) << c.name;
}

// The folder separator, the right letters, the access lines, the identifiers and the submission
// addresses are checked one after another in one test.
TEST(FolderChecks, SeparatorRightsIdentifiersAndAddresses) {
    // Only the delimiter "." yields '.'; every other delimiter in this list, even an empty,
    // doubled or unknown one, falls back to '/'.
    for (const auto& [delimiter, separator] : std::initializer_list<std::pair<const char*, char>>{
             {"/", '/'}, {".", '.'}, {"", '/'}, {"\\", '/'}, {"//", '/'}, {"=", '/'}, {" ", '/'}})
        EXPECT_EQ(folderSeparator(delimiter), separator) << delimiter;

    // Rights are accepted as any ordering of letters from "lrswipkxtecda". The last case is the
    // full set reversed.
    for (const char* rights : {"lrswi", "l", "lrswipkxtecda", "adcetxkpiwsrl"})
        EXPECT_EQ(rightsRefusal(rights), "") << rights;
    // The refusals cover empty rights, a space, a repeated letter ('l' twice), capitals, a letter
    // outside the set and punctuation.
    for (const char* rights : {"", "lrsw i", "lrswl", "LRSWI", "lrswz", "lr,s"})
        EXPECT_EQ(rightsRefusal(rights), kIllegalRights) << rights;

    // parseAccess splits an access line into an identifier and rights at the whitespace between
    // them.
    EXPECT_EQ(parseAccess("anyone lr"), (FolderAccess{"anyone", "lr"}));
    // Spaces around and between the two parts are dropped.
    EXPECT_EQ(parseAccess("  staff@example.test   lrswi "),
              (FolderAccess{"staff@example.test", "lrswi"}));
    // A line missing either part gives std::nullopt rather than an empty half.
    for (const char* line : {"anyone", "anyone ", " lr", ""})
        EXPECT_EQ(parseAccess(line), std::nullopt) << line;
    // accessLine joins the two parts with one space, which reverses the parse in the first case
    // above.
    EXPECT_EQ(accessLine({"anyone", "lr"}), "anyone lr");
    for (const char* id : {"anyone", "staff@example.test", "$group"})
        EXPECT_TRUE(isAccessIdentifier(id)) << id;
    // Empty identifiers and identifiers holding a space, '=' or a tab are refused.
    for (const char* id : {"", "two words", "a=b", "tab\t"})
        EXPECT_FALSE(isAccessIdentifier(id)) << id;

    // A submission address needs an '@'. A wildcard, '=', brackets or spaces in the local part
    // make it refused.
    EXPECT_TRUE(isSubmissionAddress("news@example.test"));
    for (const char* address : {"news", "*@example.test", "a=b@example.test", "[x]@example.test",
                                "two words@example.test"})
        EXPECT_FALSE(isSubmissionAddress(address)) << address;
}

// Sample folders file with CRLF lines. News carries every kind of key, including a Retention key
// that PublicFolder has no field for. News/2026 is a sub-folder with only a Description, and
// Support is last with no blank line after it.
constexpr std::string_view kFolders =
    "[News]\r\nDescription=Company news\r\nPath=C:\\PF\\News\\\r\nOwner=admin@example.test\r\n"
    "Access0=anyone lr\r\nRetention=30\r\n\r\n"
    "[News/2026]\r\nDescription=This year\r\n\r\n"
    "[Support]\r\nDescription=Help desk\r\n";
constexpr std::string_view kMain =
    "[Domain]\r\nDomainName=example.test\r\n\r\n"
    "[Submission Addresses]\r\nnews@example.test=News\r\nyear@example.test=News/2026\r\n"
    "help@example.test=Support\r\nold@example.test=Gone\r\n";

class PublicFolderTreeTest : public ::testing::Test {
  protected:
    // Writes both sample files. Test cases that change the files call this again to start from the
    // samples.
    void SetUp() override {
        store.writeFile(fileid::kPublicFolders, kFolders);
        store.writeFile(fileid::kMain, kMain);
    }
    // The tree is read with '/' as separator and "C:\\PF\\" as the root. The add case shows a new
    // folder's Path built from this root, with its levels joined by backslashes.
    PublicFolderTree load() { return PublicFolderTree::load(store, '/', "C:\\PF\\"); }

    test::FileKeyStore store;
};

// Loading lists parents before their sub-folders, and saving an untouched tree must rewrite
// neither file.
TEST_F(PublicFolderTreeTest, ReadsFoldersInTreeOrderAndSavesNothingUnchanged) {
    PublicFolderTree tree = load();
    std::vector<std::string> names;
    for (const PublicFolder* folder : tree.folders()) names.push_back(folder->name);
    EXPECT_EQ(names, (std::vector<std::string>{"News", "News/2026", "Support"}));
    // A lowercase query finds "News", so lookup ignores case.
    const PublicFolder* news = tree.find("news");
    ASSERT_NE(news, nullptr);
    // The submission addresses are gathered from the main file into the folder. Retention is not
    // one of the fields compared.
    EXPECT_EQ(*news, (PublicFolder{"News",
                                   "Company news",
                                   "C:\\PF\\News\\",
                                   "admin@example.test",
                                   {"anyone lr"},
                                   {"news@example.test"}}));
    EXPECT_FALSE(tree.changed());
    // An empty result from save means no errors.
    EXPECT_TRUE(tree.save(store).empty());
    EXPECT_EQ(store.readFile(fileid::kPublicFolders), kFolders);
    EXPECT_EQ(store.readFile(fileid::kMain), kMain);
}

// Each change made on the sample, and the two files as the save leaves them.
TEST_F(PublicFolderTreeTest, AddRenameAndRemove) {
    const struct {
        const char* what;
        std::function<void(PublicFolderTree&)> change;
        std::string folders;
        std::string main;
    } cases[] = {
        {"add a sub-folder",
         [](PublicFolderTree& t) {
             // add returns an empty refusal on success. The new section is appended with an empty
             // Description and Owner and a Path under the root.
             EXPECT_EQ(t.add("Support/Old tickets"), "");
             // find returns a pointer the caller may edit in place. This address becomes a new
             // last line of the address section.
             t.find("Support/Old tickets")->submission = {"tickets@example.test"};
         },
         std::string(kFolders) +
             "[Support/Old tickets]\r\nDescription=\r\nPath=C:\\PF\\Support\\Old "
             "tickets\\\r\nOwner=\r\n",
         std::string(kMain) + "tickets@example.test=Support/Old tickets\r\n"},
        {"rename a folder with its sub-folder",
         [](PublicFolderTree& t) { EXPECT_EQ(t.rename("News", "Bulletins"), ""); },
         "[Bulletins]\r\nDescription=Company news\r\nPath=C:\\PF\\News\\\r\nOwner=admin@"
         "example.test\r\nAccess0=anyone lr\r\nRetention=30\r\n\r\n"
         "[Bulletins/2026]\r\nDescription=This year\r\n\r\n"
         "[Support]\r\nDescription=Help desk\r\n",
         "[Domain]\r\nDomainName=example.test\r\n\r\n"
         "[Submission Addresses]\r\nnews@example.test=Bulletins\r\nyear@example.test=Bulletins/"
         "2026\r\nhelp@example.test=Support\r\nold@example.test=Gone\r\n"},
        {"swap two names",
         [](PublicFolderTree& t) {
             // The three renames go through the spare name "Help" because a rename onto a name
             // still in use is refused. Each section stays where it was while its contents and
             // addresses follow the folder.
             EXPECT_EQ(t.rename("Support", "Help"), "");
             EXPECT_EQ(t.rename("News/2026", "Support"), "");
             EXPECT_EQ(t.rename("Help", "News/2026"), "");
         },
         "[News]\r\nDescription=Company news\r\nPath=C:\\PF\\News\\\r\nOwner=admin@example."
         "test\r\nAccess0=anyone lr\r\nRetention=30\r\n\r\n"
         "[Support]\r\nDescription=This year\r\n\r\n"
         "[News/2026]\r\nDescription=Help desk\r\n",
         "[Domain]\r\nDomainName=example.test\r\n\r\n"
         "[Submission Addresses]\r\nnews@example.test=News\r\nyear@example.test=Support\r\n"
         "help@example.test=News/2026\r\nold@example.test=Gone\r\n"},
        {"remove a folder with its sub-folder", [](PublicFolderTree& t) { t.remove("NEWS"); },
         "[Support]\r\nDescription=Help desk\r\n",
         "[Domain]\r\nDomainName=example.test\r\n\r\n"
         "[Submission Addresses]\r\nhelp@example.test=Support\r\nold@example.test=Gone\r\n"},
        {"change keys and addresses",
         [](PublicFolderTree& t) {
             // Fields are edited directly. The save writes the Access keys again as Access0,
             // Access1 after the other keys, which moves Retention ahead of them.
             PublicFolder* news = t.find("News");
             news->description = "All news";
             news->access = {"anyone lr", "staff@example.test lrswi"};
             // Clearing News's addresses and giving news@ to Support keeps that address line in
             // place, now pointing at Support.
             news->submission = {};
             t.find("Support")->submission.push_back("news@example.test");
         },
         "[News]\r\nDescription=All news\r\nPath=C:\\PF\\News\\\r\nOwner=admin@example.test\r\n"
         "Retention=30\r\nAccess0=anyone lr\r\nAccess1=staff@example.test lrswi\r\n\r\n"
         "[News/2026]\r\nDescription=This year\r\n\r\n"
         "[Support]\r\nDescription=Help desk\r\n",
         "[Domain]\r\nDomainName=example.test\r\n\r\n"
         "[Submission Addresses]\r\nnews@example.test=Support\r\nyear@example.test=News/2026\r\n"
         "help@example.test=Support\r\nold@example.test=Gone\r\n"},
    };
    // The cases share one fixture, so SetUp restores both sample files before each case.
    for (const auto& c : cases) {
        SetUp();
        PublicFolderTree tree = load();
        c.change(tree);
        EXPECT_TRUE(tree.save(store).empty()) << c.what;
        EXPECT_EQ(store.readFile(fileid::kPublicFolders), c.folders) << c.what;
        EXPECT_EQ(store.readFile(fileid::kMain), c.main) << c.what;
        // A successful save clears the changed flag.
        EXPECT_FALSE(tree.changed()) << c.what;
    }
}

TEST_F(PublicFolderTreeTest, RefusedChanges) {
    PublicFolderTree tree = load();
    // The existing-name check ignores case, as "support" matches "Support".
    EXPECT_EQ(tree.add("support"), kFolderExists);
    EXPECT_EQ(tree.add("News/../x"), kIllegalFolderName);
    EXPECT_EQ(tree.rename("Support", "news/2026"), kFolderExists);
    // A ']' in the new name would break the section header, and it is refused as illegal.
    EXPECT_EQ(tree.rename("News", "Support/x]"), kIllegalFolderName);
    // submissionFolder returns the other folder that already owns an address, compared without
    // regard to case. It returns an empty string when the owner is the folder asked about.
    EXPECT_EQ(tree.submissionFolder("HELP@example.test", "News"), "Support");
    EXPECT_EQ(tree.submissionFolder("help@example.test", "Support"), "");
    // The owner is taken from the main file even when no folder by that name exists.
    EXPECT_EQ(tree.submissionFolder("old@example.test", "Support"), "Gone");
    // Neither refused edits nor queries mark the tree as changed.
    EXPECT_FALSE(tree.changed());
    // A level that is not a folder of its own renames the folders below it.
    EXPECT_EQ(tree.add("Archive/2025"), "");
    // "Archive" has no section of its own, yet renaming it moves "Archive/2025". The folder's Path
    // keeps its first directory, as in the News rename case.
    EXPECT_EQ(tree.rename("Archive", "Old"), "");
    EXPECT_NE(tree.find("Old/2025"), nullptr);
    EXPECT_EQ(tree.find("Old/2025")->path, "C:\\PF\\Archive\\2025\\");
}

}  // namespace
}  // namespace tv
