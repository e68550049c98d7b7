#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tv {

// Strict dotted IPv4: exactly four decimal parts 0-255, digits only, nothing else.
std::optional<std::array<std::uint8_t, 4>> parseIpv4(std::string_view text);

}  // namespace tv
