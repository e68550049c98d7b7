/*
 * Finds the configuration files the server changed since the download and merges each three ways
 * with the work directory. findServerChanges reads the base, server and work copies of each name
 * and records the conflicts of a merge made with no choices. applyServerChanges merges again with
 * the user's choices, consumed in file order, then writes or removes the work files.
 * conflictListing prints the three sides of each conflict. The choices must follow the file and
 * conflict order that findServerChanges produced.
 */
#include "session/server_merge.h"

#include <algorithm>
#include <system_error>

#include "common/atomic_file.h"
#include "common/strings.h"
#include "platform/file_names.h"
#include "store/file_ids.h"
#include "store/multifetch_entries.h"
#include "store/secret_settings.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// The name is matched ignoring case; a missing, non-regular or unreadable file gives none, read
// the same as a deleted file.
std::optional<std::string> contentOf(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    const fs::path file = findNoCase(dir, name);
    std::string bytes;
    if (!fs::is_regular_file(file, ec) || !readWholeFile(file, bytes)) return std::nullopt;
    return bytes;
}

// Configuration files of the directories, one per name ignoring case, sorted.
std::vector<std::string> namesIn(std::initializer_list<const fs::path*> dirs) {
    std::vector<std::string> names;
    for (const fs::path* dir : dirs)
        for (const fs::path& file : configurationFiles(*dir))
            names.push_back(file.filename().string());
    // The base names are listed first, and the stable sort with unique keeps the first spelling:
    // "A.ini" in base and "a.ini" on the server give "A.ini".
    std::stable_sort(names.begin(), names.end(), lessNoCase);
    names.erase(std::unique(names.begin(), names.end(), equalsNoCase), names.end());
    return names;
}

std::optional<std::string> sizeText(const std::optional<std::string>& bytes) {
    if (!bytes) return std::nullopt;
    return std::to_string(bytes->size()) + " bytes";
}

// Taken whole: a side that deleted the file, a binary file, or an INI file in UTF-16 that the
// single-byte merge would damage.
bool mergesWhole(const FileMerge& f) {
    // A side without the file has deleted it, which cannot be merged line by line.
    if (!f.ours || !f.theirs) return true;
    if (f.kind == ConfigFileKind::Binary) return true;
    // A UTF-16 little-endian byte order mark on either side marks the file as UTF-16.
    return f.kind == ConfigFileKind::Ini &&
           (f.ours->starts_with("\xFF\xFE") || f.theirs->starts_with("\xFF\xFE"));
}

struct Merged {
    std::optional<std::string> text;  // none: the file goes
    std::vector<merge::Conflict> conflicts;
};

Merged mergeFile(const FileMerge& f, merge::Choices choices) {
    // Our side is unchanged since the base, so the server's version wins, including none, which
    // deletes the file.
    if (f.ours == f.base) return {f.theirs, {}};
    if (f.ours == f.theirs) return {f.ours, {}};
    if (mergesWhole(f)) {
        merge::Conflict whole{"(whole file)", sizeText(f.base), sizeText(f.ours),
                              sizeText(f.theirs)};
        // A whole-file conflict is decided by the first choice alone; with no choices our side is
        // kept, which is how findServerChanges counts conflicts without deciding them.
        const bool theirs = !choices.empty() && choices.front() == merge::Side::Theirs;
        return {theirs ? f.theirs : f.ours, {std::move(whole)}};
    }
    // An absent base becomes an empty view, so a file that both sides added is merged against
    // nothing.
    const std::string_view base = f.base ? std::string_view(*f.base) : std::string_view();
    merge::Result r;
    switch (f.kind) {
        case ConfigFileKind::Ini:
            // The predicate tells the merge which keys are scrambled settings.
            r = merge::mergeIni(base, *f.ours, *f.theirs, choices,
                                [&f](std::string_view section, std::string_view key) {
                                    return isSecretSetting(f.name, section, key);
                                });
            break;
        case ConfigFileKind::Accounts:
            r = merge::mergeAccounts(base, *f.ours, *f.theirs, choices);
            break;
        case ConfigFileKind::Lines:
        case ConfigFileKind::Binary:
            r = merge::mergeLines(base, *f.ours, *f.theirs, choices,
                                  equalsNoCase(f.name, fileid::fileName(fileid::kMultiFetch))
                                      ? merge::ShownLine(shownMultiFetchLine)
                                      : merge::ShownLine());
            break;
    }
    return {std::move(r.text), std::move(r.conflicts)};
}

}  // namespace

std::size_t ServerChanges::conflictCount() const {
    std::size_t n = 0;
    for (const FileMerge& f : files) n += f.conflicts.size();
    return n;
}

ServerChanges findServerChanges(const fs::path& base, const fs::path& workDir,
                                const fs::path& server) {
    ServerChanges changes;
    for (const std::string& name : namesIn({&base, &server})) {
        FileMerge f;
        f.name = name;
        f.base = contentOf(base, name);
        f.theirs = contentOf(server, name);
        // A file the server left unchanged is skipped, whatever the work directory did to it.
        if (f.base == f.theirs) continue;
        f.ours = contentOf(workDir, name);
        // The base is dereferenced only when theirs and ours are both absent; theirs being absent
        // means the base differs from it and so holds content.
        const std::string& sample = f.theirs ? *f.theirs : f.ours ? *f.ours : *f.base;
        f.kind = classifyConfigFile(name, sample, sample.size());
        // Only the conflicts are kept here; the text is merged again in applyServerChanges once
        // the choices are known.
        f.conflicts = mergeFile(f, {}).conflicts;
        changes.files.push_back(std::move(f));
    }
    return changes;
}

std::string applyServerChanges(const ServerChanges& changes, std::span<const merge::Side> choices,
                               const fs::path& workDir) {
    std::vector<FileReplacement> writes;
    std::vector<fs::path> removals;
    std::size_t next = 0;
    for (const FileMerge& f : changes.files) {
        // Each file takes the next f.conflicts.size() choices, clamped to what remains: conflicts
        // of 2 and 1 with choices [T, O, T] give [T, O] and [T].
        const std::size_t from = std::min(next, choices.size());
        Merged m = mergeFile(
            f, choices.subspan(from, std::min(f.conflicts.size(), choices.size() - from)));
        next += f.conflicts.size();
        fs::path target = findNoCase(workDir, f.name);
        // A file missing from the work directory is created under the server's spelling of its
        // name.
        if (target.empty()) target = workDir / f.name;
        if (!m.text) {
            // A deletion touches the work directory only when the file exists there.
            if (f.ours) removals.push_back(target);
        } else if (m.text != f.ours) {
            writes.push_back({target, std::move(*m.text)});
        }
    }
    // The server's files hold scrambled credentials: owner only, as the work directory.
    if (std::string error = replaceFilesAtomically(writes, 0600); !error.empty()) return error;
    for (const fs::path& file : removals) {
        std::error_code ec;
        // remove returns false without an error when the file is already gone; that is not treated
        // as a failure.
        if (!fs::remove(file, ec) && ec) return "Could not remove " + file.string();
    }
    return {};
}

std::string conflictListing(const ServerChanges& changes) {
    std::string out;
    // Continuation lines are indented by the label width plus two, so a 12-character label like
    // "downloaded: " leaves 14 spaces on later lines.
    auto side = [&out](const char* label, const std::string& text) {
        out.append("  ").append(label);
        for (char c : text) {
            out += c;
            if (c == '\n') out.append(std::string(std::string_view(label).size() + 2, ' '));
        }
        out += '\n';
    };
    for (const FileMerge& f : changes.files)
        for (const merge::Conflict& c : f.conflicts) {
            out.append(f.name).append(" ").append(c.where).append("\n");
            side("downloaded: ", merge::shown(c, c.base));
            side("this copy:  ", merge::shown(c, c.ours));
            side("server:     ", merge::shown(c, c.theirs));
        }
    return out;
}

}  // namespace tv
