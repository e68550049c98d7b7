#pragma once
// "IPShield.dat": the IP addresses that may deliver mail claiming to come from a domain. One
// entry "domain, address" per line after a fixed comment header; either side may hold
// wildcards.
#include "session/prompter.h"
#include "shell/line_list_file.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tv {

inline constexpr std::size_t kShieldDomainMax = 255;
inline constexpr std::size_t kShieldAddressMax = 19;

extern const LineListFile kIPShieldFile;

// The entry made of a domain and an IP address as typed, each trimmed; nothing when either is
// refused (the prompter has said why). The address is checked first.
std::optional<std::string> shieldEntry(std::string_view domain, std::string_view address,
                                       Prompter& prompter);

// Domain and address of an entry, split at its first ", "; an entry without one is all domain.
std::pair<std::string, std::string> shieldEntrySides(std::string_view entry);

}  // namespace tv
