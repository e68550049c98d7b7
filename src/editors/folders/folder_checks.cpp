/*
 * Checks the text the public folder editor accepts before storing it: folder names split into
 * levels, rights strings, "identifier rights" access lines, identifiers and submission addresses.
 * Each refusal function returns an empty string on success and the header's message otherwise, so
 * callers test for empty.
 */
#include "editors/folders/folder_checks.h"

#include "common/strings.h"
#include "platform/file_names.h"
#include "shell/entry_checks.h"

#include <algorithm>

namespace tv {

namespace {

// The cast keeps bytes above 0x7F, which are negative as a signed char, from counting as control
// characters.
bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// Characters no level holds beyond what isSafeFileStem refuses.
constexpr std::string_view kRefusedInLevel = "[]=,:*?\"<>|";

// Comparing the level with its trimmed view refuses a level that has leading or trailing blanks.
bool isFolderLevel(std::string_view level) {
    return level == trimmedView(level) && isSafeFileStem(level) &&
           level.find_first_of(kRefusedInLevel) == std::string_view::npos;
}

}  // namespace

// For example, "." gives '.', while "\\", an empty delimiter or a two-character one gives '/'.
char folderSeparator(std::string_view imapDelimiter) {
    if (imapDelimiter.size() != 1) return '/';
    const char c = imapDelimiter.front();
    if (c == ' ' || c == '\\' || isControl(c) || kRefusedInLevel.find(c) != std::string_view::npos)
        return '/';
    return c;
}

// The blank-name and length checks come before the level split. With '/', "a/b" checks "a" and
// then "b", whereas "a//b" and "a/" each pass an empty level to isFolderLevel. When no separator
// is found, end is npos, and substr clamps it to the rest of the name.
std::string folderNameRefusal(std::string_view name, char separator) {
    if (trimmedView(name).empty()) return std::string(kNoFolderName);
    if (name.size() > kFolderNameMax) return std::string(kIllegalFolderName);
    std::size_t start = 0;
    while (true) {
        const std::size_t end = name.find(separator, start);
        if (!isFolderLevel(name.substr(start, end - start))) return std::string(kIllegalFolderName);
        if (end == std::string_view::npos) return {};
        start = end + 1;
    }
}

// A letter fails when it is not in kMailboxRights or when it appears again later; "lrl" is refused
// at its first 'l'.
std::string rightsRefusal(std::string_view rights) {
    if (rights.empty()) return std::string(kIllegalRights);
    for (std::size_t i = 0; i < rights.size(); ++i)
        if (kMailboxRights.find(rights[i]) == std::string_view::npos ||
            rights.find(rights[i], i + 1) != std::string_view::npos)
            return std::string(kIllegalRights);
    return {};
}

// Splits at the first blank after trimming. "bob lr" gives {"bob","lr"}, while "bob" alone gives
// nullopt. The rights are only checked to be non-empty, not against kMailboxRights.
std::optional<FolderAccess> parseAccess(std::string_view line) {
    const std::string text = trim(line);
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos) return std::nullopt;
    FolderAccess access{text.substr(0, blank), trim(text.substr(blank + 1))};
    if (!isAccessIdentifier(access.identifier) || access.rights.empty()) return std::nullopt;
    return access;
}

std::string accessLine(const FolderAccess& access) {
    return access.identifier + " " + access.rights;
}

bool isAccessIdentifier(std::string_view identifier) {
    return !identifier.empty() && std::none_of(identifier.begin(), identifier.end(), [](char c) {
        return c == ' ' || c == '=' || isControl(c);
    });
}

// The address must pass as a wildcard address and must also hold no wildcard, bracket, '=' or
// blank characters.
bool isSubmissionAddress(std::string_view address) {
    return isWildcardAddress(address) && address.find_first_of("*?=[] ") == std::string_view::npos;
}

}  // namespace tv
