// The list database library, driven through the program's loader over the sample site's lists:
// settings with their defaults, members, the list directory, deletion and address removal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../session/scratch_dir.h"
#include "store/tvlist_loader.h"

namespace fs = std::filesystem;

namespace {

// The two sample lists copied in by SetUp.
constexpr const char* kStaff = "Staff@example.test";
constexpr const char* kAnnounce = "Announce@sales.example.test";

// A program home whose work directory holds the sample site's two lists.
class TvList : public testing::Test {
  protected:
    // Each test gets a new scratch home, so copy_file without overwrite does not meet an existing
    // file.
    void SetUp() override {
        fs::create_directory(work_);
        for (const char* list : {kStaff, kAnnounce}) {
            const std::string name = std::string(list) + ".grp";
            fs::copy_file(fs::path(TV_FIXTURES_DIR) / "site" / name, work_ / name);
        }
        ASSERT_EQ(library_.load(), 0) << library_.lastError();
    }

    const tv::TvListApi& api() const { return library_.api(); }

    // The return value must equal the length of the text in the buffer. For values shorter than
    // 512 bytes, the full length comes back and the buffer holds a NUL-terminated string.
    std::string stringKey(const char* list, const char* key) const {
        char buffer[512];
        const int length = api().TV_GetListStringKey(list, key, buffer, sizeof buffer);
        EXPECT_EQ(length, static_cast<int>(std::string(buffer).size())) << key;
        return buffer;
    }

    // Walks the members as the membership page does.
    std::vector<std::string> members(const char* list) const {
        // A return of 0 from TV_FindFirstListMember means there is no search. A nonzero handle
        // already has state at the first member, hence do/while. TV_FindNextListMember returns 0
        // at the end, and the handle is then closed. Each member is formatted as
        // "mode|address|realName".
        std::vector<std::string> lines;
        TVListFindState state{};
        const int search = api().TV_FindFirstListMember(list, &state, 0);
        if (search == 0) return lines;
        do {
            TVListMember m;
            EXPECT_EQ(api().TV_GetListMember(search, &state, &m), 1);
            lines.push_back(std::to_string(m.mode) + "|" + m.address + "|" + m.realName);
        } while (api().TV_FindNextListMember(search, &state));
        api().TV_FindCloseListMember(search);
        return lines;
    }

    // Walks the names as a caller does, to the empty name, which must lie inside the buffer.
    std::vector<std::string> names(std::size_t bufferSize) const {
        // The buffer is prefilled with 'x', so no byte reads as a NUL unless the library wrote it.
        // The walk steps one TVLIST_NAME_SIZE slot at a time until a slot begins with NUL. A name
        // runs to the first NUL in its slot, and the returned count must equal the names found.
        std::vector<char> buffer(bufferSize, 'x');
        const int delivered = api().TV_ListGetNames(buffer.data(), static_cast<int>(bufferSize));
        std::vector<std::string> result;
        for (std::size_t at = 0;; at += TVLIST_NAME_SIZE) {
            if (at >= bufferSize) {
                ADD_FAILURE() << "no end mark in " << bufferSize << " bytes";
                break;
            }
            if (buffer[at] == '\0') break;
            const auto slot = buffer.begin() + static_cast<std::ptrdiff_t>(at);
            result.emplace_back(slot, std::find(slot, slot + TVLIST_NAME_SIZE, '\0'));
        }
        EXPECT_EQ(delivered, static_cast<int>(result.size()));
        return result;
    }

    tv::test::ScratchDir home_;
    fs::path work_ = home_.path() / TVLIST_WORK_DIR_NAME;
    tv::TvListLibrary library_{home_.path(), TV_BIN_DIR};
};

// Values a list without property lines reads as; a missing list and the empty address (a new
// list) read the same way.
TEST_F(TvList, KeysAbsentFromTheFileReadAsANewListsValues) {
    // The file holds only a comment and Private, and then a member. A missing list and the empty
    // address must read every default below in the same way.
    home_.write(fs::path(TVLIST_WORK_DIR_NAME) / "Bare@example.test.grp",
                "# no properties\r\n; Private = Y\r\n\r\nmember@example.test Member\r\n");
    for (const char* list : {"Bare@example.test", "Missing@example.test", ""}) {
        SCOPED_TRACE(list);
        EXPECT_EQ(api().TV_ListInsertCaption(list), 1);
        EXPECT_EQ(api().TV_ListPrecedenceLevel(list), 80);
        EXPECT_EQ(api().TV_ListAllowSubscribe(list), 1);
        EXPECT_EQ(api().TV_ListSubscribeNote(list), 0);
        EXPECT_EQ(api().TV_ListUnsubscribeNote(list), 0);
        EXPECT_EQ(api().TV_ListMsgTooBigNote(list), 0);
        EXPECT_EQ(api().TV_GetListBoolKey(list, "AllowExpn"), 1);
        EXPECT_EQ(api().TV_GetListBoolKey(list, "ForceUniqueID"), 1);
        EXPECT_EQ(api().TV_GetListBoolKey(list, "SendStatusMessages"), 1);
        EXPECT_EQ(api().TV_GetListBoolKey(list, "CrackMessage"), 1);
        EXPECT_EQ(api().TV_GetListBoolKey(list, "AutoPrune"), 0);
        // An unknown key reads as 0 and as empty text.
        EXPECT_EQ(api().TV_GetListBoolKey(list, "NoSuchKey"), 0);
        EXPECT_EQ(api().TV_GetListLongKey(list, "MaxMessageSize"), 0);
        EXPECT_EQ(stringKey(list, "ReplyAddress"), "");
        EXPECT_EQ(stringKey(list, "NoSuchKey"), "");
        // Text defaults differ by reader: [trash] for notifications, DIGEST for the digest, Normal
        // for the mode, and empty for the archive catalog.
        char text[64];
        api().TV_ListNotificationAddress(list, text, sizeof text);
        EXPECT_STREQ(text, "[trash]");
        api().TV_ListDigestMBF(list, text, sizeof text);
        EXPECT_STREQ(text, "DIGEST");
        api().TV_ListDefaultMode(list, text, sizeof text);
        EXPECT_STREQ(text, "Normal");
        api().TV_ListArchiveCatalog(list, text, sizeof text);
        EXPECT_STREQ(text, "");
        // The outputs are preset to "x" and 7, so the test sees that an unmoderated list clears
        // them.
        char moderator[64] = "x", password[64] = "x";
        int passwordPost = 7;
        EXPECT_EQ(api().TV_ListModerated(list, moderator, 64, password, 64, &passwordPost), 0);
        EXPECT_STREQ(moderator, "");
        EXPECT_STREQ(password, "");
        EXPECT_EQ(passwordPost, 0);
    }
    // Private is the one property the bare file does set.
    EXPECT_EQ(api().TV_GetListBoolKey("Bare@example.test", "Private"), 1);
}

TEST_F(TvList, GenericGettersReadTheHeaderIgnoringCaseOfListAndKey) {
    struct Case {
        const char* list;
        const char* key;
        int boolValue;
        long longValue;
        const char* text;
    };
    const Case cases[] = {
        {kStaff, "Private", 1, 0, "Y"},
        {kStaff, "AllowExpn", 0, 0, "N"},
        {kStaff, "MaxMessageSize", 0, 2048, "2048"},
        {kStaff, "ReplyAddress", 0, 0, "staff@example.test (Staff List)"},
        {kStaff, "RoutingLimit", 0, 25, "25"},
        {kStaff, "ForceUniqueID", 0, 0, "N"},  // written ForceUniqueId
        {kStaff, "WelcomeFile", 0, 0, "C:\\TERVANE\\LISTS\\Staff.WEL"},
        {kStaff, "RemoteHost", 0, 0, ""},
        {kStaff, "MaxMembers", 0, 500, "500"},
        {"STAFF@Example.Test", "autoprune", 1, 0, "Y"},
        {kAnnounce, "HTMLDigests", 1, 0, "Y"},  // written HtmlDigests
        {kAnnounce, "AM", 0, 0, "N"},
        {kAnnounce, "PM", 1, 0, "Y"},
        {kAnnounce, "MaxMessageCount", 0, 40, "40"},
        {kAnnounce, "PublicFolderName", 0, 0, "Sales\\Announcements"},
        {kAnnounce, "RemoteHost", 0, 0, "relay.partner.test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + c.key);
        EXPECT_EQ(api().TV_GetListBoolKey(c.list, c.key), c.boolValue);
        EXPECT_EQ(api().TV_GetListLongKey(c.list, c.key), c.longValue);
        EXPECT_EQ(stringKey(c.list, c.key), c.text);
    }
}

TEST_F(TvList, NamedReaders) {
    using Flag = int (*tv::TvListApi::*)(const char*);
    // The Staff fixture sets these flags against their defaults: InsertCaption and AllowSubscribe
    // read 0 where a new list reads 1.
    const std::pair<Flag, int> staffFlags[] = {
        {&tv::TvListApi::TV_ListInsertCaption, 0}, {&tv::TvListApi::TV_ListAllowSubscribe, 0},
        {&tv::TvListApi::TV_ListSubscribeNote, 1}, {&tv::TvListApi::TV_ListUnsubscribeNote, 0},
        {&tv::TvListApi::TV_ListMsgTooBigNote, 1},
    };
    for (const auto& [reader, expected] : staffFlags) EXPECT_EQ((api().*reader)(kStaff), expected);
    EXPECT_EQ(api().TV_ListUnsubscribeNote(kAnnounce), 1);
    EXPECT_EQ(api().TV_ListPrecedenceLevel(kStaff), 50);

    char text[64];
    // Returns 37, the full length of the address with its name.
    EXPECT_EQ(api().TV_ListNotificationAddress(kAnnounce, text, sizeof text), 37);
    EXPECT_STREQ(text, "owner@sales.example.test (Owner Name)");
    api().TV_ListNotificationAddress(kStaff, text, sizeof text);
    EXPECT_STREQ(text, "[trash]");
    api().TV_ListArchiveCatalog(kAnnounce, text, sizeof text);
    EXPECT_STREQ(text, "C:\\TERVANE\\CATALOGS\\NEWS.CAT");
    api().TV_ListDigestMBF(kAnnounce, text, sizeof text);
    EXPECT_STREQ(text, "WEEKLY");
    api().TV_ListDefaultMode(kAnnounce, text, sizeof text);
    // The mode comes back as written, with lowercase and spaces kept.
    EXPECT_STREQ(text, "read only");
    api().TV_ListDefaultMode(kStaff, text, sizeof text);
    EXPECT_STREQ(text, "digest");

    char moderator[64], password[64];
    int passwordPost = 0;
    // The moderated reader returns 1 and fills the moderator, the password and the password-post
    // flag.
    EXPECT_EQ(api().TV_ListModerated(kAnnounce, moderator, sizeof moderator, password,
                                     sizeof password, &passwordPost),
              1);
    EXPECT_STREQ(moderator, "owner@sales.example.test");
    EXPECT_STREQ(password, "Tide-Pool 7");
    EXPECT_EQ(passwordPost, 1);
    // Null buffers, zero sizes and a null flag pointer are accepted, and the result is still 1.
    EXPECT_EQ(api().TV_ListModerated(kAnnounce, nullptr, 0, nullptr, 0, nullptr), 1);
}

// Both hours of a set clock box report it, whatever the AM and PM boxes hold (read on their
// own): Announce has 9 and 12 with PM only, Staff no box, and a list with 3 and 6 neither half.
TEST_F(TvList, DigestHourReportsBothHoursOfASetClockBox) {
    // "Yes" sets the six box as well as Y sets the three box, and both halves are N.
    home_.write(fs::path(TVLIST_WORK_DIR_NAME) / "Halfless@example.test.grp",
                "; Three = Y\r\n; Six = Yes\r\n; Nine = N\r\n; Am = N\r\n; Pm = N\r\n\r\n");
    // A set box at hour h reports both h and h+12, with 12 reporting 12 and 0. So boxes 9 and 12
    // give 0, 9, 12 and 21, and boxes 3 and 6 give 3, 6, 15 and 18. Hours -1 and 24 are out of
    // range and always read 0.
    const std::set<int> announce{0, 9, 12, 21}, halfless{3, 6, 15, 18};
    for (int hour = -1; hour <= 24; ++hour) {
        SCOPED_TRACE(hour);
        EXPECT_EQ(api().TV_ListDigestHour(kAnnounce, hour), announce.contains(hour) ? 1 : 0);
        EXPECT_EQ(api().TV_ListDigestHour("Halfless@example.test", hour),
                  halfless.contains(hour) ? 1 : 0);
        EXPECT_EQ(api().TV_ListDigestHour(kStaff, hour), 0);
    }
}

TEST_F(TvList, TextIsCutToTheBufferAndTheFullLengthReturned) {
    // With 6 bytes, "staff" and its NUL fit, and the return is the full length, 31.
    char small[6] = "?????";
    EXPECT_EQ(api().TV_GetListStringKey(kStaff, "ReplyAddress", small, sizeof small), 31);
    EXPECT_STREQ(small, "staff");
    char untouched = 'u';
    // A size of 0 writes nothing, yet still returns the value's length, 6.
    EXPECT_EQ(api().TV_ListDigestMBF(kAnnounce, &untouched, 0), 6);
    EXPECT_EQ(untouched, 'u');
}

TEST_F(TvList, MembersInFileOrderWithTheirModes) {
    // A member without a name reads an empty realName. Bytes outside ASCII come back exactly as in
    // the file.
    EXPECT_EQ(members(kStaff), (std::vector<std::string>{
                                   "1|alice@example.test|Alice Archer",
                                   "4|bob@example.test|Bob Baker",
                                   "3|carol@sales.example.test|Carol Cruz",
                                   "2|dave@partner.test|Dave Dunn",
                                   "1|erin@example.test|",
                                   "2|*@partner.test|",
                                   "1|zo\xEB@example.test|Zo\xEB Z\xFCrcher",
                               }));
}

// Only the lines after the first empty line are members; comments, property lines and blank
// lines among them are not, and LF endings read like CR LF.
TEST_F(TvList, MemberBlockStartsAfterTheFirstEmptyLine) {
    // "header-line" comes before the first empty line, so it is not a member. After it, the
    // comment, the "; Late" line, the whitespace-only line and the bare "!" are not members
    // either. The spaced member's surrounding spaces are trimmed while the double space inside its
    // name stays, and the last line without an LF still counts.
    home_.write(fs::path(TVLIST_WORK_DIR_NAME) / "mixed@example.test.grp",
                "; AllowExpn = N\nheader-line@example.test\n\n# comment\n; Late = Y\n"
                "  ^spaced@example.test   Spaced  Name  \n   \n!\nlast@example.test");
    EXPECT_EQ(
        members("mixed@example.test"),
        (std::vector<std::string>{"3|spaced@example.test|Spaced  Name", "1|last@example.test|"}));
    EXPECT_EQ(api().TV_GetListBoolKey("mixed@example.test", "AllowExpn"), 0);
    // A property line inside the member block is not a property.
    EXPECT_EQ(api().TV_GetListBoolKey("mixed@example.test", "Late"), 0);
}

TEST_F(TvList, MemberSearchEdges) {
    home_.write(fs::path(TVLIST_WORK_DIR_NAME) / "empty@example.test.grp", "; Private = N\r\n\r\n");
    TVListFindState state{};
    // A list with an empty member block, a missing list and a null state each start no search.
    EXPECT_EQ(api().TV_FindFirstListMember("empty@example.test", &state, 0), 0);
    EXPECT_EQ(api().TV_FindFirstListMember("missing@example.test", &state, 0), 0);
    EXPECT_EQ(api().TV_FindFirstListMember(kStaff, nullptr, 0), 0);

    // The search holds the members it started with, and two searches are independent.
    const int first = api().TV_FindFirstListMember(kAnnounce, &state, 0);
    ASSERT_NE(first, 0);
    // The file is removed while the first search is open. Its members stay readable, so the search
    // keeps its own copy.
    fs::remove(work_ / (std::string(kAnnounce) + ".grp"));
    TVListFindState other{};
    const int second = api().TV_FindFirstListMember(kStaff, &other, 0);
    ASSERT_NE(second, 0);
    EXPECT_NE(first, second);
    // Counting starts at 1 for the member TV_FindFirstListMember already positioned at; Announce
    // has four.
    int count = 1;
    while (api().TV_FindNextListMember(first, &state)) ++count;
    EXPECT_EQ(count, 4);
    EXPECT_EQ(api().TV_FindNextListMember(first, &state), 0);  // stays at the end

    TVListMember m;
    // Reading past the end returns 0 and leaves the address empty.
    EXPECT_EQ(api().TV_GetListMember(first, &state, &m), 0);  // past the end
    EXPECT_STREQ(m.address, "");
    EXPECT_EQ(api().TV_GetListMember(second, &other, &m), 1);
    EXPECT_STREQ(m.address, "alice@example.test");
    api().TV_FindCloseListMember(first);
    // The index goes back to 0, so a valid position cannot explain the failure: the closed handle
    // alone makes the read and the step fail.
    state.index = 0;
    EXPECT_EQ(api().TV_GetListMember(first, &state, &m), 0);  // closed
    EXPECT_EQ(api().TV_FindNextListMember(first, &state), 0);
    api().TV_FindCloseListMember(second);
}

TEST_F(TvList, ListNamesCountAndExistence) {
    // A .GRP extension in capitals still counts, and its name comes back without the extension.
    // The .ini file, the file named only ".grp" and the directory ending in .grp are not lists.
    // The empty "everyone" file is a list, so the count is 3.
    fs::rename(work_ / "Staff@example.test.grp", work_ / "Staff@example.test.GRP");
    home_.write(fs::path(TVLIST_WORK_DIR_NAME) / "Tervane.ini", "[Domain]\r\n");
    home_.write(fs::path(TVLIST_WORK_DIR_NAME) / ".grp", "");
    home_.write(fs::path(TVLIST_WORK_DIR_NAME) / "everyone@example.test.grp", "");
    fs::create_directory(work_ / "folder@example.test.grp");

    EXPECT_EQ(api().TV_ListGetCount(), 3);
    // Expected order puts everyone between Announce and Staff, so names are ordered ignoring case,
    // not by byte value.
    const std::vector<std::string> all{"Announce@sales.example.test", "everyone@example.test",
                                       "Staff@example.test"};
    // A name goes in only with room for the end mark after it.
    const struct {
        std::size_t bytes;
        std::size_t names;
    } sizes[] = {
        {4 * TVLIST_NAME_SIZE, 3},  {3 * TVLIST_NAME_SIZE + 1, 3}, {3 * TVLIST_NAME_SIZE, 2},
        {TVLIST_NAME_SIZE + 10, 1}, {TVLIST_NAME_SIZE, 0},         {1, 0},
    };
    // Three names need 3*TVLIST_NAME_SIZE bytes plus one byte for the end mark. So
    // 3*TVLIST_NAME_SIZE+1 holds all three, and one byte less holds only two. A buffer of
    // TVLIST_NAME_SIZE or of 1 byte holds only the end mark.
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.bytes);
        EXPECT_EQ(names(size.bytes),
                  std::vector<std::string>(all.begin(), all.begin() + size.names));
    }
    char untouched = 'u';
    // A zero size leaves the buffer untouched, and a null buffer returns 0.
    EXPECT_EQ(api().TV_ListGetNames(&untouched, 0), 0);
    EXPECT_EQ(untouched, 'u');
    EXPECT_EQ(api().TV_ListGetNames(nullptr, 4096), 0);

    // Existence ignores case. It rejects a directory, an incomplete address, the empty address and
    // null.
    EXPECT_EQ(api().TV_ListExists("staff@EXAMPLE.test"), 1);
    EXPECT_EQ(api().TV_ListExists(kAnnounce), 1);
    EXPECT_EQ(api().TV_ListExists("folder@example.test"), 0);
    EXPECT_EQ(api().TV_ListExists("Staff@example"), 0);
    EXPECT_EQ(api().TV_ListExists(""), 0);
    EXPECT_EQ(api().TV_ListExists(nullptr), 0);
}

// An address never reaches a file outside the work directory, whatever it holds.
TEST_F(TvList, AddressesThatLeaveTheWorkDirectoryNameNoList) {
    // One list file sits in the home, outside the work directory, and another in a subdirectory of
    // it.
    home_.write("outside@example.test.grp", "; Private = Y\r\n\r\nx@example.test X\r\n");
    fs::create_directory(work_ / "sub");
    home_.write(fs::path(TVLIST_WORK_DIR_NAME) / "sub" / "in@example.test.grp", "");
    // Parent references with either slash, a subdirectory, an absolute path and an embedded LF are
    // each refused by every call below.
    for (const char* list : {"../outside@example.test", "..\\outside@example.test",
                             "sub/in@example.test", "/etc/passwd", "a\nb@example.test"}) {
        SCOPED_TRACE(list);
        EXPECT_EQ(api().TV_ListExists(list), 0);
        EXPECT_EQ(api().TV_GetListBoolKey(list, "Private"), 0);
        TVListFindState state{};
        EXPECT_EQ(api().TV_FindFirstListMember(list, &state, 0), 0);
        EXPECT_EQ(api().TV_DeleteList(list), 0);
    }
    // Both files still exist after the delete attempts.
    EXPECT_TRUE(fs::exists(home_.path() / "outside@example.test.grp"));
    EXPECT_TRUE(fs::exists(work_ / "sub" / "in@example.test.grp"));
}

TEST_F(TvList, DeleteListRemovesOnlyThatFile) {
    // Deletion matches the address ignoring case and returns 1. Deleting the same list again
    // returns 0.
    EXPECT_EQ(api().TV_DeleteList("STAFF@example.test"), 1);
    EXPECT_FALSE(fs::exists(work_ / "Staff@example.test.grp"));
    EXPECT_TRUE(fs::exists(work_ / "Announce@sales.example.test.grp"));
    EXPECT_EQ(api().TV_DeleteList(kStaff), 0);
    EXPECT_EQ(api().TV_ListExists(kStaff), 0);
    EXPECT_EQ(api().TV_ListGetCount(), 1);
}

// Carol is a read-only member of Staff and a normal member of Announce (in capitals there):
// both lists lose exactly her line; every other byte, CR LF included, stays.
TEST_F(TvList, RemoveFromAllDropsOnlyThatMembersLines) {
    const fs::path staff = work_ / "Staff@example.test.grp";
    const fs::path announce = work_ / "Announce@sales.example.test.grp";
    // This file mentions the address only as a property value, in a comment, and as part of a
    // longer member address. None of these is a member line of that exact address, so the file
    // must not change.
    home_.write(fs::path(TVLIST_WORK_DIR_NAME) / "Other@example.test.grp",
                "; ReplyAddress = carol@sales.example.test\n\n# carol@sales.example.test\n"
                "carol@sales.example.test.old Not Carol\n");
    const fs::path other = work_ / "Other@example.test.grp";
    std::string expectedStaff = home_.read(staff);
    std::string expectedAnnounce = home_.read(announce);
    const std::string otherBefore = home_.read(other);
    // The expected files are the originals with exactly that one line, and its CR LF, erased.
    for (auto [text, line] :
         {std::pair{&expectedStaff, "^carol@sales.example.test Carol Cruz\r\n"},
          std::pair{&expectedAnnounce, "CAROL@SALES.EXAMPLE.TEST Carol Cruz\r\n"}}) {
        const std::size_t at = text->find(line);
        ASSERT_NE(at, std::string::npos);
        text->erase(at, std::string(line).size());
    }
    // An inode taken before and after shows whether the file was replaced, not merely rewritten
    // with the same bytes.
    struct stat otherStat {};
    ::stat(other.c_str(), &otherStat);

    // The address is matched ignoring case, and the result counts the lists changed: Staff and
    // Announce.
    EXPECT_EQ(api().TV_ListRemoveFromAll("Carol@Sales.Example.Test"), 2);

    EXPECT_EQ(home_.read(staff), expectedStaff);
    EXPECT_EQ(home_.read(announce), expectedAnnounce);
    EXPECT_EQ(home_.read(other), otherBefore);
    struct stat otherAfter {};
    ::stat(other.c_str(), &otherAfter);
    EXPECT_EQ(otherAfter.st_ino, otherStat.st_ino);  // not rewritten
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(work_)) ++entries;
    // Staff, Announce and Other are all that remain.
    EXPECT_EQ(entries, 3u);  // no temporary file left behind

    // With the address gone, a second pass changes nothing and returns 0; the empty address and
    // null do the same.
    EXPECT_EQ(api().TV_ListRemoveFromAll("Carol@Sales.Example.Test"), 0);
    EXPECT_EQ(api().TV_ListRemoveFromAll(""), 0);
    EXPECT_EQ(api().TV_ListRemoveFromAll(nullptr), 0);
    EXPECT_EQ(home_.read(staff), expectedStaff);
}

// The last member line without a line end, and a list with LF endings.
TEST_F(TvList, RemoveFromAllKeepsTheLineEndsOfTheRest) {
    home_.write(fs::path(TVLIST_WORK_DIR_NAME) / "lf@example.test.grp",
                "; Private = N\n\n$gone@example.test\nkept@example.test Kept\ngone@example.test");
    EXPECT_EQ(api().TV_ListRemoveFromAll("gone@example.test"), 1);
    EXPECT_EQ(home_.read(work_ / "lf@example.test.grp"),
              "; Private = N\n\nkept@example.test Kept\n");
}

// Many addresses in one pass: each list holding any of them is rewritten once, and left as the
// one-address form leaves it after each address in turn.
TEST_F(TvList, RemoveManyFromAllMatchesTheOneAddressForm) {
    // A third list holding three members, two of which are removed below.
    home_.write(fs::path(TVLIST_WORK_DIR_NAME) / "two@example.test.grp",
                "; Private = N\r\n\r\na@example.test A\r\nb@example.test B\r\n"
                "c@example.test C\r\n");
    // Maps each file name in the work directory to its content, for comparing whole directory
    // states.
    const auto lists = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(work_))
            files[entry.path().filename().string()] = home_.read(entry.path());
        return files;
    };
    const auto before = lists();
    const std::vector<std::string> gone = {"A@example.test", "carol@sales.example.test",
                                           "c@EXAMPLE.test", "nobody@example.test", ""};
    // The one-address form is applied to each address in turn; the empty and unknown addresses
    // change nothing.
    for (const std::string& address : gone) api().TV_ListRemoveFromAll(address.c_str());
    const auto oneByOne = lists();
    // Puts every file back as it was before the many-address pass.
    for (const auto& [name, text] : before)
        home_.write(fs::path(TVLIST_WORK_DIR_NAME) / name, text);

    std::vector<const char*> names;
    for (const std::string& address : gone) names.push_back(address.c_str());
    // Returns 3, one for each list changed: Staff, Announce and "two". The "two" list counts once
    // although it loses two members.
    EXPECT_EQ(api().TV_ListRemoveManyFromAll(names.data(), static_cast<int>(names.size())), 3);
    EXPECT_EQ(lists(), oneByOne);
    EXPECT_EQ(home_.read(work_ / "two@example.test.grp"),
              "; Private = N\r\n\r\nb@example.test B\r\n");
    // A second pass finds nothing to remove, and a null array returns 0.
    EXPECT_EQ(api().TV_ListRemoveManyFromAll(names.data(), static_cast<int>(names.size())), 0);
    EXPECT_EQ(api().TV_ListRemoveManyFromAll(nullptr, 3), 0);
}

}  // namespace
