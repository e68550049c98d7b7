#pragma once
// Checks and corrections for the values typed into list editors, for use in their column rules.
#include <string>
#include <string_view>

namespace tv {

// An address name@domain, or one of its wildcard forms *@domain and name@*.
bool isWildcardAddress(std::string_view text);

// A dotted IPv4 address whose parts may be wildcard patterns: "192.168.0.*", "10.1?.*.*".
bool isIpv4Pattern(std::string_view text);

// A host or domain name: dot-separated labels of letters, digits and '-', no label empty,
// longer than 63 characters or starting or ending with '-'; at most 253 characters.
bool isHostName(std::string_view text);

// A domain name whose labels may hold the wildcards '*' and '?': "*", "*.example.com",
// "mail?.example.com"; at most 253 characters.
bool isDomainPattern(std::string_view text);

// A header name as the server matches it: upper case, ending with ':'.
std::string headerName(std::string_view text);

}  // namespace tv
