#pragma once
// The string-list editor's settings: one value per line.
#include "shell/list_config.h"

#include <string>

namespace tv {

struct StringListConfig {
    ListColumn value;  // title, length, empty refusal and rules of the value
    // Values are header names: stored in upper case with a trailing ':'.
    bool headerMode = false;
    std::string duplicateRefusal;
    ListOrder order = ListOrder::Kept;
    std::string hint;
    std::string group;  // the caption of a frame around the list
};

ListConfig toListConfig(StringListConfig config);

}  // namespace tv
