#pragma once
// The text fields of an account record as strings.
#include "store/user_info.h"

#include <cstring>
#include <string>
#include <string_view>

namespace tv {

// The text up to its terminator, or the whole width when it has none.
template <std::size_t N>
std::string fieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// Cut to what the field holds with its terminator. The old text's tail goes too: no remnant of a
// longer value stays behind.
template <std::size_t N>
void setFieldText(char (&field)[N], std::string_view text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

}  // namespace tv
