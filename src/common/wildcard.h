#pragma once
#include <string_view>

namespace tv {

// Whole-text match ignoring ASCII case: '*' matches any run (also none), '?' any one character.
bool wildcardMatch(std::string_view pattern, std::string_view text);

}  // namespace tv
