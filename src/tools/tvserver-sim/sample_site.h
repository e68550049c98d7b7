#pragma once
// The made-up people and domains of a generated site, derived from an index alone.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tv::sim::sample {

inline constexpr std::string_view kPrimaryDomain = "example.test";

struct Domain {
    std::string_view name;
    std::string_view ip;
};

// The primary domain first, then the secondary domains.
std::span<const Domain> domains();

struct Account {
    std::string mailbox;
    std::string domain;
    std::string fullName;
    std::string password;
    bool hidden = false;  // hidden from the Everyone list

    std::string address() const { return mailbox + "@" + domain; }
};

// Account `index` of a site: index 0 is the server's system account "Tervane@" the primary
// domain; the others are people spread over the domains, most in the primary one.
Account account(std::size_t index);

}  // namespace tv::sim::sample
