/*
 * Rewrites the "Everyone@<domain>.grp" list files in a work directory from the account database.
 * regenerateEveryoneLists finds the domain or domains and hands each to regenerateOne.
 * regenerateOne keeps the existing file's header, or builds a new one, and writes the header
 * followed by the members of that domain. The file is written atomically, and each failure comes
 * back as text.
 */
#include "shell/everyone_list.h"

#include <algorithm>

#include "common/atomic_file.h"
#include "common/strings.h"
#include "platform/file_names.h"
#include "store/account_names.h"
#include "store/tvuser_loader.h"

namespace tv {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kHeaderScan = 10000;
constexpr std::string_view kPrefix = "Everyone@";
constexpr std::string_view kExtension = ".grp";
constexpr std::string_view kSystemAccount = "Tervane@";
constexpr int kFieldSize = 512;

// The reader's return value is taken as the length the field needs. If that is 600, the buffer
// grows to 601 and the field is read again. The length is clamped to the buffer, and a negative
// return gives an empty string.
std::string field(int (*reader)(int, char*, int), int account) {
    std::string text(kFieldSize, '\0');
    int needed = reader(account, text.data(), kFieldSize);
    if (needed >= kFieldSize) {
        text.assign(static_cast<std::size_t>(needed) + 1, '\0');
        needed = reader(account, text.data(), needed + 1);
    }
    text.resize(static_cast<std::size_t>(std::clamp(needed, 0, static_cast<int>(text.size()))));
    return text;
}

// The lines of text, each without its line break (CR LF or LF).
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.push_back(line);
        // A final newline ends the loop with nothing left, so "a\n" gives only "a", while "a\n\nb"
        // gives "a", "", "b".
        if (lf == std::string_view::npos) break;
        text.remove_prefix(lf + 1);
    }
    return out;
}

std::string regenerateOne(const TvUserApi& api, const fs::path& workDir, std::string_view domain) {
    // The domain becomes part of a file name, so it must pass isSafeFileStem before any path is
    // built.
    if (!isSafeFileStem(domain))
        return "Invalid domain for a list file name: " + std::string(domain);
    const fs::path file =
        findNoCase(workDir, std::string(kPrefix) + std::string(domain) + std::string(kExtension));
    std::string existing;
    std::error_code ec;
    // A file that exists but cannot be read is treated like a missing one and gets a new header.
    const bool exists = fs::exists(file, ec) && readWholeFile(file, existing);
    const std::string header = exists ? everyoneHeader(existing) : newEveryoneHeader(domain);
    return replaceFileAtomically(file, everyoneListText(header, everyoneMembers(api, domain)));
}

}  // namespace

bool isSystemList(std::string_view address) {
    return startsWithNoCase(address, "MasterEveryone@") || startsWithNoCase(address, kPrefix);
}

std::string everyoneHeader(std::string_view existing) {
    const std::string_view scanned = existing.substr(0, kHeaderScan);
    const std::vector<std::string_view> all = lines(scanned);
    const auto blank = std::find(all.begin(), all.end(), std::string_view());
    // A scan ending in "\n\r" yields a final empty line whose LF lies past the cut, so that line
    // is not taken as the blank separator.
    const bool foundBlank = blank != all.end() &&
                            // the last line of the scan may be a line cut short, not a blank one
                            !(blank + 1 == all.end() && !scanned.ends_with('\n'));
    std::string header;
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (foundBlank && it == blank) break;
        // With no blank line, copying stops at the first line that starts with neither '#' nor
        // ';'.
        if (!foundBlank && !it->starts_with('#') && !it->starts_with(';')) break;
        header.append(*it).append("\r\n");
    }
    return header;
}

std::string newEveryoneHeader(std::string_view domain) {
    return "; Subscribe = Y\r\n"
           "; Unsubscribe = N\r\n"
           "; AuthSubscribe = N\r\n"
           "; AuthUnsubscribe = N\r\n"
           "; Private = N\r\n"
           "; AllowExpn = N\r\n"
           "; CrackMessage = Y\r\n"
           "; ReplyAddress = Everyone@" +
           std::string(domain) + "\r\n";
}

std::string everyoneListText(std::string_view header, const std::vector<EveryoneMember>& members) {
    std::string text(header);
    // Header lines already end in CR LF, so this adds exactly one blank line before the members.
    text += "\r\n";
    for (const EveryoneMember& m : members) text += m.address + " (" + m.fullName + ")\r\n";
    return text;
}

std::vector<EveryoneMember> everyoneMembers(const TvUserApi& api, std::string_view domain) {
    std::vector<EveryoneMember> members;
    forEachAccount(api, [&](int account) {
        if (!equalsNoCase(field(api.TV_GetDomain, account), domain) ||
            api.TV_GetHideFromEveryone(account))
            return true;
        std::string address = field(api.TV_GetEmail, account);
        if (!startsWithNoCase(address, kSystemAccount))
            members.push_back({std::move(address), field(api.TV_GetFullName, account)});
        return true;
    });
    return members;
}

std::string regenerateEveryoneLists(const TvUserApi& api, const fs::path& workDir,
                                    std::string_view domain) {
    // The comparison with kAllDomains is exact and case-sensitive; any other text is taken as one
    // domain.
    if (domain != kAllDomains) return regenerateOne(api, workDir, domain);
    std::vector<std::string> domains;
    std::error_code ec;
    // A directory error ends the scan quietly, and the domains found until then are still
    // rewritten.
    for (fs::directory_iterator it(workDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (startsWithNoCase(name, kPrefix) && name.size() > kPrefix.size() + kExtension.size() &&
            equalsNoCase(std::string_view(name).substr(name.size() - kExtension.size()),
                         kExtension))
            domains.push_back(
                name.substr(kPrefix.size(), name.size() - kPrefix.size() - kExtension.size()));
    }
    std::string errors;
    for (const std::string& d : domains)
        if (std::string error = regenerateOne(api, workDir, d); !error.empty())
            errors += (errors.empty() ? "" : "\r\n") + error;
    return errors;
}

}  // namespace tv
