/*
 * Holds every rule of the alias table in one record. load reads the options through a
 * KeyStoreSource and the alias lines through readAliasFile, optionally keeping only the lines of
 * one account. add checks the two fields in a fixed order and appends a line. edit, remove, moveUp
 * and moveDown rework the lines in place. save writes the options and the file back only for the
 * full list, and it rewrites the file only when the lines differ from loadedLines_, the snapshot
 * taken by load.
 */
#include "editors/rules/alias_data.h"

#include "common/strings.h"
#include "common/wildcard.h"
#include "editors/rules/alias_file.h"
#include "store/key_store_source.h"

#include <algorithm>

namespace tv {

namespace {

constexpr const char* kBothValues =
    "You must enter both values first.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kReserved =
    "That name is reserved for Tervane, please pick another one.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kNotComplete =
    "You must use complete email addresses (they must contain the '@' symbol).\r\n\r\n"
    "Click 'Ok' to continue";
constexpr const char* kNoEquals = "Can't use '=' character.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kNoQuestionMark =
    "You can't use the '?' wildcard in the 'Actual Address' value.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kInUse = "That alias is already in use.\r\n\r\nClick 'Ok' to continue";

// The alias appears twice in the text, once as the name being used and once as the address already
// defined.
std::string conflictText(const std::string& alias) {
    return "Using " + alias +
           " would create an alias that conflicts with an existing account or mailing list.  "
           "The address " +
           alias + " has previously been defined.\r\n\r\nClick 'Ok' to continue";
}

// The server's reserved probe mailbox; the check is case-sensitive as the server's is.
constexpr std::string_view kReservedMailbox = "XyZZy@";

// A drop-down choice "address (full name)" stands for its address.
std::string withoutFullName(const std::string& actual) {
    const std::size_t open = actual.find(" (");
    if (open == std::string::npos || actual.back() != ')') return actual;
    return actual.substr(0, open);
}

// Blanks become '_' except in an address with a quoted local part, which may hold them.
std::string withoutBlanks(std::string text) {
    if (countChar(text, '"') != 2) std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

}  // namespace

// "&Add" and the list's "&Filter:" share the window, so two options take later letters.
std::span<const Binding> aliasOptionBindings() {
    // The order here sets both the dialog's rows and the order AliasPage adds them in.
    static const Binding table[] = {
        checkBox(Setting::SpecialRelayAliasedMail,
                 "It's O&K to relay mail for aliases that include foreign domains"),
        checkBox(Setting::SpecialAddrMatchPreemptsAlias,
                 "Aliases are &ignored if address matches an existing account or mailing list"),
        checkBox(Setting::SpecialAliasesAllowedInLists,
                 "Fully &qualified aliases (no wildcards) are allowed to be list members"),
        checkBox(Setting::SpecialSecurePostmasterAlias,
                 "&MAIL FROM 'Postmaster' requires an authenticated session"),
        checkBox(Setting::SpecialIPShieldHonorsAliases, "I&P Shield honors aliases"),
    };
    return table;
}

// The options record is built from the same bindings the page's controls use, so the two match
// field by field.
AliasEditorData::AliasEditorData() : options(aliasOptionBindings()) {}

void AliasEditorData::load(KeyStore& store, std::string_view filter) {
    KeyStoreSource source(store);
    options.load(source);
    fullList = filter.empty();
    lines.clear();
    for (std::string& line : readAliasFile(store)) {
        if (fullList || wildcardMatch(actualPattern(line), filter))
            lines.push_back(std::move(line));
    }
    // A filtered load presets the actual-address field with the account, so new aliases lead to it
    // by default.
    if (!fullList) actual = filter;
    // For a filtered list this snapshot is the subset, but save returns before comparing it in
    // that case.
    loadedLines_ = lines;
}

void AliasEditorData::loadChoices(AliasDirectory& directory) {
    choices.clear();
    for (const AccountName& account : directory.accounts())
        choices.push_back(account.address + " (" + account.fullName + ")");
    // stable_sort keeps database order among names that are equal apart from case.
    std::stable_sort(
        choices.begin(), choices.end(),
        [](const std::string& a, const std::string& b) { return toLower(a) < toLower(b); });
}

bool AliasEditorData::add(Prompter& prompter, AliasDirectory& directory) {
    // The fields are cleaned first, so every check sees the text that would be stored.
    const std::string newAlias = withoutBlanks(alias);
    const std::string newActual = withoutBlanks(withoutFullName(actual));

    const auto refuse = [&](const std::string& text) {
        prompter.inform(text);
        return false;
    };
    // Checks run in this order and only the first failure is shown. An empty field is reported
    // before a missing '@', for instance.
    if (newAlias.empty() || newActual.empty()) return refuse(kBothValues);
    if (newAlias.find(kReservedMailbox) != std::string::npos) return refuse(kReserved);
    if (newAlias.find('@') == std::string::npos || newActual.find('@') == std::string::npos)
        return refuse(kNotComplete);
    if (newActual.find('=') != std::string::npos || newAlias.find('=') != std::string::npos)
        return refuse(kNoEquals);
    // '?' is refused only on the actual side; '*' stays allowed there, as the page's hint
    // describes.
    if (newActual.find('?') != std::string::npos) return refuse(kNoQuestionMark);
    if (directory.accountExists(newAlias) || directory.listExists(newAlias))
        return refuse(conflictText(newAlias));
    const bool inUse = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return equalsNoCase(aliasBeforeLastEquals(line), newAlias);
    });
    if (inUse) return refuse(kInUse);

    const std::string line = aliasLine(newAlias, newActual);
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
    // Only the alias field is cleared; the actual address stays, so several aliases can be added
    // for one address in a row.
    alias.clear();
    return true;
}

void AliasEditorData::edit(std::size_t index) {
    // The line is copied before the erase, which would otherwise invalidate it; at() throws for an
    // index past the end.
    const std::string line = lines.at(index);
    alias = aliasPart(line);
    actual = actualPart(line);
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
}

void AliasEditorData::remove(std::vector<std::size_t> indices, AliasDirectory& directory,
                             const Progress& progress) {
    // Indices are sorted, deduplicated and cut to the list's size before anything is erased. With
    // 6 lines, {4, 1, 1, 9} becomes {1, 4}.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    std::erase_if(indices, [&](std::size_t i) { return i >= lines.size(); });
    // Each removal moves the later lines up by one.
    for (std::size_t done = 0; done < indices.size(); ++done) {
        const auto at = lines.begin() + static_cast<std::ptrdiff_t>(indices[done] - done);
        const std::string line = std::move(*at);
        lines.erase(at);
        directory.deleteFromAddressBook(addressBookAlias(line));
        // total is the cleaned count, so it is at least 1 whenever progress is called.
        if (progress) progress(done + 1, indices.size());
    }
}

std::size_t AliasEditorData::moveUp(std::size_t index) {
    // The first line and any out-of-range index come back unchanged.
    if (index == 0 || index >= lines.size()) return index;
    std::swap(lines[index - 1], lines[index]);
    return index - 1;
}

std::size_t AliasEditorData::moveDown(std::size_t index) {
    // Covers both the last line and anything past it: with 3 lines, moveDown(2) returns 2.
    if (index + 1 >= lines.size()) return index;
    std::swap(lines[index], lines[index + 1]);
    return index + 1;
}

std::string AliasEditorData::save(KeyStore& store) const {
    // A filtered list returns at once with no error, so neither options nor file are written
    // through here.
    if (!fullList) return {};
    KeyStoreSource source(store);
    options.save(source);
    // When the options cannot be committed the error is returned and the file is not touched.
    if (std::string error = source.commit(); !error.empty()) return error;
    // An unchanged table keeps its file as it is, comments and all.
    return lines == loadedLines_ ? std::string() : writeAliasFile(store, lines);
}

}  // namespace tv
