#pragma once
// Three-way merges of one configuration file: base is the file as last downloaded, ours the
// work directory's, theirs the server's now. Changes of one side to what the other left alone
// are taken; both sides changing one item differently is a conflict, settled by a choice of
// side per conflict. The result keeps the form of ours: its line ends, its order, its comments,
// with what theirs added after it.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv::merge {

enum class Side { Ours, Theirs };

struct Conflict {
    std::string where;  // "[Section] Key", "lines 4-6", "account a@b.c: password"
    // The item on each side; none where that side has no such item (deleted, or never added).
    std::optional<std::string> base, ours, theirs;
    bool secret = false;  // a scrambled value: never shown
    bool operator==(const Conflict&) const = default;
};

struct Result {
    std::string text;  // every conflict settled by its choice
    std::vector<Conflict> conflicts;
};

// Choices settle the conflicts in the order a merge without choices lists them; a conflict
// without a choice keeps ours.
using Choices = std::span<const Side>;

// Whether [section] key holds a secret.
using SecretKey = std::function<bool(std::string_view section, std::string_view key)>;

// INI files key by key, names compared as the profile functions compare them. A section added
// on both sides merges key by key; one deleted on one side goes when the other left its keys
// alone.
Result mergeIni(std::string_view base, std::string_view ours, std::string_view theirs,
                Choices choices = {}, const SecretKey& secret = {});

// How a conflict shows one line of a file that holds secrets in its lines.
using ShownLine = std::function<std::string(std::string_view line)>;

// Files of lines in their order (lists, tables, aliases). Lines added at one place by both
// sides are all kept, ours first; a run of lines changed differently on both sides is a
// conflict.
Result mergeLines(std::string_view base, std::string_view ours, std::string_view theirs,
                  Choices choices = {}, const ShownLine& shownLine = {});

// The account database: one record per line, keyed by its address (the first '|' field,
// ignoring case), merged field by field when both sides changed one account. The password
// field is secret.
Result mergeAccounts(std::string_view base, std::string_view ours, std::string_view theirs,
                     Choices choices = {});

// How a conflict shows a side's item: "(none)" for no item, "(secret changed)" for a secret
// that differs from base, "(secret)" for one that does not; else the item.
std::string shown(const Conflict& conflict, const std::optional<std::string>& item);

}  // namespace tv::merge
