/*
 * Pure text checks for values typed into list editors: addresses with wildcard parts, dotted IPv4
 * patterns, host names and domain patterns, plus the normalisation of header names. Only ASCII
 * letters and digits count, whatever the locale.
 */
#include "shell/entry_checks.h"

#include "common/strings.h"

#include <algorithm>
#include <cstring>

namespace tv {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetterOrDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A mailbox name: printable, without blanks, wildcards or the characters that separate
// addresses in a header.
bool isMailbox(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // The byte test runs first, so a NUL is refused before strchr, which would match the
        // string's own terminator. Bytes from 0x80 up are accepted.
        return byte <= 0x20 || byte == 0x7F || std::strchr("@*?,;:<>()[]\\\"", c) != nullptr;
    });
}

// One part of a dotted pattern: a number 0-255 or up to three digits and wildcards.
bool isIpv4Part(std::string_view part) {
    if (part.empty() || part.size() > 3) return false;
    if (std::all_of(part.begin(), part.end(), isDigit)) {
        // At most three digits, so stoi cannot overflow: "255" passes and "256" does not. Parts
        // holding wildcards get no range check.
        return std::stoi(std::string(part)) <= 255;
    }
    return std::all_of(part.begin(), part.end(),
                       [](char c) { return isDigit(c) || c == '*' || c == '?'; });
}

// A name of at most 253 characters whose dot-separated labels are none empty and all accepted.
template <typename LabelCheck>
bool allLabels(std::string_view text, LabelCheck accepts) {
    if (text.empty() || text.size() > 253) return false;
    std::size_t start = 0;
    // `<=` makes a trailing dot produce an empty last label, so "a.b." is refused, as is "a..b".
    while (start <= text.size()) {
        std::size_t end = text.find('.', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view label = text.substr(start, end - start);
        if (label.empty() || !accepts(label)) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

bool isWildcardAddress(std::string_view text) {
    const std::size_t at = text.find('@');
    // The split is at the first '@'; any later '@' lands in the domain, which then fails.
    if (at == std::string_view::npos) return false;
    const std::string_view name = text.substr(0, at);
    const std::string_view domain = text.substr(at + 1);
    // "*@*" is refused, because "*" is not a host name.
    if (name == "*") return isHostName(domain);
    return isMailbox(name) && (domain == "*" || isHostName(domain));
}

bool isIpv4Pattern(std::string_view text) {
    // With exactly three dots, the first three searches each find one.
    if (countChar(text, '.') != 3) return false;
    std::size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        const std::size_t end = part < 3 ? text.find('.', start) : text.size();
        if (!isIpv4Part(text.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

bool isHostName(std::string_view text) {
    return allLabels(text, [](std::string_view label) {
        return label.size() <= 63 && label.front() != '-' && label.back() != '-' &&
               std::all_of(label.begin(), label.end(),
                           [](char c) { return isLetterOrDigit(c) || c == '-'; });
    });
}

bool isDomainPattern(std::string_view text) {
    return allLabels(text, [](std::string_view label) {
        return std::all_of(label.begin(), label.end(), [](char c) {
            return isLetterOrDigit(c) || c == '-' || c == '*' || c == '?';
        });
    });
}

std::string headerName(std::string_view text) {
    std::string name = toUpper(text);
    // "subject" becomes "SUBJECT:" and "X-Tag:" becomes "X-TAG:"; an empty name becomes ":".
    if (name.empty() || name.back() != ':') name += ':';
    return name;
}

}  // namespace tv
