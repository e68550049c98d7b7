/*
 * Checks and formats the lines of the IP shield file. shieldEntry trims both typed sides and
 * checks the address before the domain. On the first refusal it tells the prompter why and returns
 * nothing; otherwise it joins the sides as "domain, address". shieldEntrySides undoes that join at
 * the first separator. The same separator both writes and reads an entry, and the file constant
 * pairs the file id with its CRLF comment header.
 */
#include "editors/security/ip_shield_entries.h"

#include "common/strings.h"
#include "shell/entry_checks.h"
#include "store/file_ids.h"

namespace tv {

namespace {

constexpr const char* kNoAddress =
    "You must enter an IP address of the form nnn.nnn.nnn.nnn.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kNotAnAddress =
    "The entry in the IP Address control must be an IP address of the form aaa.bbb.ccc.ddd.  "
    "Wildcards are allowed.\r\n\r\nClick 'Ok' to continue.";
// An empty or malformed domain would store a line the server cannot split into its two sides.
constexpr const char* kNoDomain = "You must enter a domain name.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kNotADomain =
    "The entry in the Domain name control must be a domain name such as example.com or "
    "*.example.com.  Wildcards are allowed.\r\n\r\nClick 'Ok' to continue";

// Lines are joined and split on this separator; lines written with any other separator would read
// back as all domain.
constexpr std::string_view kSeparator = ", ";

constexpr std::string_view kHeader =
    "# IP Shielding File\r\n"
    "#\r\n"
    "# Note: Lines beginning with # are comments\r\n"
    "# This file lists domain names and IP address ranges.\r\n"
    "# The '*' wildcard character can be used to assign a range of IP numbers\r\n"
    "# to a domain name.\r\n"
    "#\r\n"
    "# Examples:\r\n"
    "#\r\n"
    "# mydomain.com, 192.168.0.*\r\n"
    "# seconddomain.com, 10.1.1.5\r\n"
    "\r\n";

}  // namespace

const LineListFile kIPShieldFile{fileid::kIPShield, kHeader};

std::optional<std::string> shieldEntry(std::string_view domain, std::string_view address,
                                       Prompter& prompter) {
    const std::string ip = trim(address);
    if (ip.empty()) {
        prompter.inform(kNoAddress);
        return std::nullopt;
    }
    // isIpv4Pattern accepts wildcards, so "192.168.0.*" passes here.
    if (!isIpv4Pattern(ip)) {
        prompter.inform(kNotAnAddress);
        return std::nullopt;
    }
    const std::string name = trim(domain);
    if (name.empty()) {
        prompter.inform(kNoDomain);
        return std::nullopt;
    }
    if (!isDomainPattern(name)) {
        prompter.inform(kNotADomain);
        return std::nullopt;
    }
    return name + std::string(kSeparator) + ip;
}

std::pair<std::string, std::string> shieldEntrySides(std::string_view entry) {
    const std::size_t at = entry.find(kSeparator);
    // Without a separator the whole entry becomes the domain and the address is left empty.
    if (at == std::string_view::npos) return {std::string(entry), {}};
    return {std::string(entry.substr(0, at)), std::string(entry.substr(at + kSeparator.size()))};
}

}  // namespace tv
