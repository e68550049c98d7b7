/*
 * Parses, formats and rewrites the lines of the MultiFetch file. entryOf decides whether a line
 * belongs to an account. rewrite reads the whole file, passes each owned line through a
 * replacement, keeps the other lines as they are, appends new text and writes the result
 * atomically only when it differs. The public write, move and drop functions differ only in the
 * ownership test and the replacement they hand to rewrite. Each returns rewrite's error text,
 * which is empty on success.
 */
#include "store/multifetch_entries.h"

#include "common/atomic_file.h"
#include "common/strings.h"
#include "store/file_ids.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

namespace tv {

namespace {

constexpr std::string_view kSeparator = ", ";
// The account followed by the six fields of MultiFetchEntry.
constexpr std::size_t kFields = 7;
// The passwords are scrambled, not encrypted: a new file is for its owner only.
constexpr mode_t kNewFileMode = 0600;

// The line without its break (CR LF or LF).
std::string_view lineText(std::string_view line) {
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

// The entry the line holds for the account, if it is one of the account's lines.
std::optional<MultiFetchEntry> entryOf(std::string_view line, std::string_view account) {
    line = lineText(line);
    if (line.size() > kMultiFetchLineMax || line.size() <= account.size() ||
        !startsWithNoCase(line, account) || line[account.size()] != ',')
        return std::nullopt;
    std::array<std::string, kFields> fields;
    std::size_t count = 0;
    for (std::string_view rest = line;; ++count) {
        const std::size_t end = rest.find(kSeparator);
        // Checked before storing, so an eighth field rejects the line instead of overflowing the
        // array; after seven fields count stops at 6.
        if (count == kFields) return std::nullopt;
        fields[count] = trim(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + kSeparator.size());
    }
    if (count + 1 != kFields || !equalsNoCase(fields[0], account)) return std::nullopt;
    return MultiFetchEntry{fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]};
}

// Index counted with the account as field 0: account, server, logon, password.
constexpr std::size_t kPasswordField = 3;

// The file's lines, each with its break.
std::vector<std::string_view> linesOf(std::string_view content) {
    std::vector<std::string_view> lines;
    while (!content.empty()) {
        // Each view keeps its "\n" so that unchanged lines are copied back byte for byte; a last
        // line without a break is kept as it is.
        const std::size_t end = content.find('\n');
        const std::size_t length = end == std::string_view::npos ? content.size() : end + 1;
        lines.push_back(content.substr(0, length));
        content.remove_prefix(length);
    }
    return lines;
}

// A missing file reads as empty; one that is there but cannot be read is an error, so that no
// rewrite loses the lines it holds.
bool readContent(const std::filesystem::path& file, std::string& content, std::string& error) {
    std::error_code ignored;
    // When existence cannot be determined, the file reads as missing, the same as a file that is
    // not there.
    if (!std::filesystem::exists(file, ignored)) return true;
    if (readWholeFile(file, content)) return true;
    error = "Could not read " + file.string();
    return false;
}

// Every line of the account becomes what `replace` makes of it (with its break, or nothing),
// every other line stays, and `appended` follows them all. An unchanged file is not written.
std::string rewrite(KeyStore& store, const std::function<bool(std::string_view line)>& owned,
                    const std::function<std::string(std::string_view line)>& replace,
                    std::string_view appended = {}) {
    const std::filesystem::path file = store.path(fileid::kMultiFetch);
    std::string content, error;
    if (!readContent(file, content, error)) return error;
    std::string result;
    result.reserve(content.size() + appended.size());
    for (const std::string_view line : linesOf(content))
        result += owned(line) ? replace(line) : std::string(line);
    // A CR LF goes after a last line that has no break, so the appended text does not join that
    // line.
    if (!appended.empty() && !result.empty() && !result.ends_with('\n')) result += "\r\n";
    result += appended;
    // Nothing is written when nothing changed. For example, dropping an account that has no lines
    // from a missing file leaves the file uncreated.
    if (result == content) return {};
    return replaceFileAtomically(file, result, kNewFileMode);
}

// A line of that account.
std::function<bool(std::string_view)> linesOfAccount(std::string_view account) {
    // The function holds a view of account, so the caller's string must outlive it; rewrite calls
    // it only within the same call.
    return [account](std::string_view line) { return entryOf(line, account).has_value(); };
}

// An empty replacement removes the line together with its break.
std::string dropLine(std::string_view) {
    return {};
}

}  // namespace

// Splits the line like entryOf but checks neither the account nor the field count, and replaces
// only field 3. A line with fewer than four fields comes back unchanged.
std::string shownMultiFetchLine(std::string_view line) {
    std::string shown;
    std::size_t field = 0;
    for (std::string_view rest = line;; ++field) {
        const std::size_t end = rest.find(kSeparator);
        if (field > 0) shown += kSeparator;
        shown += field == kPasswordField ? std::string_view("(secret)") : rest.substr(0, end);
        if (end == std::string_view::npos) return shown;
        rest.remove_prefix(end + kSeparator.size());
    }
}

std::string multiFetchLine(std::string_view account, const MultiFetchEntry& entry) {
    std::string line(account);
    // Same order as fields 1 to 6 in entryOf.
    for (const std::string* field : {&entry.server, &entry.logon, &entry.password, &entry.enabled,
                                     &entry.removeMail, &entry.useApop}) {
        line += kSeparator;
        line += *field;
    }
    return line;
}

bool readsBackAsWritten(std::string_view account, const MultiFetchEntry& entry) {
    const std::string line = multiFetchLine(account, entry);
    // entryOf removes only a trailing break, so a break inside a field would go unnoticed there;
    // it would split the line in the file.
    if (line.find_first_of("\r\n") != std::string::npos) return false;
    const std::optional<MultiFetchEntry> read = entryOf(line, account);
    return read && *read == entry;
}

std::vector<MultiFetchEntry> readMultiFetchEntries(KeyStore& store, std::string_view account) {
    std::vector<MultiFetchEntry> entries;
    std::string content;
    // A file that is missing or cannot be read gives no entries, unlike rewrite, which reports an
    // unreadable file.
    if (!readWholeFile(store.path(fileid::kMultiFetch), content)) return entries;
    for (const std::string_view line : linesOf(content))
        if (std::optional<MultiFetchEntry> entry = entryOf(line, account))
            entries.push_back(std::move(*entry));
    return entries;
}

std::string writeMultiFetchEntries(KeyStore& store, std::string_view account,
                                   std::span<const MultiFetchEntry> entries) {
    std::string lines;
    // The account's old lines are dropped where they stand and the new ones land at the end, so
    // its entries move to the end of the file.
    for (const MultiFetchEntry& entry : entries) lines += multiFetchLine(account, entry) + "\r\n";
    return rewrite(store, linesOfAccount(account), dropLine, lines);
}

std::string moveMultiFetchEntries(KeyStore& store, std::string_view from, std::string_view to) {
    return rewrite(store, linesOfAccount(from), [from, to](std::string_view line) {
        return std::string(to) + std::string(line.substr(from.size()));
    });
}

std::string moveMultiFetchDomain(KeyStore& store, std::string_view from, std::string_view to) {
    // The index after the last '@' of the first field, or that field's length when it has no '@',
    // so an address without a domain owns no line here.
    const auto domainAt = [](std::string_view line) {
        const std::string_view account = line.substr(0, line.find(','));
        const std::size_t at = account.rfind('@');
        return at == std::string_view::npos ? account.size() : at + 1;
    };
    return rewrite(
        store,
        [&](std::string_view line) {
            const std::string_view account = line.substr(0, line.find(','));
            const std::size_t at = domainAt(line);
            return at < account.size() && equalsNoCase(account.substr(at), from) &&
                   entryOf(line, account).has_value();
        },
        [&](std::string_view line) {
            const std::size_t at = domainAt(line);
            return std::string(line.substr(0, at)) + std::string(to) +
                   std::string(line.substr(at + from.size()));
        });
}

std::string dropMultiFetchEntries(KeyStore& store, std::string_view account) {
    return rewrite(store, linesOfAccount(account), dropLine);
}

std::string dropMultiFetchEntries(KeyStore& store, const NoCaseSet& accounts) {
    return rewrite(
        store,
        [&accounts](std::string_view line) {
            const std::string_view account = line.substr(0, line.find(','));
            // The first field up to the comma is looked up in the set, and the line must also be a
            // well-formed entry of that address.
            return accounts.contains(account) && entryOf(line, account).has_value();
        },
        dropLine);
}

}  // namespace tv
