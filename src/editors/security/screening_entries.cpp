/*
 * Builds the target lists and the entry checks used by the screening and suppression pages. Each
 * target list starts with the primary domain's setting, continues with the secondary domains from
 * the store, and ends with an entry that stands for all. All three checks share one helper: it
 * trims the text, tells the user through the prompter why it is refused, and returns nothing so
 * that no entry is added.
 */
#include "editors/security/screening_entries.h"

#include "common/ipv4.h"
#include "common/strings.h"
#include "shell/entry_checks.h"
#include "store/file_ids.h"
#include "store/secondary_domains.h"
#include "store/settings.h"

#include <algorithm>

namespace tv {

namespace {

constexpr const char* kNoIp =
    "You must enter an IP address of the form nnn.nnn.nnn.nnn.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kNotAnIp =
    "The entry in the IP Address control must be an IP address of the form aaa.bbb.ccc.ddd.  "
    "Wildcards are allowed.\r\n\r\nClick 'Ok' to continue.";
constexpr const char* kNoHost = "You must enter a host.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kNotAHost =
    "The entry in the Remote host control must be a host name such as mail.example.com.  "
    "Wildcards are allowed.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kNoAddress =
    "You must enter an address to add to the list first.\r\n\r\nClick 'Ok' to continue";

// A secondary domain without an IP of its own has the loopback address.
constexpr std::string_view kDefaultDomainIp = "127.0.0.1";
constexpr std::size_t kIpChars = 19;

// The text is trimmed first, so text of only spaces counts as empty. A null valid skips the format
// test and leaves only the empty check. On success the trimmed text is returned, for example "
// 10.0.0.* " becomes "10.0.0.*".
std::optional<std::string> checked(std::string_view typed, Prompter& prompter, const char* empty,
                                   const char* malformed, bool (*valid)(std::string_view)) {
    std::string text = trim(typed);
    if (text.empty()) {
        prompter.inform(empty);
        return std::nullopt;
    }
    if (valid && !valid(text)) {
        prompter.inform(malformed);
        return std::nullopt;
    }
    return text;
}

// Wildcards stand for digits: with each replaced by '1' the address must be a dotted IPv4.
bool isScreenedIp(std::string_view text) {
    std::string digits(text);
    std::replace_if(
        digits.begin(), digits.end(), [](char c) { return c == '*' || c == '?'; }, '1');
    return parseIpv4(digits).has_value();
}

}  // namespace

std::vector<std::string> screeningTargets(KeyStore& store) {
    std::vector<std::string> targets{Settings(store).get(Setting::DomainDomainIP)};
    for (const std::string& domain : secondaryDomains(store)) {
        // A domain without an IP line reads as the loopback address, so several such domains give
        // a single target.
        std::string ip =
            store.getString(domain, "IP", kDefaultDomainIp, kIpChars, fileid::kDomains);
        // The IP is compared ignoring case against every target so far. The primary's IP and any
        // repeated secondary IP therefore appear once, in the order first seen.
        if (std::none_of(targets.begin(), targets.end(),
                         [&ip](const std::string& known) { return equalsNoCase(known, ip); }))
            targets.push_back(std::move(ip));
    }
    targets.emplace_back(kAllIps);
    return targets;
}

std::vector<std::string> suppressionTargets(KeyStore& store) {
    std::vector<std::string> targets{Settings(store).get(Setting::DomainDomainName)};
    for (std::string& domain : secondaryDomains(store)) targets.push_back(std::move(domain));
    targets.emplace_back(kAllDomains);
    return targets;
}

std::optional<std::string> screenedIp(std::string_view typed, Prompter& prompter) {
    return checked(typed, prompter, kNoIp, kNotAnIp, isScreenedIp);
}

std::optional<std::string> screenedHost(std::string_view typed, Prompter& prompter) {
    return checked(typed, prompter, kNoHost, kNotAHost, isDomainPattern);
}

std::optional<std::string> suppressedAddress(std::string_view typed, Prompter& prompter) {
    return checked(typed, prompter, kNoAddress, nullptr, nullptr);
}

}  // namespace tv
