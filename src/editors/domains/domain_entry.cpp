/*
 * Converts between the sections of the domains file and the rows of the secondary domain list, and
 * checks an entry before it joins that list. `readDomainRows` and `writeDomainRows` both walk
 * `kDomainKeys`, so a key added to that table is read and written alike. `writeDomainRows` puts
 * every set call inside one store batch. `checkDomainEntry` applies its rules in sequence and
 * stops at the first refusal.
 */
#include "editors/domains/domain_entry.h"

#include "common/ipv4.h"
#include "common/strings.h"
#include "platform/file_names.h"
#include "store/domain_in_use.h"
#include "store/file_ids.h"
#include "store/secondary_domains.h"
#include "store/settings.h"

#include <array>

namespace tv {

namespace {

// One key of a domain's section: the column it fills, its key name, its default and length limit
// for `getString`, and whether it is a Yes/No flag. Flags are read with `getBool` and a false
// default, so their `def` and `maxChars` are never consulted.
struct DomainKey {
    DomainColumn column;
    std::string_view key;
    std::string_view def;
    std::size_t maxChars;
    bool flag;
};

// The name column has no entry here because it is the section name itself.
constexpr std::array<DomainKey, 6> kDomainKeys = {{
    {kDomainIp, "IP", "127.0.0.1", 19, false},
    {kDomainBind, "Bind", "No", 0, true},
    {kDomainMaxInactive, "MaxInactive", "0", 3, false},
    {kDomainMaxMessageAge, "MaxMessageAge", "0", 3, false},
    {kDomainMaxDeletedImapAge, "MaxDeletedIMAPMessageAge", "0", 3, false},
    {kDomainRecurseImap, "RecurseIMAP", "No", 0, true},
}};

constexpr std::string_view kYes = "Yes";
constexpr std::string_view kNo = "No";

}  // namespace

std::vector<TableRow> readDomainRows(KeyStore& store) {
    std::vector<TableRow> rows;
    for (std::string& domain : secondaryDomains(store)) {
        TableRow row(kDomainColumns);
        for (const DomainKey& k : kDomainKeys)
            row[k.column] =
                k.flag ? std::string(store.getBool(domain, k.key, false, fileid::kDomains) ? kYes
                                                                                           : kNo)
                       : store.getString(domain, k.key, k.def, k.maxChars, fileid::kDomains);
        // The name is moved in only after the lookups above, which still read `domain`.
        row[kDomainName] = std::move(domain);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string writeDomainRows(KeyStore& store, const std::vector<TableRow>& rows) {
    store.beginBatch();
    bool written = true;
    for (const TableRow& row : rows) {
        for (const DomainKey& k : kDomainKeys) {
            // The set call comes before `&& written`, so every key is still attempted after an
            // earlier failure; with the operands swapped, short-circuiting would skip the rest.
            written =
                (k.flag
                     ? store.setBool(row[kDomainName], k.key, startsWithNoCase(row[k.column], "Y"),
                                     fileid::kDomains)
                     : store.setString(row[kDomainName], k.key, row[k.column], fileid::kDomains)) &&
                written;
        }
    }
    const std::vector<std::string> failed = store.commitBatch();
    if (failed.empty() && written) return {};
    // Names the first file the batch could not commit, or the domains file when the commit
    // succeeded but a set call failed.
    return "Could not write " + (failed.empty() ? store.path(fileid::kDomains) : failed.front());
}

std::optional<TableRow> checkDomainEntry(TableRow entry, const DomainEntryContext& context,
                                         Prompter& prompter) {
    const auto refuse = [&prompter](std::string_view text) -> std::optional<TableRow> {
        prompter.inform(std::string(text));
        return std::nullopt;
    };
    std::string& name = entry[kDomainName];
    std::string& ip = entry[kDomainIp];
    // An empty IP is filled before the format check, so the primary domain's IP must parse as
    // well.
    if (ip.empty()) ip = Settings(context.store).get(Setting::DomainDomainIP);
    if (!parseIpv4(ip)) return refuse(kInvalidIp);
    if (name.empty()) return refuse(kEmptyDomainName);
    // The name becomes a section, a part of file names and of every address of the domain.
    if (name.find_first_of("@ ") != std::string::npos || !isSafeFileStem(name))
        return refuse(kInvalidDomainName);
    for (const DomainColumn days :
         {kDomainMaxInactive, kDomainMaxMessageAge, kDomainMaxDeletedImapAge})
        if (entry[days].empty()) entry[days] = "0";
    // True for an Add, or for a Replace whose name differs from the replaced row ignoring case; a
    // Replace that keeps its name is not checked against the store.
    const bool renamed =
        !context.replaced || !equalsNoCase(context.rows[*context.replaced][kDomainName], name);
    if (renamed && isDomainInUse(context.store, name)) return refuse(kDomainInUse);
    // Comparing `i` with an empty optional is always unequal, so an Add checks every row. For
    // example, replacing row 2 with row 2's own name passes, while replacing it with row 0's name
    // is refused.
    for (std::size_t i = 0; i < context.rows.size(); ++i)
        if (i != context.replaced && equalsNoCase(context.rows[i][kDomainName], name))
            return refuse(kDomainListed);
    return entry;
}

}  // namespace tv
