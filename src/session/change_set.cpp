/*
 * Builds a ChangeSet from two directories or two files and prints it as text. compareDirectories
 * pairs files by name, case ignored, and hands each pair to compareFile. compareFile reads both
 * files whole, returns nothing when their bytes match, and otherwise classifies the file and
 * compares it by kind: INI keys through the profile module, text lines through diffLines with
 * secrets removed, account lines through compareAccounts, or only sizes. formatChangeSet then
 * writes the files in that order in a unified-diff-like form.
 */
#include "session/change_set.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "common/atomic_file.h"
#include "common/strings.h"
#include "platform/profile.h"
#include "session/account_changes.h"
#include "session/secret_values.h"

namespace tv {
namespace fs = std::filesystem;

namespace {

// What changeText prints in place of a value that is missing on one side.
constexpr std::string_view kAbsent = "(absent)";

struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const { return lessNoCase(a, b); }
};

// The keys of one section by name, the first of a name winning as the profile functions read.
using Keys = std::map<std::string, std::optional<std::string>, NoCaseLess>;

// readSection lists every line, so emplace keeps the first entry of a name, as a read does. A name
// without '=' gets the value "", so it compares equal to "Name=".
Keys keysOf(const fs::path& file, const std::string& section) {
    Keys keys;
    for (profile::Entry& e : profile::readSection(file, section))
        keys.emplace(e.name, e.value ? std::move(e.value) : std::optional<std::string>(""));
    return keys;
}

// A missing file gives no sections and is not read through the profile module.
std::vector<std::string> sectionsOf(const fs::path& file) {
    std::error_code ec;
    return fs::exists(file, ec) ? profile::sectionNames(file) : std::vector<std::string>{};
}

std::vector<ValueChange> compareIni(const fs::path& before, const fs::path& after,
                                    const std::string& name) {
    // Sections in the order of the new version, then those it no longer has.
    const std::vector<std::string> oldSections = sectionsOf(before);
    std::vector<std::string> sections = sectionsOf(after);
    // sectionNames leaves out the section "", so its keys are never compared.
    const bool hasNew = !sections.empty();
    for (const std::string& s : oldSections)
        if (std::none_of(sections.begin(), sections.end(),
                         [&](const std::string& t) { return equalsNoCase(s, t); }))
            sections.push_back(s);
    std::vector<ValueChange> changes;
    for (const std::string& section : sections) {
        // Each side's keys are read only when that file has sections, so a file that is missing or
        // has no sections contributes no keys.
        const Keys old = oldSections.empty() ? Keys{} : keysOf(before, section);
        const Keys now = hasNew ? keysOf(after, section) : Keys{};
        auto report = [&](const std::string& key, const std::optional<std::string>& a,
                          const std::optional<std::string>& b) {
            if (a == b) return;
            // The secret check uses the file name, section and key, so a secret key reports only
            // that it changed, never its values.
            if (isSecretKey(name, section, key))
                changes.push_back({section, key, {}, {}, true});
            else
                changes.push_back({section, key, a, b, false});
        };
        // Keys are visited in the map's order, sorted ignoring case, not in file order; keys only
        // in the old version follow.
        for (const auto& [key, value] : now) {
            const auto found = old.find(key);
            report(key, found == old.end() ? std::nullopt : found->second, value);
        }
        for (const auto& [key, value] : old)
            if (!now.contains(key)) report(key, value, std::nullopt);
    }
    return changes;
}

std::vector<LineHunk> compareLines(std::string_view before, std::string_view after,
                                   const std::string& name) {
    const auto old = splitLines(before);
    const auto now = splitLines(after);
    std::vector<LineHunk> hunks;
    for (const DiffHunk& h : diffLines(old, now)) {
        LineHunk& hunk = hunks.emplace_back(LineHunk{h, {}, {}});
        for (std::size_t i = 0; i < h.oldCount; ++i)
            hunk.removed.push_back(withoutSecrets(name, old[h.oldStart + i]));
        for (std::size_t i = 0; i < h.newCount; ++i)
            hunk.added.push_back(withoutSecrets(name, now[h.newStart + i]));
    }
    return hunks;
}

// "-a,b" in the unified form: 1-based start, or the line before an empty range.
std::string range(std::size_t start, std::size_t count) {
    // Example: start 4, count 2 gives "5,2"; an empty range at 4 gives "4,0".
    return std::to_string(count == 0 ? start : start + 1) + "," + std::to_string(count);
}

void formatFile(const FileChange& f, std::string& out) {
    out += "--- " +
           (f.kind == FileChange::Kind::Added ? std::string("/dev/null") : "before/" + f.name) +
           "\n";
    out += "+++ " +
           (f.kind == FileChange::Kind::Removed ? std::string("/dev/null") : "after/" + f.name) +
           "\n";
    switch (f.type) {
        case ConfigFileKind::Ini:
            for (const ValueChange& c : f.keys)
                out += "[" + c.section + "] " + c.name + ": " + changeText(c) + "\n";
            break;
        case ConfigFileKind::Lines:
            for (const LineHunk& h : f.hunks) {
                out += "@@ -" + range(h.at.oldStart, h.at.oldCount) + " +" +
                       range(h.at.newStart, h.at.newCount) + " @@\n";
                for (const std::string& line : h.removed) out += "-" + line + "\n";
                for (const std::string& line : h.added) out += "+" + line + "\n";
            }
            break;
        case ConfigFileKind::Accounts:
            for (const AccountChange& a : f.accounts) {
                if (a.kind != AccountChange::Kind::Changed) {
                    out += (a.kind == AccountChange::Kind::Added ? "+ " : "- ") + a.address + "\n";
                    continue;
                }
                // A changed account prints one line per changed field and nothing more.
                for (const ValueChange& c : a.fields)
                    out += a.address + " " + c.name + ": " + changeText(c) + "\n";
            }
            break;
        case ConfigFileKind::Binary:
            out += "size: " + std::to_string(f.sizeBefore) + " -> " + std::to_string(f.sizeAfter) +
                   " bytes\n";
            break;
    }
}

}  // namespace

std::optional<FileChange> compareFile(const fs::path& before, const fs::path& after) {
    std::error_code ec;
    const bool hadIt = fs::exists(before, ec);
    const bool hasIt = fs::exists(after, ec);
    std::string a, b;
    // A file that exists but cannot be read gives no change at all.
    if ((hadIt && !readWholeFile(before, a)) || (hasIt && !readWholeFile(after, b)))
        return std::nullopt;
    // Two missing files also end here: both texts are empty.
    if (hadIt == hasIt && a == b) return std::nullopt;

    FileChange change;
    // The name and the classified sample come from the new version when it exists, else from the
    // old one.
    const fs::path& present = hasIt ? after : before;
    change.name = present.filename().string();
    change.kind = !hadIt   ? FileChange::Kind::Added
                  : !hasIt ? FileChange::Kind::Removed
                           : FileChange::Kind::Changed;
    const std::string& sample = hasIt ? b : a;
    // The larger size is passed, so a file over the text limit in either version is classified
    // from that size.
    change.type = classifyConfigFile(change.name, sample, std::max(a.size(), b.size()));
    change.sizeBefore = a.size();
    change.sizeAfter = b.size();
    switch (change.type) {
        case ConfigFileKind::Ini:
            // The INI comparison reads the files again through the profile module, not from `a`
            // and `b`.
            change.keys = compareIni(before, after, change.name);
            break;
        case ConfigFileKind::Lines:
            change.hunks = compareLines(a, b, change.name);
            break;
        case ConfigFileKind::Accounts:
            change.accounts = compareAccounts(a, b);
            break;
        case ConfigFileKind::Binary:
            break;
    }
    return change;
}

ChangeSet compareDirectories(const fs::path& before, const fs::path& after) {
    std::map<std::string, std::pair<fs::path, fs::path>, NoCaseLess> byName;
    // The map keys names ignoring case, so the files come out sorted that way whatever order
    // configurationFiles gave.
    for (const fs::path& f : configurationFiles(before)) byName[f.filename().string()].first = f;
    for (const fs::path& f : configurationFiles(after)) {
        auto& pair = byName[f.filename().string()];
        pair.second = f;
        // A file only in `after` is paired with a path in `before` that does not exist, so
        // compareFile reports it Added.
        if (pair.first.empty()) pair.first = before / f.filename();
    }
    ChangeSet changes;
    for (auto& [name, paths] : byName) {
        // Likewise, a file only in `before` gets a missing `after` path and is reported Removed.
        if (paths.second.empty()) paths.second = after / paths.first.filename();
        if (auto change = compareFile(paths.first, paths.second)) changes.files.push_back(*change);
    }
    return changes;
}

std::string changeText(const ValueChange& change) {
    if (change.secret) return std::string(kSecretChanged);
    auto shown = [](const std::optional<std::string>& value) {
        return value ? *value : std::string(kAbsent);
    };
    // Example: before "3" and a missing after give "3 -> (absent)".
    return shown(change.before) + " -> " + shown(change.after);
}

std::string formatChangeSet(const ChangeSet& changes) {
    std::string out;
    for (const FileChange& f : changes.files) formatFile(f, out);
    return out;
}

}  // namespace tv
