#pragma once
// The pair-list editor's settings: lines "left = right", split before the last '='.
#include "shell/list_config.h"

#include <string>
#include <string_view>
#include <vector>

namespace tv {

inline constexpr const char* kPairEqualsRefusal =
    "The text on the right can't contain the '=' character.\r\n\r\nClick 'Ok' to continue";

struct PairListConfig {
    ListColumn left;
    ListColumn right;
    std::vector<RowRule> rowRules;
    // Two lines with the same left side (ignoring case) are the same entry; otherwise only
    // equal lines are.
    bool leftIsKey = false;
    std::string duplicateRefusal;
    std::string equalsRefusal = kPairEqualsRefusal;
    ListOrder order = ListOrder::Kept;
    std::string hint;
    std::string group;  // the caption of a frame around the list
};

// The two sides of a line, each trimmed; a line without '=' is all left side.
std::vector<std::string> splitPair(std::string_view line);
std::string joinPair(const std::vector<std::string>& sides);

ListConfig toListConfig(PairListConfig config);

}  // namespace tv
