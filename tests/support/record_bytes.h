#pragma once
// An account record as its bytes, so that a test compares every byte and names the first that
// differs.
#include "store/user_info.h"

#include <vector>

namespace tv::test {

inline std::vector<unsigned char> bytesOf(const UserInfo& r) {
    const auto* p = reinterpret_cast<const unsigned char*>(&r);
    return {p, p + sizeof r};
}

}  // namespace tv::test
