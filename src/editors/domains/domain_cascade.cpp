/*
 * Carries a domain change through the work directory's settings files, list files and the account
 * library. add only appends system alias lines. rename and remove first keep the settings files
 * and the affected list files in a FileSnapshot, then change accounts, domain sections, aliases,
 * lists and MultiFetch entries in a fixed order. Any failure after that goes through undo, which
 * puts the kept files back and reloads the users. StagedRemoval moves GroupWare entries into a
 * temporary folder before deleting them for good, so a failed move can be reversed. The optional
 * progress callback is told each phase's text as it begins.
 */
#include "editors/domains/domain_cascade.h"

#include "common/atomic_file.h"
#include "common/file_snapshot.h"
#include "common/strings.h"
#include "editors/accounts/account_cascade.h"
#include "editors/rules/alias_file.h"
#include "editors/rules/alias_rules.h"
#include "session/program_libraries.h"
#include "store/account_names.h"
#include "store/file_ids.h"
#include "store/list_files.h"
#include "store/list_member_lines.h"
#include "store/multifetch_entries.h"
#include "store/settings.h"
#include "store/tvuser_account_api.h"
#include "store/user_info_text.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>
#include <vector>

namespace tv {

namespace fs = std::filesystem;

namespace {

// Phase texts passed to tell; remove uses all three, rename the first two.
constexpr std::string_view kAccountsProgress =
    "Tervane is updating account information, please wait.";
constexpr std::string_view kListsProgress =
    "Tervane is updating mailing list information, please wait.";
constexpr std::string_view kGroupWareProgress =
    "Tervane is updating GroupWare folders, please wait.";

// The mailboxes of a domain's system aliases, each aliased to the primary domain's system
// account.
constexpr std::array<std::string_view, 4> kSystemMailboxes = {"Tervane", "listserv", "listserver",
                                                              "list-serv"};
// Each is looked for as a subfolder named with ".IMAP" appended, "Calendar.IMAP" for example.
constexpr std::array<std::string_view, 5> kGroupWareFolders = {"Calendar", "Contacts", "Journal",
                                                               "Tasks", "Notes"};
constexpr std::string_view kListExtension = ".grp";
constexpr std::string_view kMessageExtension = ".msg";

std::vector<std::string> systemAliases(std::string_view domain, std::string_view primary) {
    std::vector<std::string> lines;
    for (const std::string_view mailbox : kSystemMailboxes)
        lines.push_back(aliasLine(std::string(mailbox) + "@" + std::string(domain),
                                  "Tervane@" + std::string(primary)));
    return lines;
}

// The text after the last '@' of an address or list name; empty without one.
std::string_view domainOf(std::string_view address) {
    const std::size_t at = address.rfind('@');
    return at == std::string_view::npos ? std::string_view() : address.substr(at + 1);
}

// A list file's name without its extension: the list's address.
std::string listAddress(const fs::path& file) {
    std::string name = file.filename().string();
    name.resize(name.size() - kListExtension.size());
    return name;
}

std::string couldNotWrite(const fs::path& file) {
    return "Could not write " + file.string();
}

// Moves aside what is deleted, into a staging folder, until the whole change has been done; a
// step that fails puts back what was moved.
class StagedRemoval {
  public:
    explicit StagedRemoval(fs::path beside) : beside_(std::move(beside)) {}
    // fs::remove deletes only an empty directory, so entries restore could not put back stay on
    // disk inside the staging folder.
    ~StagedRemoval() {
        std::error_code ignored;
        if (!staging_.empty()) fs::remove(staging_, ignored);  // empty once everything is back
    }
    StagedRemoval(const StagedRemoval&) = delete;
    StagedRemoval& operator=(const StagedRemoval&) = delete;

    // Returns why the entry could not be moved aside.
    std::string take(const fs::path& entry) {
        // The staging folder is made on the first take, beside the tree being cleared, so a
        // removal that takes nothing creates no folder.
        if (staging_.empty()) {
            std::string pattern = (beside_ / ".removing-XXXXXX").string();
            // mkdtemp replaces the X's in place, which is why it gets the string's writable
            // buffer.
            if (!mkdtemp(pattern.data())) return "Could not remove " + entry.string();
            staging_ = pattern;
        }
        // Staged names are the running count, "0", "1" and so on, so entries with equal names
        // cannot collide.
        const fs::path to = staging_ / std::to_string(moved_.size());
        std::error_code ec;
        fs::rename(entry, to, ec);
        if (ec) return "Could not remove " + entry.string() + ": " + ec.message();
        // Recorded only after the rename succeeds, so restore moves back exactly what was moved.
        moved_.emplace_back(entry, to);
        return {};
    }
    // Puts every entry back; returns what could not be.
    std::string restore() {
        std::string left;
        // Newest first, so entries go back in the reverse order of their moves.
        for (auto it = moved_.rbegin(); it != moved_.rend(); ++it) {
            std::error_code ec;
            fs::rename(it->second, it->first, ec);
            // Each line starts with "\r\n" so the text can be appended to take's message.
            if (ec) left += "\r\nCould not put back " + it->first.string();
        }
        // Cleared so a later finish or restore does nothing with these entries.
        moved_.clear();
        return left;
    }
    // The change is done: what was moved aside goes for good.
    void finish() {
        std::error_code ignored;
        // Deletes the staged entries for good; errors are ignored.
        if (!staging_.empty()) fs::remove_all(staging_, ignored);
        // Cleared so the destructor does nothing afterwards.
        staging_.clear();
        moved_.clear();
    }

  private:
    fs::path beside_;
    fs::path staging_;
    std::vector<std::pair<fs::path, fs::path>> moved_;
};

// The name must be longer than the extension, so a file named just ".msg" does not match, while
// "A.MSG" does.
bool hasExtension(const fs::path& file, std::string_view extension) {
    const std::string name = file.filename().string();
    return name.size() > extension.size() &&
           equalsNoCase(std::string_view(name).substr(name.size() - extension.size()), extension);
}

// The GroupWare folders of a domain's public-folder tree and its message files.
std::vector<fs::path> groupWareEntries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code ec;
    for (const std::string_view name : kGroupWareFolders) {
        fs::path sub = folder / (std::string(name) + ".IMAP");
        if (fs::is_directory(sub, ec)) entries.push_back(std::move(sub));
    }
    // Iteration stops at the first error. A folder that cannot be read yields only the GroupWare
    // subfolders found above.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (hasExtension(it->path(), kMessageExtension) && it->is_regular_file(typeError))
            entries.push_back(it->path());
    }
    return entries;
}

}  // namespace

DomainCascade::DomainCascade(KeyStore& store, fs::path workDir, ProgramLibraries& libraries,
                             Progress progress)
    : store_(store),
      workDir_(std::move(workDir)),
      libraries_(libraries),
      progress_(std::move(progress)) {}

// Does nothing when no callback was given.
void DomainCascade::tell(std::string_view text) const {
    if (progress_) progress_(text);
}

// Trailing slashes are dropped before joining, so "/pub/" and "b.org" give "/pub/b.org.IMAP". An
// empty or relative setting gives a relative path and so an empty result.
fs::path DomainCascade::groupWareFolder(std::string_view domain) {
    std::string root = Settings(store_).get(Setting::DirectoriesPublicFolders);
    while (!root.empty() && (root.back() == '\\' || root.back() == '/')) root.pop_back();
    const fs::path folder = fs::path(root) / (std::string(domain) + ".IMAP");
    return folder.is_absolute() ? folder : fs::path();
}

std::string DomainCascade::keepSettingsFiles(FileSnapshot& snapshot) {
    // Stops at the first file that cannot be kept and names it.
    for (const int file : {fileid::kUserList, fileid::kWebAccess, fileid::kDomains,
                           fileid::kAliases, fileid::kMultiFetch}) {
        const fs::path path = store_.path(file);
        if (!snapshot.keep(path)) return "Could not read " + path.string();
    }
    return {};
}

std::string DomainCascade::undo(const FileSnapshot& snapshot, std::string failure) {
    // Files are put back before the reload so the library rereads the restored user list.
    failure = snapshot.restoreAfter(std::move(failure));
    libraries_.user().api().TV_ReloadUsers();
    return failure;
}

void DomainCascade::forEachAccountIn(std::string_view domain,
                                     const std::function<bool(int account)>& visit) {
    const TvUserApi& users = libraries_.user().api();
    // An account of another domain returns true and the walk goes on. For a matching account,
    // visit's result is passed through, so visit returning false ends the walk.
    forEachAccount(users, [&](int account) {
        // Sized as the UserInfo Domain field that TV_GetDomain fills.
        char text[sizeof(UserInfo::Domain)];
        users.TV_GetDomain(account, text, sizeof text);
        return !equalsNoCase(text, domain) || visit(account);
    });
}

std::string DomainCascade::add(std::string_view domain, std::string_view primary) {
    std::vector<std::string> lines = readAliasFile(store_);
    bool added = false;
    // A line counts as already present only if it is exactly equal. The file is written only when
    // at least one line was appended.
    for (std::string& alias : systemAliases(domain, primary)) {
        if (std::find(lines.begin(), lines.end(), alias) != lines.end()) continue;
        lines.push_back(std::move(alias));
        added = true;
    }
    return added ? writeAliasFile(store_, lines) : std::string();
}

std::string DomainCascade::rename(std::string_view from, std::string_view to) {
    const TvUserApi& users = libraries_.user().api();
    FileSnapshot snapshot;
    if (std::string error = keepSettingsFiles(snapshot); !error.empty()) return error;
    // The list files as they become, and those of the renamed domain's lists, which go once
    // their new files stand.
    std::vector<FileReplacement> lists;
    std::vector<fs::path> moved;
    // One pass reads every list file and keeps only the ones that change: their address is in the
    // old domain, or a member line names it, or both.
    if (std::string error = forEachListFile(
            workDir_,
            [&](const fs::path& path) -> std::string {
                std::string content;
                if (!readWholeFile(path, content)) return "Could not read " + path.string();
                const std::string address = listAddress(path);
                const bool moves = equalsNoCase(domainOf(address), from);
                FileReplacement list{path, content};
                // Rewrites list.content in place and reports whether any member line changed.
                const bool members = moveMemberDomain(list.content, from, to);
                if (!moves && !members) return {};
                if (moves) {
                    list.target = workDir_ / (cutAtLast(address, '@') + "@" + std::string(to) +
                                              std::string(kListExtension));
                    if (!snapshot.keep(list.target))
                        return "Could not read " + list.target.string();
                    // The old-named file is deleted only after every new file is written.
                    moved.push_back(path);
                }
                // The original text is kept so undo can restore it.
                snapshot.keep(path, std::move(content));
                lists.push_back(std::move(list));
                return {};
            });
        !error.empty())
        return error;

    // After this point every failure goes through undo, since files may already have changed.
    const auto fail = [&](std::string error) { return undo(snapshot, std::move(error)); };

    tell(kAccountsProgress);
    const bool relocate = Settings(store_).getBool(Setting::SpecialRelocateMailDir);
    std::string failure;
    // Each account is read, given the new domain, then changed to its new address, with its mail
    // directory relocated when SpecialRelocateMailDir is set. The walk stops at the first failure.
    forEachAccountIn(from, [&](int account) {
        UserInfo old{};
        if (users.TV_GetUserInfo(account, &old) != 1 ||
            users.TV_SetDomain(account, std::string(to).c_str()) != 1) {
            failure = couldNotWrite(store_.path(fileid::kUserList));
            return false;
        }
        const std::string address = fieldText(old.Mailbox) + "@" + std::string(to);
        if (const int code = users.TV_ChangeUser(&old, address.c_str(), relocate ? 1 : 0); code)
            failure = "The account " + fieldText(old.Email) + " could not be moved to " + address +
                      ": " + libraries_.user().messageText(code);
        return failure.empty();
    });
    if (!failure.empty()) return fail(std::move(failure));
    users.DeleteDomainFromDB(std::string(from).c_str());

    const auto sections = store_.sectionNames(fileid::kDomains);
    // The domains file section is matched ignoring case; a domain without one is left out of that
    // file.
    const bool secondary = std::any_of(sections.begin(), sections.end(),
                                       [&](const std::string& s) { return equalsNoCase(s, from); });
    if (secondary && !store_.renameSection(from, to, fileid::kDomains))
        return fail(couldNotWrite(store_.path(fileid::kDomains)));
    if (std::string error = renameDomainInAliases(store_, from, to); !error.empty())
        return fail(std::move(error));
    // Only a negative result counts as failure here.
    if (users.TV_UpdateAutoRespDomains(std::string(from).c_str(), std::string(to).c_str()) < 0)
        return fail(couldNotWrite(store_.path(fileid::kUserList)));

    tell(kListsProgress);
    // All changed list files are written together before any old-named file is removed.
    if (std::string error = replaceFilesAtomically(lists); !error.empty())
        return fail(std::move(error));
    for (const fs::path& list : moved) {
        std::error_code ec;
        // fs::remove returns false for a missing file too, which also fails the whole rename.
        if (!fs::remove(list, ec)) return fail("Could not remove " + list.string());
    }
    if (std::string error = moveMultiFetchDomain(store_, from, to); !error.empty())
        return fail(std::move(error));
    return {};
}

std::string DomainCascade::remove(std::string_view domain, bool removeGroupWare) {
    const TvUserApi& users = libraries_.user().api();
    FileSnapshot snapshot;
    if (std::string error = keepSettingsFiles(snapshot); !error.empty()) return error;
    std::vector<std::string> lists;
    // Gathers the addresses of the domain's lists and keeps each of their files before anything is
    // deleted.
    if (std::string error = forEachListFile(workDir_,
                                            [&](const fs::path& path) -> std::string {
                                                std::string address = listAddress(path);
                                                if (!equalsNoCase(domainOf(address), domain))
                                                    return {};
                                                if (!snapshot.keep(path))
                                                    return "Could not read " + path.string();
                                                lists.push_back(std::move(address));
                                                return {};
                                            });
        !error.empty())
        return error;

    const auto fail = [&](std::string error) { return undo(snapshot, std::move(error)); };

    tell(kAccountsProgress);
    // The set drops duplicates ignoring case; inOrder keeps the first-seen spelling and order for
    // the batch delete.
    NoCaseSet addresses;
    std::vector<std::string> inOrder;
    forEachAccountIn(domain, [&](int account) {
        char email[sizeof(UserInfo::Email)];
        users.TV_GetEmail(account, email, sizeof email);
        if (addresses.insert(email).second) inOrder.emplace_back(email);
        return true;
    });
    AccountCascade accounts(store_, workDir_, libraries_);
    std::vector<std::string> dropped;
    if (!addresses.empty()) {
        // removeWithin receives the account set and a callback that deletes them all in one call.
        // It counts as success only when the library reports as many deletions as names given.
        const std::string error = accounts.removeWithin(
            addresses,
            [&]() -> std::string {
                std::vector<const char*> names;
                for (const std::string& address : inOrder) names.push_back(address.c_str());
                if (users.TV_DeleteUsers(names.data(), static_cast<int>(names.size()),
                                         TVUSER_PART_ALL) == static_cast<int>(names.size()))
                    return {};
                return couldNotWrite(store_.path(fileid::kUserList));
            },
            snapshot, dropped);
        if (!error.empty()) return fail(error);
    }

    tell(kListsProgress);
    for (const std::string& list : lists) {
        // An unloaded list library counts as a failure for the first list, so a domain with no
        // lists never needs it.
        if (!libraries_.list().isLoaded() ||
            libraries_.list().api().TV_DeleteList(list.c_str()) != 1)
            return fail("Could not remove " +
                        (workDir_ / (list + std::string(kListExtension))).string());
    }

    const std::string primary = Settings(store_).get(Setting::DomainDomainName);
    // Built with the current primary domain and matched ignoring case. The alias file is written
    // only when a line was actually removed.
    const std::vector<std::string> system = systemAliases(domain, primary);
    std::vector<std::string> aliases = readAliasFile(store_);
    const std::size_t before = aliases.size();
    std::erase_if(aliases, [&](const std::string& line) {
        return std::any_of(system.begin(), system.end(),
                           [&](const std::string& s) { return equalsNoCase(line, s); });
    });
    if (aliases.size() != before) {
        if (std::string error = writeAliasFile(store_, aliases); !error.empty())
            return fail(std::move(error));
    }

    const auto sections = store_.sectionNames(fileid::kDomains);
    // Every section whose name matches, in any letter case, is deleted.
    for (const std::string& section : sections) {
        if (equalsNoCase(section, domain) && !store_.deleteSection(section, fileid::kDomains))
            return fail(couldNotWrite(store_.path(fileid::kDomains)));
    }

    // GroupWare is touched only when asked for and when the setting resolves to an existing
    // directory.
    const fs::path folder = removeGroupWare ? groupWareFolder(domain) : fs::path();
    std::error_code ec;
    if (!folder.empty() && fs::is_directory(folder, ec)) {
        tell(kGroupWareProgress);
        StagedRemoval removal(folder.parent_path());
        for (const fs::path& entry : groupWareEntries(folder)) {
            if (std::string error = removal.take(entry); !error.empty())
                return fail(error + removal.restore());
        }
        // Entries are deleted for good only after every one was moved aside.
        removal.finish();
        fs::remove(folder, ec);  // only when nothing else is left in it
    }

    // The reload and the address book cleanup run only after every step succeeded; dropped holds
    // what removeWithin reported.
    users.TV_ReloadUsers();
    accounts.forgetInAddressBook(dropped);
    return {};
}

}  // namespace tv
