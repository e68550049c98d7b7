#pragma once
// What a list reads as when its file has no line for a key: the value that a new list's file
// holds for it.
#include <string_view>

namespace tv::tvlist {

// The default text of a known key (ignoring case); empty for an unknown key.
std::string_view defaultValue(std::string_view key);

}  // namespace tv::tvlist
