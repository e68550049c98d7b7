// The user database library's settings side, driven through the program's loader: file ids,
// keyed settings, section lists, messages, and the loader's failure codes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "store/tvuser_key_store.h"
#include "store/tvuser_loader.h"
#include "support/replace_counter.h"

namespace fs = std::filesystem;

namespace {

// Makes a fresh directory under gtest's temp dir. If mkdtemp fails, the path is left empty, which
// SetUp asserts against.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::path(testing::TempDir()) / "tvuser-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why `pattern` then holds the created
        // path.
        path_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing when removal fails.
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

std::string readFile(const fs::path& file) {
    // Binary mode keeps CR bytes, so line endings can be checked exactly.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& file, const std::string& text) {
    // Binary mode writes the text as given, with no newline translation.
    std::ofstream(file, std::ios::binary) << text;
}

// Each `\n` must follow a `\r`, and the text must be non-empty and end in `\n`. For example,
// "a\r\nb" fails because it has no final newline, and "a\n" fails because the CR is missing.
bool everyLineEndsInCrLf(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    }
    return !text.empty() && text.back() == '\n';
}

// Every section name from a TV_GetSectionNames buffer, walked as callers do.
std::vector<std::string> walkNames(const char* buffer) {
    std::vector<std::string> names;
    // Each step skips the name just read plus its NUL, and the walk stops at the empty string that
    // ends the list. For example, "ab\0c\0\0" yields "ab" and "c".
    for (const char* name = buffer; *name; name += names.back().size() + 1)
        names.emplace_back(name);
    return names;
}

// A program home whose work directory holds the sample site, the main settings file under a
// name in other letter case than the server's.
class TvUserKeys : public testing::Test {
  protected:
    void SetUp() override {
        // An empty path means mkdtemp failed. Going on would copy files into the current
        // directory.
        ASSERT_FALSE(home_.path().empty());
        fs::create_directory(work_);
        for (const auto& entry : fs::directory_iterator(fs::path(TV_FIXTURES_DIR) / "site"))
            fs::copy_file(entry.path(), work_ / entry.path().filename());
        // Renaming to "tervane.INI" means every lookup of the main file has to work regardless of
        // letter case.
        fs::rename(work_ / "Tervane.ini", work_ / "tervane.INI");
        // load() returns 0 on success. lastError explains any other code.
        ASSERT_EQ(library_.load(), 0) << library_.lastError();
    }

    const tv::TvUserApi& api() const { return library_.api(); }

    TempDir home_;
    // Members are built in declaration order, so home_ already holds its path when work_ is
    // formed, and library_ exists before store_.
    fs::path work_ = home_.path() / TVUSER_WORK_DIR_NAME;
    tv::TvUserLibrary library_{home_.path(), TV_BIN_DIR};
    tv::TvUserKeyStore store_{library_};
};

TEST_F(TvUserKeys, FileIdsResolveInsideTheWorkDirectoryIgnoringCase) {
    const struct {
        int id;
        const char* file;  // empty: the id names no file
    } cases[] = {
        {0, "tervane.INI"},
        {1, "Domains.dat"},
        {15, "WebAcces.dat"},
        {23, "Gateways.dat"},
        {41, "DomainFetch.ini"},
        {40, "UserList.dat"},
        {71, "tervane.INI"},
        {72, "QueueCounts.ini"},
        {102, "GroupWareUsers.dat"},
        {3, ""},
        {-1, ""},
        {999, ""},
    };
    // Each listed id must give its file inside work_. Ids with no file give an empty string.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string expected = *c.file ? (work_ / c.file).string() : "";
        char buffer[TVUSER_PATH_MAX];
        // TV_GetDBPath returns the path's length, which is 0 when the id names no file.
        EXPECT_EQ(api().TV_GetDBPath(buffer, c.id), static_cast<int>(expected.size()));
        EXPECT_EQ(buffer, expected);
        EXPECT_EQ(store_.path(c.id), expected);
    }
}

TEST_F(TvUserKeys, HomeDirectoryDecidesWhereFilesAre) {
    TempDir other;
    // Changing the home moves every file id to the new work directory.
    api().TV_SetHomeDir(other.path().c_str());
    EXPECT_EQ(store_.path(1), (other.path() / TVUSER_WORK_DIR_NAME / "Domains.dat").string());
    // With an empty home no id names a file: reads fall back to their defaults, and
    // TV_SetStringKey returns 0.
    api().TV_SetHomeDir("");
    EXPECT_EQ(store_.path(1), "");
    EXPECT_EQ(store_.getString("Domain", "DomainName", "none", 0, 0), "none");
    EXPECT_EQ(api().TV_SetStringKey("Domain", "DomainName", "x.test", 0), 0);
}

TEST_F(TvUserKeys, ReadsGoToTheFileOfTheId) {
    EXPECT_EQ(store_.getString("Domain", "DomainName", "", 0, 0), "example.test");
    // The last argument is the file id. Id 1 is Domains.dat, which holds one section per domain.
    EXPECT_EQ(store_.getString("sales.example.test", "IP", "", 0, 1), "192.0.2.11");
    EXPECT_EQ(store_.getString("_Default_", "Access", "", 0, 15), "YYNNNYNYNNNNNNYNY");
    EXPECT_EQ(store_.getString("Domain", "NoSuchKey", "fallback", 0, 0), "fallback");
    // The same section and key read through another id come back as the default, because that file
    // does not hold them.
    EXPECT_EQ(store_.getString("Domain", "DomainName", "fallback", 0, 1), "fallback");
    EXPECT_EQ(store_.getString("Domain", "DomainName", "fallback", 0, 3), "fallback");
    EXPECT_EQ(store_.getInt("Ports", "TVConfig", 0, 0), 8500);
    EXPECT_EQ(store_.getInt("Ports", "Missing", 77, 0), 77);
    EXPECT_EQ(store_.getInt("QueueCounts", "Bad", 0, 72), 2);
    EXPECT_TRUE(store_.getBool("support.example.test", "Bind", false, 1));
    EXPECT_FALSE(store_.getBool("sales.example.test", "Bind", true, 1));
    EXPECT_TRUE(store_.getBool("ListPrune", "RemoveParsed", false, 71));
}

TEST_F(TvUserKeys, BooleanValuesFollowTheFirstCharacter) {
    const struct {
        const char* stored;
        bool value;
    } cases[] = {{"Yes", true}, {"yes", true}, {"true", true}, {"1", true},
                 {"No", false}, {"0", false},  {"", false},    {"False", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each value is written and then read back with the opposite default, so a match cannot
        // come from the default.
        store_.setString("Special", "Flag", c.stored, 0);
        EXPECT_EQ(store_.getBool("Special", "Flag", !c.value, 0), c.value);
    }
    store_.deleteKey("Special", "Flag", 0);
    // Once the key is deleted, each default comes back unchanged.
    EXPECT_TRUE(store_.getBool("Special", "Flag", true, 0));
    EXPECT_FALSE(store_.getBool("Special", "Flag", false, 0));
}

TEST_F(TvUserKeys, WritesEditTheServerFileInPlaceWithCrLf) {
    store_.setBool("Transfer", "EnableSmtpServer", false, 0);
    store_.setBool("Special", "NewFlag", true, 0);
    store_.setString("Domain", "DomainName", "renamed.test", 0);
    store_.setString("NewSection", "Key", "value", 0);
    store_.deleteKey("Disk", "SendWarningTo", 0);
    store_.deleteSection("RAS", 0);

    // The write went to tervane.INI as it stands; no file with the server's spelling was created.
    EXPECT_FALSE(fs::exists(work_ / "Tervane.ini"));  // the existing file was written
    const std::string text = readFile(work_ / "tervane.INI");
    EXPECT_TRUE(everyLineEndsInCrLf(text));
    EXPECT_NE(text.find("EnableSmtpServer=No\r\n"), std::string::npos);
    EXPECT_NE(text.find("NewFlag=Yes\r\n"), std::string::npos);
    EXPECT_NE(text.find("DomainName=renamed.test\r\n"), std::string::npos);
    EXPECT_NE(text.find("[NewSection]\r\nKey=value\r\n"), std::string::npos);
    EXPECT_EQ(text.find("SendWarningTo"), std::string::npos);
    EXPECT_EQ(text.find("[RAS]"), std::string::npos);
    // Deleting one key of [Disk] leaves the section and its other key in place.
    EXPECT_NE(text.find("[Disk]\r\nLowDiskThreshold=10000\r\n"), std::string::npos);
}

TEST_F(TvUserKeys, WritingAFileThatIsNotThereCreatesItInTheWorkDirectory) {
    // Ids 74 and 75 name files that are missing from the fixture, so the writes have to create
    // them.
    store_.setString("Submission Addresses", "Folder0", "news@example.test", 74);
    store_.setString("Announcements", "Owner", "postmaster", 75);
    // The value written through id 74 is read back through id 0, so both ids lead to the same
    // file.
    EXPECT_EQ(store_.getString("Submission Addresses", "Folder0", "", 0, 0), "news@example.test");
    EXPECT_TRUE(everyLineEndsInCrLf(readFile(work_ / "PubFolders.dat")));
    EXPECT_EQ(store_.sectionNames(75), std::vector<std::string>{"Announcements"});
}

TEST_F(TvUserKeys, StringValuesAreCutToTheBufferAndReportTheirLength) {
    const std::string value(3000, 'v');
    // A 3000-character value is read back whole when the length limit is 0, and cut to the limit
    // when one is given.
    store_.setString("Special", "Long", value, 0);
    EXPECT_EQ(store_.getString("Special", "Long", "", 0, 0), value);
    EXPECT_EQ(store_.getString("Special", "Long", "", 10, 0), value.substr(0, 10));

    char buffer[8];
    // The return value is the full length, 12, while the 8-byte buffer holds 7 characters and a
    // NUL.
    EXPECT_EQ(api().TV_GetStringKey("Domain", "DomainName", "", buffer, sizeof buffer, 0), 12);
    EXPECT_STREQ(buffer, "example");
    // A missing key falls back to the default, and its full length, 12, is reported even though
    // only 3 characters fit.
    EXPECT_EQ(api().TV_GetStringKey("Domain", "Missing", "default text", buffer, 4, 0), 12);
    EXPECT_STREQ(buffer, "def");
    // With no default at all, the result is 0 and an empty string.
    EXPECT_EQ(api().TV_GetStringKey("Domain", "Missing", nullptr, buffer, sizeof buffer, 0), 0);
    EXPECT_STREQ(buffer, "");
    // A null section still yields the default "d", with length 1.
    EXPECT_EQ(api().TV_GetStringKey(nullptr, "DomainName", "d", buffer, sizeof buffer, 0), 1);
    EXPECT_STREQ(buffer, "d");
    // Writing with a null key fails and returns 0.
    EXPECT_EQ(api().TV_SetStringKey("Domain", nullptr, "x", 0), 0);
}

TEST_F(TvUserKeys, SectionNamesAreWalkedInFileOrder) {
    EXPECT_EQ(store_.sectionNames(1),
              (std::vector<std::string>{"sales.example.test", "support.example.test"}));
    EXPECT_EQ(store_.sectionNames(23), std::vector<std::string>{"partner.test"});
    // Id 34 names a file that does not exist yet, so its list is empty.
    EXPECT_EQ(store_.sectionNames(34), std::vector<std::string>{});  // no such file yet
    EXPECT_EQ(store_.sectionNames(999), std::vector<std::string>{});

    // Only whole names are delivered, in order, and the list is always ended.
    writeFile(work_ / "Gateways.dat", "[first.test]\r\n[second.example.test]\r\n[x]\r\n");
    // The names take 11, 20 and 2 bytes with their NULs, plus 1 for the final NUL, making 34.
    const int needed = 11 + 20 + 2 + 1;
    const struct {
        int size;
        std::vector<std::string> names;
    } cases[] = {
        {needed, {"first.test", "second.example.test", "x"}},
        {needed - 1, {"first.test", "second.example.test"}},
        {needed - 3, {"first.test"}},  // "x" would fit, but not after the name left out
        {12, {"first.test"}},
        {11, {}},
        {1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // The buffer is filled with 'x' so that a missing terminator would show up in the walk.
        std::vector<char> buffer(static_cast<std::size_t>(c.size), 'x');
        // The result is always the size the whole list needs, whatever the size of the buffer.
        EXPECT_EQ(api().TV_GetSectionNames(buffer.data(), c.size, 23), needed);
        EXPECT_EQ(walkNames(buffer.data()), c.names);
    }
}

// "[]" names the section "", which must not end the list early.
TEST_F(TvUserKeys, AnEmptySectionNameIsNotListed) {
    // The [] section and its key are skipped, and the names after it are still listed.
    writeFile(work_ / "Gateways.dat", "[first.test]\r\n[]\r\nk=v\r\n[second.test]\r\n");
    EXPECT_EQ(store_.sectionNames(23), (std::vector<std::string>{"first.test", "second.test"}));
}

TEST_F(TvUserKeys, LongSectionListsAreReadWhole) {
    std::string text;
    std::vector<std::string> expected;
    // The 400 names add up to more than 12,000 bytes, and the store must still return every one in
    // file order.
    for (int i = 0; i < 400; ++i) {
        expected.push_back("gateway-number-" + std::to_string(i) + ".example.test");
        text += "[" + expected.back() + "]\r\nPresent=Yes\r\n";
    }
    writeFile(work_ / "Gateways.dat", text);
    EXPECT_EQ(store_.sectionNames(23), expected);
}

TEST_F(TvUserKeys, RenamingASectionKeepsItsPlaceAndEntries) {
    // The renamed section keeps its place ahead of support.example.test, and it keeps its keys.
    store_.renameSection("sales.example.test", "shop.example.test", 1);
    EXPECT_EQ(store_.sectionNames(1),
              (std::vector<std::string>{"shop.example.test", "support.example.test"}));
    EXPECT_EQ(store_.getString("shop.example.test", "MaxMessageAge", "", 0, 1), "90");
    EXPECT_EQ(store_.getString("sales.example.test", "IP", "gone", 0, 1), "gone");
    EXPECT_TRUE(everyLineEndsInCrLf(readFile(work_ / "Domains.dat")));
}

TEST_F(TvUserKeys, BatchedWritesAreReadBackAtOnceAndWrittenOncePerFile) {
    const std::string mainBefore = readFile(work_ / "tervane.INI");
    const std::string gatewaysBefore = readFile(work_ / "Gateways.dat");
    // The counter records, by file name, how often each file in work_ is replaced.
    tv::test::ReplaceCounter replaces(work_);

    store_.beginBatch();
    ASSERT_TRUE(store_.setString("Domain", "DomainName", "batched.test", 0));
    ASSERT_TRUE(store_.setBool("Special", "NewFlag", true, 0));
    ASSERT_TRUE(store_.deleteKey("Disk", "SendWarningTo", 0));
    ASSERT_TRUE(store_.renameSection("sales.example.test", "shop.example.test", 1));
    ASSERT_TRUE(store_.deleteSection("support.example.test", 1));
    // Inside the batch, reads already show the pending changes, while the file on disk stays
    // unchanged.
    EXPECT_EQ(store_.getString("Domain", "DomainName", "", 0, 0), "batched.test");
    EXPECT_TRUE(store_.getBool("Special", "NewFlag", false, 0));
    EXPECT_EQ(store_.getString("Disk", "SendWarningTo", "gone", 0, 0), "gone");
    EXPECT_EQ(store_.sectionNames(1), std::vector<std::string>{"shop.example.test"});
    EXPECT_EQ(readFile(work_ / "tervane.INI"), mainBefore);
    EXPECT_TRUE(replaces.counts().empty());

    // An empty list means every file was written. Each touched file is replaced exactly once, and
    // Gateways.dat, which nothing changed, is left alone.
    EXPECT_EQ(store_.commitBatch(), std::vector<std::string>{});
    EXPECT_EQ(replaces.counts(),
              (std::map<std::string, int>{{"tervane.INI", 1}, {"Domains.dat", 1}}));
    const std::string text = readFile(work_ / "tervane.INI");
    EXPECT_TRUE(everyLineEndsInCrLf(text));
    EXPECT_NE(text.find("DomainName=batched.test\r\n"), std::string::npos);
    EXPECT_NE(text.find("NewFlag=Yes\r\n"), std::string::npos);
    EXPECT_EQ(text.find("SendWarningTo"), std::string::npos);
    EXPECT_EQ(readFile(work_ / "Domains.dat").find("support.example.test"), std::string::npos);
    EXPECT_EQ(readFile(work_ / "Gateways.dat"), gatewaysBefore);
}

// The commit lists the files it could not write, whole paths only, and writes the others.
TEST_F(TvUserKeys, ABatchReportsTheFilesItCouldNotWrite) {
    const std::vector<std::string> spoiled = {(work_ / "Gateways.dat").string(),
                                              (work_ / "WebAcces.dat").string()};
    // Each path needs its NUL, and the list needs a final NUL, which adds 3.
    const int needed = static_cast<int>(spoiled[0].size() + spoiled[1].size()) + 3;
    const struct {
        int size;
        std::vector<std::string> listed;
    } cases[] = {
        {needed, spoiled},
        {needed - 1, {spoiled[0]}},
        {1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // The files are put back each time, because the previous case left directories in their
        // place.
        for (const std::string& file : spoiled) writeFile(file, "[S]\r\n");
        const std::string value = "size " + std::to_string(c.size);
        api().TV_BeginWriteBatch();
        ASSERT_EQ(api().TV_SetStringKey("S", "k", value.c_str(), 23), 1);
        ASSERT_EQ(api().TV_SetStringKey("S", "k", value.c_str(), 15), 1);
        ASSERT_EQ(api().TV_SetStringKey("Domain", "DomainName", value.c_str(), 0), 1);
        // The files turn into directories before the commit: they can no longer be replaced.
        for (const std::string& file : spoiled) {
            fs::remove(file);
            fs::create_directory(file);
        }
        std::vector<char> buffer(static_cast<std::size_t>(c.size), 'x');
        // The failure count is 2 whatever the buffer size. Only whole paths that fit are listed.
        EXPECT_EQ(api().TV_CommitWriteBatch(buffer.data(), c.size), 2);
        EXPECT_EQ(walkNames(buffer.data()), c.listed);
        // The main settings file is still written, even though the other two files failed.
        EXPECT_NE(readFile(work_ / "tervane.INI").find("DomainName=" + value + "\r\n"),
                  std::string::npos);
        for (const std::string& file : spoiled) fs::remove(file);
    }

    store_.beginBatch();
    ASSERT_TRUE(store_.setString("S", "k", "v", 23));
    fs::create_directory(spoiled[0]);
    // The store reports the unwritable path as a vector entry.
    EXPECT_EQ(store_.commitBatch(), std::vector<std::string>{spoiled[0]});
}

TEST_F(TvUserKeys, MessagesComeFromTheLibrarysStringTable) {
    EXPECT_NE(library_.messageText(TVUSER_MSG_ADDRESS_IN_USE).find("already in use"),
              std::string::npos);
    EXPECT_NE(library_.messageText(TVUSER_MSG_FORWARDS_TO_SELF).find("back to this account"),
              std::string::npos);
    // A code with no text gives "Unknown error" here.
    EXPECT_EQ(library_.messageText(4), "Unknown error");

    char buffer[16];
    // The raw call instead returns 0 and an empty buffer.
    EXPECT_EQ(api().TV_GetMessageText(4, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // The full message length is returned, while the buffer holds its first 15 characters.
    const int length = api().TV_GetMessageText(TVUSER_MSG_ADDRESS_IN_USE, buffer, sizeof buffer);
    EXPECT_EQ(length, static_cast<int>(library_.messageText(TVUSER_MSG_ADDRESS_IN_USE).size()));
    EXPECT_EQ(std::string(buffer), library_.messageText(TVUSER_MSG_ADDRESS_IN_USE).substr(0, 15));
}

TEST_F(TvUserKeys, AnUnloadedLibraryYieldsDefaults) {
    // Unloading clears the entry points. From then on, the store answers with defaults, and its
    // writes fail.
    library_.unload();
    EXPECT_EQ(api().TV_GetStringKey, nullptr);
    EXPECT_EQ(store_.getString("Domain", "DomainName", "none", 0, 0), "none");
    EXPECT_EQ(store_.getInt("Ports", "TVConfig", 5, 0), 5);
    EXPECT_EQ(store_.path(0), "");
    EXPECT_EQ(store_.sectionNames(1), std::vector<std::string>{});
    EXPECT_EQ(library_.messageText(TVUSER_MSG_ADDRESS_IN_USE), "Unknown error");
    store_.beginBatch();
    EXPECT_FALSE(store_.setString("Domain", "DomainName", "x.test", 0));
    EXPECT_EQ(store_.commitBatch(), std::vector<std::string>{});
}

// The variant a downloaded configuration names: [Advanced] UserDllType of the main settings.
TEST_F(TvUserKeys, TheConfigurationNamesTheLibraryVariant) {
    const struct {
        const char* type;
        int code;
        const char* why;  // part of the loader's explanation of a failure
    } cases[] = {
        {"", 0, ""},
        {"Incomplete", tv::kModuleMissingEntry, "missing entry point"},
        {"Absent", tv::kModuleNotFound, "TVUserAbsent.so"},
        {"Incomplete12345XYZ", tv::kModuleNotFound, "TVUserIncomplete12345.so"},  // 15 chars
        {"../Incomplete", tv::kModuleNotFound, "not a plain name"},
        {"a b", tv::kModuleNotFound, "not a plain name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        store_.setString("Advanced", "UserDllType", c.type, 0);
        // loadForConfiguration reads UserDllType from the main settings and loads the variant it
        // names.
        EXPECT_EQ(library_.loadForConfiguration(), c.code) << library_.lastError();
        EXPECT_EQ(library_.isLoaded(), c.code == 0);
        EXPECT_EQ(api().TV_GetDBPath != nullptr, c.code == 0);
        EXPECT_NE(library_.lastError().find(c.why), std::string::npos) << library_.lastError();
        // The next case writes its setting through the library, so the default library must be
        // loaded again first.
        ASSERT_EQ(library_.load(), 0);  // the settings above are written through the library
    }
}

TEST(TvUserLoader, ALibraryThatIsNotThereFailsWithItsCodeAndMessage) {
    TempDir modules;
    tv::TvUserLibrary library(modules.path(), modules.path());
    // An empty directory has no library, so loading fails with kModuleNotFound and nothing is
    // loaded.
    EXPECT_EQ(library.load(), tv::kModuleNotFound);
    EXPECT_FALSE(library.isLoaded());
    EXPECT_EQ(tv::tvUserLoadFailureText(tv::kModuleNotFound),
              "TVUSER.DLL could not be loaded, err: 126\r\n\r\nRemote configurations cannot be "
              "performed without this essential file functioning normally.  Please report this "
              "error number to Tervane technical support.");
}

TEST(TvUserLoader, AFileThatIsNoLibraryFailsAsBadFormat) {
    TempDir modules;
    // A text file with the library's name is reported as bad format, not as missing.
    writeFile(modules.path() / "TVUser.so", "not a shared object\n");
    tv::TvUserLibrary library(modules.path(), modules.path());
    EXPECT_EQ(library.load(), tv::kModuleBadFormat);
    EXPECT_FALSE(library.isLoaded());
    // After the failed load, the entry points stay null.
    EXPECT_EQ(library.api().TV_SetHomeDir, nullptr);
}

}  // namespace
