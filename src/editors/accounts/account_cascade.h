#pragma once
// What goes with an account that is stored under another address or deleted. The user database
// library moves or drops what it keeps of the account itself (the record, the mail
// restrictions, the pruning flag, the web rights); the account's traces in other files of the
// work directory follow it here: the aliases whose real address is the account's, and its
// member lines in the mailing lists, its MultiFetch entries.
//
// Each runs as one change: those files are kept first, the library's own store of the account
// runs last, and when any step fails every kept file is put back, so that the work directory is
// as it was and the caller queues nothing for the server.
#include "common/strings.h"
#include "shell/editor_context.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class FileSnapshot;
class KeyStore;
class ProgramLibraries;

class AccountCascade {
  public:
    // The library's store of the account: an empty string when it was stored, else why not.
    using StoreAccount = std::function<std::string()>;

    AccountCascade(KeyStore& store, std::filesystem::path workDir, ProgramLibraries& libraries);
    explicit AccountCascade(EditorContext& context)
        : AccountCascade(context.store, context.workDir, context.libraries) {}

    // The account moves to another address (or only changes its letter case): its aliases point
    // at the new address, its member lines name it, then storeAccount runs. Returns an empty
    // string when all of it was done, else why none of it was.
    std::string rename(std::string_view from, std::string_view to,
                       const StoreAccount& storeAccount);
    // The accounts' aliases and MultiFetch entries are dropped, they leave every mailing list,
    // then deleteAccounts runs; once all of it is done the LDAP address book forgets the dropped
    // aliases. Returns an empty string when all of it was done, else why none of it was.
    std::string remove(const NoCaseSet& addresses, const StoreAccount& deleteAccounts);

    // The same steps as a part of a larger change: the files they rewrite are kept in the
    // caller's snapshot and nothing is put back here when a step fails; the dropped alias lines
    // are added to `dropped` for forgetInAddressBook once the whole change is done.
    std::string removeWithin(const NoCaseSet& addresses, const StoreAccount& deleteAccounts,
                             FileSnapshot& snapshot, std::vector<std::string>& dropped);
    void forgetInAddressBook(const std::vector<std::string>& dropped);

  private:
    struct ListFile {
        std::filesystem::path path;
        std::string content;
    };
    // Keeps the files a change of the addresses may rewrite; the list files among them (those
    // with a member line of an address) are handed back with their content. Returns why they
    // could not all be kept.
    std::string keep(const NoCaseSet& addresses, FileSnapshot& snapshot,
                     std::vector<ListFile>& lists);
    KeyStore& store_;
    std::filesystem::path workDir_;
    ProgramLibraries& libraries_;
};

}  // namespace tv
