// A mailing list's properties as a value source over the sample site's two lists, read through
// the list library: each declared property reads back what was written, and the rewritten file
// differs from the old one only in that property's lines; members and lines the editor does not
// own stay byte for byte; refused values and lists write nothing.
#include "store/list_source.h"

#include "../session/scratch_dir.h"
#include "common/strings.h"
#include "store/list_properties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace tv::test {

namespace {

// The two sample lists whose .grp files SetUp copies from the fixture site.
constexpr const char* kStaff = "Staff@example.test";
constexpr const char* kAnnounce = "Announce@sales.example.test";

// std::getline splits on LF only, so a CR before it stays part of the line and comparisons see CR
// LF endings. A final line without LF still counts, and a trailing LF adds no empty element.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Whether a line of the file is the property line of one of these keys.
bool isLineOf(const std::string& line, const std::vector<std::string_view>& keys) {
    // Matches "; Key = " at the start of the line, ignoring case. A line spaced differently from
    // this is not counted as that key's line.
    for (std::string_view key : keys)
        if (startsWithNoCase(line, "; " + std::string(key) + " = ")) return true;
    return false;
}

// A ReplaceTo property is stored as one line per choice in kReplaceToKeys, so any of those lines
// may change. Every other kind owns the single line of its key.
std::vector<std::string_view> keysOf(const ListPropertyDef& def) {
    if (def.kind == ListPropertyKind::ReplaceTo)
        return {std::begin(kReplaceToKeys), std::end(kReplaceToKeys)};
    return {def.key};
}

// A valid value that differs from what the property reads now.
std::string otherValue(const ListPropertyDef& def, const std::string& now) {
    // Chooses a value the property will accept. Flags toggle Y and N, numbers alternate 7 and 8,
    // and ReplaceTo takes the first choice unless it already holds it. Text gets maxLen copies of
    // 'q' (255 'q' for a 255 limit), which tests the longest accepted value, or empty if it
    // already holds that.
    switch (def.kind) {
        case ListPropertyKind::Flag:
            return now == "Y" ? "N" : "Y";
        case ListPropertyKind::Number:
            return now == "7" ? "8" : "7";
        case ListPropertyKind::ReplaceTo:
            return std::string(kReplaceToKeys[now == kReplaceToKeys[0] ? 1 : 0]);
        default: {
            const std::string typed(def.maxLen, 'q');
            return now == typed ? std::string() : typed;
        }
    }
}

class ListSourceTest : public testing::Test {
  protected:
    // The fixture files are copied into the work directory before the library is loaded.
    void SetUp() override {
        fs::create_directory(work_);
        for (const char* list : {kStaff, kAnnounce}) reset(list);
        ASSERT_EQ(library_.load(), 0) << library_.lastError();
    }

    fs::path fileOf(const std::string& list) const { return work_ / (list + ".grp"); }
    static fs::path fixtureOf(const std::string& list) {
        return fs::path(TV_FIXTURES_DIR) / "site" / (list + ".grp");
    }
    // Overwrites the working copy so each case starts from the untouched fixture.
    void reset(const std::string& list) const {
        fs::copy_file(fixtureOf(list), fileOf(list), fs::copy_options::overwrite_existing);
    }
    // A new ListSource each call reads the file as it is on disk. Calling it after commit shows
    // what was actually saved.
    ListSource source(const std::string& list) const {
        return ListSource(library_.api(), work_, list);
    }

    // Members are initialised in declaration order: home_ must come first, because work_ and
    // library_ are built from its path.
    ScratchDir home_;
    fs::path work_ = home_.path() / TVLIST_WORK_DIR_NAME;
    TvListLibrary library_{home_.path(), TV_BIN_DIR};
};

TEST_F(ListSourceTest, EachPropertyReadsBackItsNewValueAndOnlyItsLinesChange) {
    for (const char* list : {kStaff, kAnnounce}) {
        const std::vector<std::string> before = linesOf(ScratchDir::read(fixtureOf(list)));
        for (const ListPropertyDef& def : listPropertyTable()) {
            // Written N while nobody moderates: see the moderation case below.
            if (def.id == ListProperty::Moderated) continue;
            SCOPED_TRACE(std::string(list) + " " + std::string(def.key));
            // Each property starts from the fixture, so every line difference found below comes
            // from this one write.
            reset(list);
            ListSource changed = source(list);
            // The write is checked three ways: the same source reads it back, commit returns an
            // empty string for success, and a new source reads it from the file.
            const std::string value = otherValue(def, changed.read(def.id));
            changed.write(def.id, value);
            EXPECT_EQ(changed.read(def.id), value);
            EXPECT_EQ(changed.commit(), "");
            EXPECT_EQ(source(list).read(def.id), value);

            const std::vector<std::string> after = linesOf(ScratchDir::read(fileOf(list)));
            // Changing an existing property rewrites its lines in place, adding or removing none,
            // so old and new lines can be compared index by index.
            ASSERT_EQ(after.size(), before.size());
            int differing = 0;
            for (std::size_t i = 0; i < before.size(); ++i) {
                if (after[i] == before[i]) continue;
                ++differing;
                // Each changed line must be a line of this property's keys both before and after.
                // A change that spilled onto a neighbouring property or member line fails here.
                EXPECT_TRUE(isLineOf(after[i], keysOf(def)) && isLineOf(before[i], keysOf(def)))
                    << before[i] << " became " << after[i];
            }
            EXPECT_GT(differing, 0);
        }
    }
}

TEST_F(ListSourceTest, WritingBackWhatWasReadWritesNothing) {
    for (const char* list : {kStaff, kAnnounce}) {
        // The file's time is set to the clock's epoch, so any rewrite by commit shows up as a
        // changed time.
        fs::last_write_time(fileOf(list), fs::file_time_type{});
        ListSource unchanged = source(list);
        for (const ListPropertyDef& def : listPropertyTable())
            unchanged.write(def.id, unchanged.read(def.id));
        // Private holds Y in the Staff fixture and N in Announce. Putting it back after "Yes"
        // leaves no difference from the file, so nothing is written.
        unchanged.write(ListProperty::Private, "Yes");  // changed, then changed back
        unchanged.write(ListProperty::Private, std::string_view(list) == kStaff ? "Y" : "N");
        EXPECT_EQ(unchanged.commit(), "");
        EXPECT_EQ(ScratchDir::read(fileOf(list)), ScratchDir::read(fixtureOf(list)));
        EXPECT_EQ(fs::last_write_time(fileOf(list)), fs::file_time_type{}) << "rewritten";
    }
}

// The values the list editor writes in place of what its pages hold.
TEST_F(ListSourceTest, WrittenAsTheListEditorWritesThem) {
    // One write: the list, the property, the value passed to write, the property line expected in
    // the file, and what a new source then reads.
    struct Case {
        const char* list;
        ListProperty property;
        std::string value;
        std::string line;  // the property line written
        std::string reads;
    };
    // Rules shown by these cases. An empty NotificationsTo is stored as [trash] but reads empty,
    // while an empty DigestMbf is stored and read as DIGEST. Moderated with no moderator, or a
    // cleared Moderator, stores N. "yes" becomes Y, and spaces around a number are trimmed. A
    // ReplaceTo choice is matched ignoring case and stored as its own key set to Y.
    const Case cases[] = {
        {kAnnounce, ListProperty::NotificationsTo, "", "; Notifications-To = [trash]", ""},
        {kStaff, ListProperty::NotificationsTo, "x@example.test",
         "; Notifications-To = x@example.test", "x@example.test"},
        {kStaff, ListProperty::DigestMbf, "", "; DigestMbf = DIGEST", "DIGEST"},
        {kStaff, ListProperty::Moderated, "Yes", "; Moderated = N", "N"},  // no moderator
        {kAnnounce, ListProperty::Moderator, "", "; Moderated = N", ""},
        {kStaff, ListProperty::Private, "yes", "; Private = Y", "Y"},
        {kStaff, ListProperty::PrecedenceLevel, " 10 ", "; PrecedenceLevel = 10", "10"},
        {kStaff, ListProperty::ReplaceTo, "usemembernames", "; UseMemberNames = Y",
         "UseMemberNames"},
        {kStaff, ListProperty::ReplaceTo, "UseStandardName", "; UseStandardName = Y",
         "UseStandardName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        reset(c.list);
        ListSource list = source(c.list);
        list.write(c.property, c.value);
        EXPECT_EQ(list.commit(), "");
        const std::string text = ScratchDir::read(fileOf(c.list));
        // The line is searched with CR LF on both sides, so it must be a whole line with CR LF
        // endings.
        EXPECT_NE(text.find("\r\n" + c.line + "\r\n"), std::string::npos) << text;
        EXPECT_EQ(source(c.list).read(c.property), c.reads);
    }
    // Exactly one of the three TO: choices is Y.
    const std::string text = ScratchDir::read(fileOf(kStaff));
    EXPECT_NE(text.find("; UseMemberNames = N\r\n; UseListName = N\r\n; UseStandardName = Y\r\n"),
              std::string::npos);
}

TEST_F(ListSourceTest, LinesTheEditorDoesNotOwnSurvive) {
    const std::string list = "Odd@example.test";
    // Mixes LF and CR LF endings and includes a comment header and a key with odd spacing and
    // case. It also has an unknown key with a trailing space, a lowercase duplicate of Private, a
    // comment among the properties, and members after the first empty line.
    home_.write(fs::path(TVLIST_WORK_DIR_NAME) / (list + ".grp"),
                "# my own header\n"
                ";  forceuniqueID=N\n"
                "; Custom = kept as it is \n"
                "#  a note among the properties\r\n"
                "; Private = Y\n"
                "; private = N\n"
                "\n"
                "; not a property here\n"
                "!ann@example.test  Ann\n"
                "bob@example.test");
    ListSource odd = source(list);
    // "forceuniqueID" with two spaces after the semicolon is still read as ForceUniqueId.
    EXPECT_EQ(odd.read(ListProperty::ForceUniqueId), "N");
    EXPECT_EQ(odd.read(ListProperty::Private), "Y");  // the first line of a key counts
    // AllowExpn has no line in the file, so this write has to add lines.
    odd.write(ListProperty::AllowExpn, "No");
    EXPECT_EQ(odd.commit(), "");

    const std::string text = ScratchDir::read(fileOf(list));
    // After commit, the known properties follow the header comment with CR LF endings: Private,
    // then HideFromAddressBook, then the new AllowExpn line.
    const std::string properties =
        "; Private = Y\r\n; HideFromAddressBook = N\r\n; AllowExpn = N\r\n";
    EXPECT_NE(text.find("# my own header\n" + properties), std::string::npos) << text;
    // The oddly written key comes back under its own name and standard spacing.
    EXPECT_NE(text.find("; ForceUniqueId = N\r\n"), std::string::npos) << text;
    // DefaultMode is the last known property written. After it, the unknown key, the comment and
    // everything from the empty line on stay byte for byte, LF endings and trailing space
    // included.
    const std::string tail =
        "; DefaultMode = Normal\r\n"
        "; Custom = kept as it is \n"
        "#  a note among the properties\r\n"
        "\n"
        "; not a property here\n"
        "!ann@example.test  Ann\n"
        "bob@example.test";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // The lowercase duplicate of Private is not written again.
    EXPECT_EQ(text.find("; private = N"), std::string::npos);
}

TEST_F(ListSourceTest, ANewListIsWrittenWholeByItsFirstChange) {
    const std::string list = "Fresh@example.test";
    ListSource fresh = source(list);
    for (const ListPropertyDef& def : listPropertyTable()) {
        // Every table default equals what the library reads for a list that has no file.
        EXPECT_EQ(fresh.read(def.id), def.def) << def.key << ": the library reads another default";
        fresh.write(def.id, def.def);
    }
    EXPECT_EQ(fresh.commit(), "");
    // Writing only defaults is no change, so commit creates no file.
    EXPECT_FALSE(fs::exists(fileOf(list))) << "nothing changed, nothing written";

    // A single change writes the whole new file, every property included.
    fresh.write(ListProperty::Private, "Yes");
    EXPECT_EQ(fresh.commit(), "");
    const std::string text = ScratchDir::read(fileOf(list));
    const std::string fixture = ScratchDir::read(fixtureOf(kStaff));
    // The header is the Staff fixture up to and including the CR LF before its first "; " line. A
    // new file must begin with the same header.
    const std::string header = fixture.substr(0, fixture.find("\r\n; ") + 2);
    EXPECT_EQ(text.substr(0, header.size()), header);
    // The first properties, in table order with their defaults. PrecedenceLevel is 80, and an
    // empty ReplyAddress leaves nothing after "= ".
    const std::string opening =
        "; Private = Y\r\n; HideFromAddressBook = N\r\n; AllowExpn = Y\r\n"
        "; ListNameInSubject = Y\r\n; ThreadNumbersInSubject = N\r\n; UseMemberNames = Y\r\n"
        "; UseListName = N\r\n; UseStandardName = N\r\n; InsertCaption = Y\r\n"
        "; MaxMessageSize = 0\r\n; PrecedenceLevel = 80\r\n; ReplyAddress = \r\n; Subscribe = "
        "Y\r\n";
    EXPECT_EQ(text.substr(header.size(), opening.size()), opening);
    // DefaultMode closes the properties, and the final empty line starts an empty member block.
    const std::string closing = "; AutoPrune = N\r\n; DefaultMode = Normal\r\n\r\n";
    EXPECT_EQ(text.substr(text.size() - closing.size()), closing);
    EXPECT_EQ(source(list).read(ListProperty::Private), "Y");
}

TEST_F(ListSourceTest, RefusalsWriteNothing) {
    struct Case {
        ListProperty property;
        std::string value;
        std::string message;
    };
    // Each refused value: 256 characters over a 255 limit, and a CR LF that would inject a Private
    // line. Also a NUL kept by building the string with length 3, "-" and "12a" which are not
    // whole numbers, "100" with three digits against a limit of 2, and a choice that does not
    // exist.
    const Case cases[] = {
        {ListProperty::ReplyAddress, std::string(256, 'r'),
         "ReplyAddress takes at most 255 characters: the new value was not stored."},
        {ListProperty::RemoteHost, "relay.test\r\n; Private = N",
         "RemoteHost cannot hold a line break or a NUL character: the new value was not "
         "stored."},
        {ListProperty::SendNotesTo, std::string("a\0b", 3),
         "SendNotesTo cannot hold a line break or a NUL character: the new value was not "
         "stored."},
        {ListProperty::MaxMembers, "-",
         "MaxMembers takes a whole number of at most 10 digits: the new value was not stored."},
        {ListProperty::MaxMembers, "12a",
         "MaxMembers takes a whole number of at most 10 digits: the new value was not stored."},
        {ListProperty::PrecedenceLevel, "100",
         "PrecedenceLevel takes a whole number of at most 2 digits: the new value was not "
         "stored."},
        {ListProperty::ReplaceTo, "UseNobody",
         "ReplaceTo is none of its choices: the new value was not stored."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ListSource staff = source(kStaff);
        const std::string before = staff.read(c.property);
        staff.write(c.property, c.value);
        // A refused value never replaces what the source holds.
        EXPECT_EQ(staff.read(c.property), before);
        // The refusal is reported by the next commit, and only once: the second commit returns
        // empty.
        EXPECT_EQ(staff.commit(), c.message);
        EXPECT_EQ(staff.commit(), "");
        EXPECT_EQ(ScratchDir::read(fileOf(kStaff)), ScratchDir::read(fixtureOf(kStaff)));
    }
}

TEST_F(ListSourceTest, UnknownListsAreRefused) {
    // Captures each file's name together with its content, sorted, so any file added, removed or
    // changed in the work directory shows up.
    const auto snapshot = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(work_))
            names.push_back(entry.path().filename().string() + ScratchDir::read(entry.path()));
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = snapshot();
    // The addresses refused: empty, a relative path, a subdirectory, and one holding a CR.
    for (const std::string address : {"", "../Staff@example.test", "a/b@example.test", "x\r@y"}) {
        SCOPED_TRACE(address);
        ListSource bad = source(address);
        bad.write(ListProperty::Private, "Yes");
        EXPECT_EQ(bad.commit(),
                  "\"" + address + "\" cannot name a mailing list: its settings were not saved.");
    }
    // A list deleted while its editor was open is not brought back without its members.
    ListSource staff = source(kStaff);
    // The file is removed after the source was created, so commit finds the list gone.
    fs::remove(fileOf(kStaff));
    staff.write(ListProperty::Private, "Yes");
    EXPECT_EQ(staff.commit(),
              "The mailing list Staff@example.test no longer exists: its settings were not saved.");
    EXPECT_FALSE(fs::exists(fileOf(kStaff)));
    // Restoring the fixture must leave the directory exactly as before, so no refused commit
    // created or changed a file.
    reset(kStaff);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ListSourceTest, TheFileKeepsTheNameItHas) {
    // The address differs from the file name only in case.
    ListSource staff = source("STAFF@EXAMPLE.TEST");
    staff.write(ListProperty::MaxMembers, "10");
    EXPECT_EQ(staff.commit(), "");
    EXPECT_EQ(source(kStaff).read(ListProperty::MaxMembers), "10");
    // The change went into the existing Staff file; no second file with the capitalised name was
    // created.
    EXPECT_EQ(std::distance(fs::directory_iterator(work_), fs::directory_iterator()), 2);
}

}  // namespace

}  // namespace tv::test
