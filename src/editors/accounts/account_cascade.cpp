/*
 * Carries an account rename or deletion into the files that name the account's address: aliases,
 * multi-fetch entries and mailing-list member files. Before any change, keep snapshots the alias
 * and multi-fetch files and the list files that hold one of the addresses. Every later step that
 * fails rolls all of them back through restoreAfter. The caller's store or delete callback runs
 * last, after the file changes succeeded. Address-book entries are removed only once the whole
 * deletion has succeeded, and that removal is not rolled back.
 */
#include "editors/accounts/account_cascade.h"

#include "common/atomic_file.h"
#include "common/file_snapshot.h"
#include "common/strings.h"
#include "editors/rules/alias_directory.h"
#include "editors/rules/alias_file.h"
#include "editors/rules/alias_rules.h"
#include "session/program_libraries.h"
#include "store/file_ids.h"
#include "store/list_files.h"
#include "store/list_member_lines.h"
#include "store/multifetch_entries.h"

#include <utility>

namespace tv {

namespace fs = std::filesystem;

// store and libraries are held by reference and must outlive the cascade.
AccountCascade::AccountCascade(KeyStore& store, fs::path workDir, ProgramLibraries& libraries)
    : store_(store), workDir_(std::move(workDir)), libraries_(libraries) {}

std::string AccountCascade::keep(const NoCaseSet& addresses, FileSnapshot& snapshot,
                                 std::vector<ListFile>& lists) {
    // Both files are snapshotted even when they do not exist, so a step that creates one can have
    // it removed again.
    for (const int file : {fileid::kAliases, fileid::kMultiFetch}) {
        const fs::path path = store_.path(file);
        if (!snapshot.keep(path)) return "Could not read " + path.string();
    }
    // One address: a plain search rules most lists out before their lines are read.
    const std::string* only = addresses.size() == 1 ? &*addresses.begin() : nullptr;
    return forEachListFile(workDir_, [&](const fs::path& path) -> std::string {
        std::string content;
        if (!readWholeFile(path, content)) return "Could not read " + path.string();
        // For a single address, a substring miss proves it is no member, and the line parse is
        // skipped; a hit still needs hasMemberIn.
        if ((only && searchNoCase(content, *only) == std::string::npos) ||
            !hasMemberIn(content, addresses))
            return {};
        // The snapshot gets a copy before the content is moved into the list, so this order must
        // stay.
        snapshot.keep(path, content);
        lists.push_back({path, std::move(content)});
        return {};
    });
}

std::string AccountCascade::rename(std::string_view from, std::string_view to,
                                   const StoreAccount& storeAccount) {
    FileSnapshot snapshot;
    std::vector<ListFile> lists;
    if (std::string error = keep(NoCaseSet{std::string(from)}, snapshot, lists); !error.empty())
        return error;
    // The aliases change first, then each list, then the multi-fetch entries, and the account
    // itself last. Any failure restores every file kept above.
    if (std::string error = redirectAliases(store_, from, to); !error.empty())
        return snapshot.restoreAfter(std::move(error));
    for (ListFile& list : lists) {
        moveMemberLines(list.content, from, to);
        if (std::string error = replaceFileAtomically(list.path, list.content); !error.empty())
            return snapshot.restoreAfter(std::move(error));
    }
    if (std::string error = moveMultiFetchEntries(store_, from, to); !error.empty())
        return snapshot.restoreAfter(std::move(error));
    // Storing the account comes last, so a refusal there still leaves every file as it was.
    if (std::string error = storeAccount(); !error.empty())
        return snapshot.restoreAfter(std::move(error));
    return {};
}

std::string AccountCascade::remove(const NoCaseSet& addresses, const StoreAccount& deleteAccounts) {
    FileSnapshot snapshot;
    std::vector<std::string> dropped;
    if (std::string error = removeWithin(addresses, deleteAccounts, snapshot, dropped);
        !error.empty())
        return snapshot.restoreAfter(std::move(error));
    // Only lines dropped by a deletion that fully succeeded reach the address book.
    forgetInAddressBook(dropped);
    return {};
}

std::string AccountCascade::removeWithin(const NoCaseSet& addresses,
                                         const StoreAccount& deleteAccounts, FileSnapshot& snapshot,
                                         std::vector<std::string>& dropped) {
    std::vector<ListFile> lists;
    if (std::string error = keep(addresses, snapshot, lists); !error.empty()) return error;
    if (std::string error = dropAliasesOf(store_, addresses, dropped); !error.empty()) return error;
    if (std::string error = dropMultiFetchEntries(store_, addresses); !error.empty()) return error;
    // The library is asked only when some list file holds one of the addresses. The C strings
    // point into the set, which lives through the call.
    if (!lists.empty()) {
        std::vector<const char*> names;
        for (const std::string& address : addresses) names.push_back(address.c_str());
        // A list library that is not loaded counts as a failure, as does a negative result. Either
        // way the caller restores the snapshot, which holds these list files as they stood.
        if (!libraries_.list().isLoaded() || libraries_.list().api().TV_ListRemoveManyFromAll(
                                                 names.data(), static_cast<int>(names.size())) < 0)
            return "Could not remove the accounts from the mailing lists.";
    }
    return deleteAccounts();
}

void AccountCascade::forgetInAddressBook(const std::vector<std::string>& dropped) {
    LibraryAliasDirectory directory(libraries_.user(), libraries_.list());
    // Each dropped alias line gives the alias deleted from the address book.
    for (const std::string& line : dropped) directory.deleteFromAddressBook(addressBookAlias(line));
}

}  // namespace tv
