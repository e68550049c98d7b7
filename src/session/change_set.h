#pragma once
// What changed between two versions of the configuration: file by file, in each file's own
// terms (INI keys section by section, added and removed lines, accounts and their fields, or
// sizes). Secret values never enter a change set: a secret that changed is only marked so.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/line_diff.h"
#include "session/config_file_kind.h"

namespace tv {

// One INI key, or one field of an account. A missing value means the key or field is absent.
struct ValueChange {
    std::string section;  // the INI section; empty for an account's field
    std::string name;
    std::optional<std::string> before;
    std::optional<std::string> after;
    bool secret = false;  // before and after left empty: shown as kSecretChanged
    bool operator==(const ValueChange&) const = default;
};

struct AccountChange {
    enum class Kind { Added, Removed, Changed };
    Kind kind = Kind::Changed;
    std::string address;
    std::vector<ValueChange> fields;  // of a changed account
    bool operator==(const AccountChange&) const = default;
};

struct LineHunk {
    DiffHunk at;
    std::vector<std::string> removed;  // secret fields hidden
    std::vector<std::string> added;
    bool operator==(const LineHunk&) const = default;
};

struct FileChange {
    enum class Kind { Added, Removed, Changed };
    std::string name;
    Kind kind = Kind::Changed;
    ConfigFileKind type = ConfigFileKind::Lines;
    std::vector<ValueChange> keys;        // Ini
    std::vector<LineHunk> hunks;          // Lines
    std::vector<AccountChange> accounts;  // Accounts
    std::uintmax_t sizeBefore = 0;        // every kind
    std::uintmax_t sizeAfter = 0;
};

struct ChangeSet {
    std::vector<FileChange> files;  // sorted by name
    bool empty() const { return files.empty(); }
};

// The change of one file from `before` to `after` (either may be missing); none when their
// bytes are equal. The file's name decides the secrets and, with its content, its kind.
std::optional<FileChange> compareFile(const std::filesystem::path& before,
                                      const std::filesystem::path& after);

// Every configuration file of the two directories (configurationFiles), matched by name
// ignoring case.
ChangeSet compareDirectories(const std::filesystem::path& before,
                             const std::filesystem::path& after);

// "old -> new" with "(absent)" for a missing value, or kSecretChanged for a secret.
std::string changeText(const ValueChange& change);

// As text: "--- before/NAME" and "+++ after/NAME" (or /dev/null) before each file, then
// "@@ -a,b +c,d @@" hunks of "-" and "+" lines, "[Section] Key: old -> new" lines, account
// lines "+ address", "- address", "address Field: old -> new", or a size line.
std::string formatChangeSet(const ChangeSet& changes);

}  // namespace tv
