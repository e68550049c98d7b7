// A list file's member block rewritten for a member list: lines kept in place and byte for byte
// where their member is unchanged, whatever the order the members come in.
#include "store/list_members.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

// A header, a comment among the member lines, ann with two blanks before the name, and two lines
// for bob's address that differ in letter case and name.
constexpr const char* kFile =
    "; Private = Y\r\n\r\nann@example.test  Ann\r\n# kept\r\n!bob@example.test Bob\r\n"
    "carl@example.test Carl\r\nBOB@example.test Bob again\r\n";

TEST(WithMembers, LinesFollowTheirMembersInAnyOrder) {
    const ListMember ann{"ann@example.test", "Ann"};
    // Digest matches the ! prefix on bob's line, and the other members have no prefix, so the
    // unchanged case reproduces the file byte for byte.
    const ListMember bob{"bob@example.test", "Bob", MemberMode::Digest};
    const ListMember carl{"carl@example.test", "Carl"};
    const ListMember bobAgain{"BOB@example.test", "Bob again"};
    const ListMember dora{"dora@example.test", "Dora"};
    struct Case {
        const char* name;
        std::vector<ListMember> members;
        std::string after;
    };
    const std::string header = "; Private = Y\r\n\r\n";
    const Case cases[] = {
        {"unchanged", {ann, bob, carl, bobAgain}, kFile},
        {"one added",
         {ann, bob, carl, bobAgain, dora},
         std::string(kFile) + "dora@example.test Dora\r\n"},
        {"the first removed",
         {bob, carl, bobAgain},
         header + "# kept\r\n!bob@example.test Bob\r\ncarl@example.test Carl\r\n"
                  "BOB@example.test Bob again\r\n"},
        {"reordered and one changed",
         {carl, bobAgain, ann, ListMember{"Bob@example.test", "Bob", MemberMode::ReadOnly}},
         header + "ann@example.test  Ann\r\n# kept\r\nBOB@example.test Bob again\r\n"
                  "carl@example.test Carl\r\n^Bob@example.test Bob\r\n"},
        {"one of an address left",
         {ann, carl, bobAgain},
         header + "ann@example.test  Ann\r\n# kept\r\nBOB@example.test Bob again\r\n"
                  "carl@example.test Carl\r\n"},
        {"none", {}, header + "# kept\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withMembers(kFile, c.members), c.after);
    }
}

}  // namespace
}  // namespace tv
