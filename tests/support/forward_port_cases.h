#pragma once
// Forwarding ports as an administrator may type them, and whether the account may keep them:
// the one table that both the library's check and the Forwarding page are held to.
#include <string_view>

namespace tv::test {

struct ForwardPortCase {
    std::string_view typed;
    bool accepted;
};

inline constexpr ForwardPortCase kForwardPortCases[] = {
    {"25", true}, {"000025", true},    {"00065535", true},  {"65536", false},
    {"0", false}, {"00000000", false}, {"99999999", false},
};

}  // namespace tv::test
