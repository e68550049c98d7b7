#pragma once
// What the screening and suppression pages store: their targets and the checked form of a new
// entry.
#include "session/prompter.h"
#include "store/key_store.h"
#include "store/secondary_domains.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

inline constexpr std::string_view kAllIps = "All IPs";
// Entries are read into a buffer of 50 bytes.
inline constexpr std::size_t kScreenEntryMax = 49;

// The server's own IP addresses, the primary domain's first, each once, then "All IPs".
std::vector<std::string> screeningTargets(KeyStore& store);
// The server's domains, the primary first, then "All Domains".
std::vector<std::string> suppressionTargets(KeyStore& store);

// The typed remote IP, trimmed, when it is an address whose wildcards stand for digits.
std::optional<std::string> screenedIp(std::string_view typed, Prompter& prompter);
// The typed remote host, trimmed, when it is a host name that may hold wildcards.
std::optional<std::string> screenedHost(std::string_view typed, Prompter& prompter);
// The typed address, trimmed, when there is one.
std::optional<std::string> suppressedAddress(std::string_view typed, Prompter& prompter);

}  // namespace tv
