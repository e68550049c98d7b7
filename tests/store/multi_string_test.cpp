// The library's list buffers: entries up to the empty one, and back with the closing empty
// entry and no empty entry inside.
#include "store/multi_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

using namespace std::string_literals;

TEST(MultiString, SplitStopsAtTheEmptyEntryOrTheEnd) {
    const struct {
        std::string bytes;
        std::vector<std::string> entries;
    } cases[] = {
        {"\0\0"s, {}},
        {""s, {}},
        {"a@x.test\0*@y.test\0\0"s, {"a@x.test", "*@y.test"}},
        {"a\0\0left over\0\0"s, {"a"}},
        {"a\0b"s, {"a", "b"}},  // cut short: the last entry up to the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(splitMultiString(c.bytes), c.entries);
    }
}

TEST(MultiString, JoinEndsWithAnEmptyEntryAndLeavesOutEmptyOnes) {
    const struct {
        std::vector<std::string> entries;
        std::string bytes;
    } cases[] = {
        {{}, "\0"s},
        {{"a@x.test", "*@y.test"}, "a@x.test\0*@y.test\0\0"s},
        {{"a", "", "b"}, "a\0b\0\0"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(joinMultiString(c.entries), c.bytes);
        EXPECT_EQ(splitMultiString(joinMultiString(c.entries)), splitMultiString(c.bytes));
    }
}

}  // namespace
}  // namespace tv
