#pragma once
// Lists the user database library takes and returns as one buffer: each entry ended by NUL,
// the list ended by an empty entry.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The entries up to the empty one, or up to the end of the buffer when it has none.
std::vector<std::string> splitMultiString(std::string_view bytes);

// The buffer of the entries, its closing empty entry included. An empty entry would end the
// list early, so none is written.
std::string joinMultiString(std::span<const std::string> entries);

}  // namespace tv
