#include "editors/accounts/account_cascade.h"

#include "common/atomic_file.h"
#include "common/file_snapshot.h"
#include "common/strings.h"
#include "editors/rules/alias_directory.h"
#include "editors/rules/alias_file.h"
#include "editors/rules/alias_rules.h"
#include "session/program_libraries.h"
#include "store/file_ids.h"
#include "store/list_member_lines.h"
#include "store/multifetch_entries.h"

#include <system_error>
#include <utility>

namespace tv {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kListExtension = ".grp";

bool isListFile(const fs::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    std::error_code ec;
    return name.size() > kListExtension.size() &&
           equalsNoCase(std::string_view(name).substr(name.size() - kListExtension.size()),
                        kListExtension) &&
           entry.is_regular_file(ec);
}

}  // namespace

AccountCascade::AccountCascade(KeyStore& store, fs::path workDir, ProgramLibraries& libraries)
    : store_(store), workDir_(std::move(workDir)), libraries_(libraries) {}

std::string AccountCascade::keep(const NoCaseSet& addresses, FileSnapshot& snapshot,
                                 std::vector<ListFile>& lists) {
    for (const int file : {fileid::kAliases, fileid::kMultiFetch}) {
        const fs::path path = store_.path(file);
        if (!snapshot.keep(path)) return "Could not read " + path.string();
    }
    // One address: a plain search rules most lists out before their lines are read.
    const std::string* only = addresses.size() == 1 ? &*addresses.begin() : nullptr;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(workDir_, ec)) {
        if (!isListFile(entry)) continue;
        std::string content;
        if (!readWholeFile(entry.path(), content)) return "Could not read " + entry.path().string();
        if ((only && searchNoCase(content, *only) == std::string::npos) ||
            !hasMemberIn(content, addresses))
            continue;
        snapshot.keep(entry.path(), content);
        lists.push_back({entry.path(), std::move(content)});
    }
    if (ec) return "Could not read " + workDir_.string() + ": " + ec.message();
    return {};
}

std::string AccountCascade::undo(const FileSnapshot& snapshot, std::string failure) {
    if (const std::string left = snapshot.restore(); !left.empty()) failure += "\r\n\r\n" + left;
    return failure;
}

std::string AccountCascade::rename(std::string_view from, std::string_view to,
                                   const StoreAccount& storeAccount) {
    FileSnapshot snapshot;
    std::vector<ListFile> lists;
    if (std::string error = keep(NoCaseSet{std::string(from)}, snapshot, lists); !error.empty())
        return error;
    if (std::string error = redirectAliases(store_, from, to); !error.empty())
        return undo(snapshot, std::move(error));
    for (ListFile& list : lists) {
        moveMemberLines(list.content, from, to);
        if (std::string error = replaceFileAtomically(list.path, list.content); !error.empty())
            return undo(snapshot, std::move(error));
    }
    if (std::string error = moveMultiFetchEntries(store_, from, to); !error.empty())
        return undo(snapshot, std::move(error));
    if (std::string error = storeAccount(); !error.empty()) return undo(snapshot, std::move(error));
    return {};
}

std::string AccountCascade::remove(const NoCaseSet& addresses, const StoreAccount& deleteAccounts) {
    FileSnapshot snapshot;
    std::vector<ListFile> lists;
    if (std::string error = keep(addresses, snapshot, lists); !error.empty()) return error;
    std::vector<std::string> dropped;
    if (std::string error = dropAliasesOf(store_, addresses, dropped); !error.empty())
        return undo(snapshot, std::move(error));
    if (std::string error = dropMultiFetchEntries(store_, addresses); !error.empty())
        return undo(snapshot, std::move(error));
    if (!lists.empty()) {
        std::vector<const char*> names;
        for (const std::string& address : addresses) names.push_back(address.c_str());
        if (!libraries_.list().isLoaded() || libraries_.list().api().TV_ListRemoveManyFromAll(
                                                 names.data(), static_cast<int>(names.size())) < 0)
            return undo(snapshot, "Could not remove the accounts from the mailing lists.");
    }
    if (std::string error = deleteAccounts(); !error.empty())
        return undo(snapshot, std::move(error));
    LibraryAliasDirectory directory(libraries_.user(), libraries_.list());
    for (const std::string& line : dropped) directory.deleteFromAddressBook(addressBookAlias(line));
    return {};
}

}  // namespace tv
