// The list file round trip, as a table over every list of the sample site, of a generated site
// and of hand-made files with unusual member blocks: the file rewritten from what the list
// library reads (every property and every member) reads back to the same properties and members,
// and a list in the editor's own form comes back byte for byte.
#include "common/atomic_file.h"
#include "common/strings.h"
#include "list_site.h"
#include "platform/file_names.h"
#include "store/list_members.h"
#include "store/list_properties.h"
#include "store/list_source.h"
#include "support/sim_site.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tv {
namespace {

namespace fs = std::filesystem;

struct Case {
    std::string list;
    std::string content;
    bool editorForm;  // the header, every property line in order, CR LF line ends
};

struct Reading {
    std::map<std::string, std::string> properties;
    std::vector<ListMember> members;
    bool operator==(const Reading&) const = default;
};

std::string fileText(const fs::path& file) {
    std::string content;
    EXPECT_TRUE(readWholeFile(file, content)) << file;
    return content;
}

std::string headerOf(const std::string& content) {
    return content.substr(0, content.find("\r\n\r\n") + 2);
}

class ListRoundTrip : public test::ListSite {
  protected:
    Reading read(const std::string& list) {
        ListSource source(lists(), work_, list);
        Reading r;
        for (const ListPropertyDef& def : listPropertyTable())
            r.properties[std::string(def.key)] = source.read(def.id);
        r.members = readListMembers(lists(), list);
        return r;
    }

    // Rewrites the list from what the library reads, as the editor does when members changed.
    void rewrite(const std::string& list) {
        ListSource source(lists(), work_, list);
        source.setMembers(readListMembers(lists(), list));
        EXPECT_EQ(source.commit(), "");
    }

    void check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.list);
            const fs::path file = fileOf(c.list);
            ASSERT_TRUE(replaceFileAtomically(file, c.content).empty());
            const Reading before = read(c.list);
            rewrite(c.list);
            EXPECT_EQ(read(c.list), before);
            if (c.editorForm) {
                EXPECT_EQ(fileText(file), c.content);
            }
        }
    }
};

TEST_F(ListRoundTrip, EveryListOfTheSampleAndOfAGeneratedSiteComesBack) {
    std::vector<Case> cases;
    for (const std::string& name : baseNamesMatching(work_, "*.grp"))
        cases.push_back({name, fileText(findNoCase(work_, name + ".grp")), true});
    test::SimSite generated(60, 24);
    ASSERT_TRUE(generated.made());
    for (const std::string& name : baseNamesMatching(generated.site(), "*.grp"))
        cases.push_back({name, fileText(findNoCase(generated.site(), name + ".grp")),
                         !startsWithNoCase(name, "Everyone@")});
    ASSERT_GT(cases.size(), 24u);
    check(cases);
}

TEST_F(ListRoundTrip, UnusualMemberBlocksComeBack) {
    const std::string header = headerOf(fileText(fileOf("Staff@example.test")));
    const std::vector<Case> cases = {
        {"Marks@example.test",
         header + "\r\n!digest@example.test Di Gest\r\n^reader@example.test Ree Der\r\n"
                  "$poster@example.test \r\nplain@example.test Plain Person\r\n",
         true},
        {"Comments@example.test",
         header + "\r\n# kept by hand\r\nann@example.test Ann\r\n\r\n; Note = not a member\r\n"
                  "bob@example.test Bob\r\n",
         true},
        {"Loose@example.test",
         header + "\r\n  ann@example.test   Ann  Lee  \r\nbob@example.test\r\n", true},
        {"Twice@example.test",
         header + "\r\nann@example.test Ann\r\nANN@example.test Ann again\r\n", true},
        {"Empty@example.test", header + "\r\n", true},
        {"Bare@example.test", "; Private = Y\nann@example.test Ann\n", false},
        {"Unended@example.test", header + "\r\nann@example.test Ann", false},
    };
    check(cases);
}

// Members and properties changed and written: they read back through the library as written,
// untouched member lines keep their bytes and place, and a renamed list leaves no old file.
TEST_F(ListRoundTrip, AWrittenListReadsBackAsWritten) {
    const std::string list = "Announce@sales.example.test";
    const std::string before = fileText(fileOf(list));
    std::vector<ListMember> members = readListMembers(lists(), list);
    ASSERT_GE(members.size(), 2u);
    members.erase(members.begin());
    members.front().mode = MemberMode::ReadOnly;
    members.push_back({"*@partner.example", "", MemberMode::PostOnly});
    members.push_back({"new@example.test", "New Member", MemberMode::Digest});

    ListSource source(lists(), work_, list);
    source.write(ListProperty::MaxMembers, "250");
    source.write(ListProperty::NotificationsTo, "");
    source.setMembers(members);
    source.moveTo("Renamed@sales.example.test");
    ASSERT_EQ(source.commit(), "");

    EXPECT_FALSE(fs::exists(fileOf(list)));
    const std::string renamed = "Renamed@sales.example.test";
    EXPECT_EQ(readListMembers(lists(), renamed), members);
    EXPECT_EQ(lists().TV_GetListLongKey(renamed.c_str(), "MaxMembers"), 250);
    char returned[64];
    lists().TV_ListNotificationAddress(renamed.c_str(), returned, sizeof returned);
    EXPECT_STREQ(returned, "[trash]");
    const std::string after = fileText(fileOf(renamed));
    EXPECT_NE(after.find("\r\n$*@partner.example \r\n!new@example.test New Member\r\n"),
              std::string::npos);
    std::string header = headerOf(before);
    header.replace(header.find("; MaxMembers = 0"), 16, "; MaxMembers = 250");
    const std::string returnedTo = "; Notifications-To = owner@sales.example.test (Owner Name)";
    header.replace(header.find(returnedTo), returnedTo.size(), "; Notifications-To = [trash]");
    EXPECT_EQ(headerOf(after), header);
}

TEST_F(ListRoundTrip, ANewAddressThatAnotherListHasIsRefused) {
    const std::string staff = fileText(fileOf("Staff@example.test"));
    ListSource source(lists(), work_, "Announce@sales.example.test");
    source.moveTo("STAFF@example.test");
    EXPECT_NE(source.commit(), "");
    EXPECT_EQ(fileText(fileOf("Staff@example.test")), staff);
    EXPECT_TRUE(fs::exists(fileOf("Announce@sales.example.test")));
}

}  // namespace
}  // namespace tv
