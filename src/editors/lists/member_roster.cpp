/*
 * Holds the member rows of the list being edited, together with the checks, edits, sorting, import
 * and export that work on them. A case-insensitive set of the rows' addresses is built only when a
 * lookup first needs it. Once it exists, add inserts into it, and remove discards it, so lookups
 * stay in step with rows_. Typed and imported addresses pass the same addressOf and refusal steps,
 * so both refuse the same inputs. Export parses each line it writes the way the import does and
 * keeps only members whose fields come back equal, and a welcome is queued as a directive rather
 * than sent.
 */
#include "editors/lists/member_roster.h"

#include "common/csv.h"
#include "editors/accounts/account_import.h"
#include "session/pending_directives.h"

#include <algorithm>
#include <fstream>

namespace tv {

namespace {

// Longest field kept, in bytes: typed addresses, real names and imported fields are cut to it, and
// export leaves out a member whose address or real name is longer.
constexpr std::size_t kFieldMax = 255;
// Only this much of the first line is searched for the Email field, shown in the confirmation and
// split into field names.
constexpr std::size_t kBaselineMax = 5000;
// Each import line is cut to this many bytes before it is parsed, so export leaves out a member
// whose line is longer.
constexpr std::size_t kImportLineMax = 512;

// An empty field between two commas after a quoted one becomes an empty quoted field.
std::string withEmptyFieldsQuoted(std::string line) {
    // Searches again from the start after each replacement, so runs chain: "a",,, becomes "a","",,
    // and then "a","","", leaving only the trailing field unquoted.
    for (std::size_t at = line.find("\",,"); at != std::string::npos; at = line.find("\",,"))
        line.replace(at, 3, "\",\"\",");
    return line;
}

// Position of the field of that name in the baseline's fields; -1 when there is none.
long fieldIndex(const std::vector<std::string>& names, std::string_view name) {
    // Names are trimmed and compared ignoring case, and the first match wins when the baseline
    // names a field twice; the signed result lets -1 stand for a missing field.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (equalsNoCase(trim(names[i]), name)) return static_cast<long>(i);
    return -1;
}

std::string fieldAt(const std::vector<std::string>& fields, long index) {
    // A missing field, from index -1 or from a line with fewer fields than the baseline, reads as
    // empty; a present one is cut to kFieldMax.
    if (index < 0 || static_cast<std::size_t>(index) >= fields.size()) return {};
    return fields[static_cast<std::size_t>(index)].substr(0, kFieldMax);
}

// Bytes 0x00 to 0x1F and 0x7F count; bytes from 0x80 up, such as those of UTF-8 sequences, are not
// control characters here.
bool isControl(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
}

}  // namespace

// Rows are kept in the order given; the address set is not built yet and changed_ starts false.
MemberRoster::MemberRoster(std::string listAddress, std::vector<ListMember> members)
    : listAddress_(std::move(listAddress)), rows_(std::move(members)) {}

// Built from every row on the first call and sized for the row count; later, add and remove keep
// it current, and sort leaves the addresses as they are.
const NoCaseSet& MemberRoster::addresses() const {
    if (!addresses_) {
        addresses_.emplace(rows_.size());
        for (const ListMember& m : rows_) addresses_->insert(m.address);
    }
    return *addresses_;
}

std::string MemberRoster::addressOf(std::string_view typed) {
    // Cut to kFieldMax first, then trimmed, cut at the first space and trimmed again: "  name Bob"
    // gives "name".
    typed = typed.substr(0, kFieldMax);
    return trim(cutAtFirst(trim(typed), ' '));
}

std::optional<std::string> MemberRoster::refusal(const std::string& address) const {
    // An empty address, or one starting with the reserved prefix in any case, is refused silently;
    // the empty message lets callers skip the prompt or log a generic reason.
    if (address.empty() || startsWithNoCase(address, "Tervane")) return "";
    // Control characters would break the member line, and with it the list file.
    if (address.find_first_of(" !,|") != std::string::npos ||
        std::any_of(address.begin(), address.end(), isControl))
        return kInvalidCharacters;
    // The checks run in order, so an address with a space and no '@' reports invalid characters,
    // not an incomplete address; the list's own address is compared ignoring case.
    if (equalsNoCase(address, listAddress_)) return kOwnAddress;
    if (address.find('@') == std::string::npos) return kIncomplete;
    return std::nullopt;
}

// A silent refusal returns empty with no message even when quiet is false, and an address already
// listed returns empty with no message at all, so the result alone does not tell a duplicate from
// a refusal.
std::string MemberRoster::check(std::string_view typed, bool quiet, MemberMode& mode,
                                Prompter& prompter) const {
    std::string address = addressOf(typed);
    if (const auto why = refusal(address)) {
        if (!quiet && !why->empty()) prompter.inform(*why);
        return {};
    }
    // Set before the duplicate test, so mode turns to post only even when the wildcard address is
    // already listed and empty is returned.
    if (address.find("*@") != std::string::npos) mode = MemberMode::PostOnly;
    if (addresses().contains(address)) return {};
    return address;
}

// No check is made here; check and importFile keep refused and duplicate addresses out before
// calling. realName is cut to kFieldMax before trimming, and fullNameOf is asked only when the
// trimmed name is empty and a function was given.
void MemberRoster::add(std::string address, std::string_view realName, MemberMode mode,
                       const std::function<std::string(const std::string&)>& fullNameOf) {
    std::string name = trim(realName.substr(0, std::min(realName.size(), kFieldMax)));
    if (name.empty() && fullNameOf) name = fullNameOf(address);
    // Inserted only when the set exists; otherwise the next lookup builds it from rows_, including
    // this row.
    if (addresses_) addresses_->insert(address);
    rows_.push_back({std::move(address), std::move(name), mode});
    changed_ = true;
}

void MemberRoster::remove(std::vector<std::size_t> positions) {
    // Positions are sorted, made unique and erased from the highest down, so an erasure never
    // shifts a position still to come, and positions past the end are skipped. Rows {a, b, c} with
    // positions {2, 0, 2} erase c, then a, leaving {b}.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        if (*it >= rows_.size()) continue;
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(*it));
        changed_ = true;
    }
    // Dropped even when nothing was erased; the next lookup rebuilds it.
    addresses_.reset();
}

void MemberRoster::toggle(std::span<const std::size_t> positions, MemberMode mode) {
    // A position given twice toggles twice and ends where it began, though changed_ is still set;
    // a row in some third mode takes mode.
    for (std::size_t i : positions) {
        if (i >= rows_.size()) continue;
        MemberMode& now = rows_[i].mode;
        now = now == mode ? MemberMode::Normal : mode;
        changed_ = true;
    }
}

void MemberRoster::sort(int column, bool ascending) {
    // Any column other than 0 or 1 sorts by the mode's text.
    const auto key = [column](const ListMember& m) -> std::string_view {
        return column == 0   ? std::string_view(m.address)
               : column == 1 ? std::string_view(m.realName)
                             : modeText(m.mode);
    };
    // Every key folded once, into one buffer, rather than at every comparison.
    std::string folded;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // in folded: start, length
    spans.reserve(rows_.size());
    for (const ListMember& m : rows_) {
        const std::string_view k = key(m);
        spans.emplace_back(folded.size(), k.size());
        // lowerAscii folds only ASCII letters, so other bytes compare as they are.
        for (char c : k) folded += lowerAscii(c);
    }
    const auto keyOf = [&](std::size_t i) {
        return std::string_view(folded).substr(spans[i].first, spans[i].second);
    };
    std::vector<std::size_t> order(rows_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Descending swaps the arguments instead of negating, so the comparison stays strict and
    // stable_sort keeps rows with equal keys in their present order either way. Sorting does not
    // set changed_.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return ascending ? keyOf(a) < keyOf(b) : keyOf(b) < keyOf(a);
    });
    std::vector<ListMember> sorted;
    sorted.reserve(rows_.size());
    // Rows are moved out in the new order into a fresh vector that then replaces rows_.
    for (std::size_t i : order) sorted.push_back(std::move(rows_[i]));
    rows_ = std::move(sorted);
}

MemberImportResult MemberRoster::importFile(
    const std::filesystem::path& file, MemberMode mode, Prompter& prompter,
    const std::function<std::string(const std::string&)>& fullNameOf,
    const std::function<void(std::string_view)>& progress,
    const std::function<void(const std::string&)>& log) {
    MemberImportResult result;
    std::ifstream in(file, std::ios::binary);
    ImportLineReader reader(in);
    // With no first line the baseline is empty, so it fails the Email search and the import ends
    // with ran still false.
    std::optional<ImportLineReader::Line> first = reader.next();
    const std::string baseline = first ? first->text.substr(0, kBaselineMax) : std::string();
    // The quoted word "Email" is looked for anywhere in the baseline, ignoring case, before the
    // baseline is parsed.
    if (searchNoCase(baseline, "\"Email\"") == std::string::npos) {
        prompter.inform(kNoEmailField);
        return result;
    }
    if (!prompter.ask("Tervane will use the following as the baseline for the import "
                      "process:\r\n\r\n" +
                      baseline + "\r\n\r\nIs this acceptable?"))
        return result;
    result.ran = true;
    const std::vector<std::string> names = csvFields(baseline);
    // If the quoted word appears but no field is named Email, emailAt is -1, every address reads
    // empty and each line counts as failed. Without a FullName field, every name reads empty and
    // falls back to fullNameOf.
    const long emailAt = fieldIndex(names, "Email");
    const long nameAt = fieldIndex(names, "FullName");
    while (std::optional<ImportLineReader::Line> line = reader.next()) {
        // Blank lines are skipped without counting as added or failed.
        if (line->text.empty()) continue;
        const std::string text = withEmptyFieldsQuoted(line->text.substr(0, kImportLineMax));
        const std::vector<std::string> fields = csvFields(text);
        const std::string typed = fieldAt(fields, emailAt);
        // progress sees the field as read, before addressOf cuts it.
        if (progress) progress(typed);
        MemberMode lineMode = mode;
        std::string address = addressOf(typed);
        const auto why = refusal(address);
        // addresses() has been built by now and add inserts into it, so a second line with an
        // address already imported counts as a duplicate.
        if (why || addresses().contains(address)) {
            ++result.failed;
            // A duplicate is logged as "already a member", a silent refusal with a generic reason,
            // and any other refusal with its message.
            if (log)
                log("Line " + std::to_string(line->number) + ": \"" + address + "\" not added: " +
                    (!why           ? std::string("already a member")
                     : why->empty() ? std::string("not an address that can be a member")
                                    : *why));
            continue;
        }
        // Post only for wildcard members is decided per line; other lines take the mode passed in.
        if (address.find("*@") != std::string::npos) lineMode = MemberMode::PostOnly;
        add(std::move(address), fieldAt(fields, nameAt), lineMode, fullNameOf);
        ++result.added;
    }
    return result;
}

MemberExport exportMembers(std::span<const ListMember> members) {
    // The baseline row is written as is; only member rows are tested.
    std::vector<std::vector<std::string>> rows{{"Email", "FullName", "Type"}};
    MemberExport result;
    for (const ListMember& member : members) {
        std::vector<std::string> fields{member.address, member.realName,
                                        std::string(modeText(member.mode))};
        const std::string line = csvLine(fields);
        // The line is parsed as importFile would, after a cut that the size test makes a no-op. A
        // real name holding a line break has a control byte, so its member is left out.
        const bool readBack =
            member.address.size() <= kFieldMax && member.realName.size() <= kFieldMax &&
            line.size() <= kImportLineMax && std::none_of(line.begin(), line.end(), isControl) &&
            csvFields(withEmptyFieldsQuoted(line)) == fields;
        if (readBack)
            rows.push_back(std::move(fields));
        else
            result.leftOut.push_back(member.address);
    }
    result.text = csvText(rows);
    return result;
}

// Only appends the directive; list and member go in as given, separated by single spaces.
void queueWelcome(PendingDirectives& pending, std::string_view list, std::string_view member) {
    pending.append("+LIST WELCOME " + std::string(list) + " " + std::string(member));
}

}  // namespace tv
