// Member lines of a list file that follow an account to its new address.
#include "store/list_member_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

// Property lines and comments that mention the address stand before the member block.
const std::string kHead =
    "# Mailing List Definition Table\r\n; Moderator = bob@x.test\r\n; ReplyAddress = \r\n\r\n";

TEST(ListMemberLines, OnlyTheAddressOfTheAccountsMemberLinesChanges) {
    const struct {
        const char* members;
        const char* moved;  // nullptr: unchanged
    } cases[] = {
        {"bob@x.test Bob Stone\r\n", "robert@x.test Bob Stone\r\n"},
        {"!BOB@X.TEST Bob\r\n^ann@x.test Ann\r\n", "!robert@x.test Bob\r\n^ann@x.test Ann\r\n"},
        {"  $bob@x.test   Bob\n", "  $robert@x.test   Bob\n"},
        {"bob@x.test \r\nbob@x.test", "robert@x.test \r\nrobert@x.test"},
        {"bob@x.testing Bob\r\n#bob@x.test\r\n", nullptr},
        {"ann@x.test bob@x.test\r\n", nullptr},
        {"", nullptr},
        // Already a member under the new address: the old line goes, the other stays.
        {"bob@x.test Bob\r\n!Robert@x.test Rob\r\n", "!Robert@x.test Rob\r\n"},
    };
    for (const auto& c : cases) {
        std::string content = kHead + c.members;
        const bool changed = moveMemberLines(content, "bob@x.test", "robert@x.test");
        EXPECT_EQ(changed, c.moved != nullptr) << c.members;
        EXPECT_EQ(content, kHead + (c.moved ? c.moved : c.members)) << c.members;
    }
}

TEST(ListMemberLines, ACaseOnlyChangeKeepsTheMember) {
    std::string content = kHead + "!bob@x.test Bob\r\n";
    EXPECT_TRUE(moveMemberLines(content, "bob@x.test", "Bob@X.test"));
    EXPECT_EQ(content, kHead + "!Bob@X.test Bob\r\n");
}

TEST(ListMemberLines, AFileWithoutMemberBlockHasNoMembers) {
    std::string content = "; Moderator = bob@x.test\r\nbob@x.test\r\n";
    EXPECT_FALSE(hasMemberLine(content, "bob@x.test"));
    EXPECT_FALSE(moveMemberLines(content, "bob@x.test", "robert@x.test"));
    EXPECT_EQ(content, "; Moderator = bob@x.test\r\nbob@x.test\r\n");
}

}  // namespace
}  // namespace tv
