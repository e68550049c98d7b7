/*
 * Answers each ChoiceList with the values a drop-down offers, read from the key store, from files
 * of the work directory, or from the loaded list and user libraries. The work directory is always
 * the folder of the main settings file. Lists with nothing to read, Fixed among them, yield an
 * empty vector.
 */
#include "shell/library_choices.h"

#include "common/strings.h"
#include "platform/file_names.h"
#include "session/download_directives.h"
#include "shell/list_picker.h"
#include "shell/numbered_keys.h"
#include "shell/qt_text.h"
#include "store/account_names.h"
#include "store/file_ids.h"
#include "store/secondary_domains.h"
#include "store/settings.h"

namespace tv {

namespace {

// The profiles the server found on its machine, which the administrator cannot add to from here.
constexpr NumberedKeys kDialUpProfiles{"RASProfiles", "Profile"};

std::vector<std::string> domains(KeyStore& store) {
    std::vector<std::string> found;
    // An empty primary domain name is left out; the secondary domains follow in the order
    // secondaryDomains gives them.
    if (std::string primary = Settings(store).get(Setting::DomainDomainName); !primary.empty())
        found.push_back(std::move(primary));
    for (std::string& secondary : secondaryDomains(store)) found.push_back(std::move(secondary));
    return found;
}

// The work directory: the one that holds the main settings file.
std::filesystem::path workDir(KeyStore& store) {
    return std::filesystem::path(store.path(fileid::kMain)).parent_path();
}

// The folders the download announced that the folders file still holds, then the folders added
// to it since; as announced while the work directory has no folders file.
std::vector<std::string> publicFolders(KeyStore& store) {
    std::vector<std::string> offered = announcedPublicFolders(workDir(store));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(store.path(fileid::kPublicFolders), ec)) return offered;
    const std::vector<std::string> held = store.sectionNames(fileid::kPublicFolders);
    // Announced folders the file no longer holds are dropped, and the announced order is kept. For
    // example, announced A, B, C with the file holding C, A, D gives A, C, then D appended.
    std::erase_if(offered,
                  [&](const std::string& folder) { return !containsNoCase(held, folder); });
    for (const std::string& folder : held)
        if (!containsNoCase(offered, folder)) offered.push_back(folder);
    return offered;
}

std::vector<std::string> lists(const TvListLibrary& library) {
    std::vector<std::string> offered;
    // When no list library is loaded there is nothing to choose from, and the result is empty
    // rather than an error.
    if (!library.isLoaded()) return offered;
    for (const QString& entry : listPickerEntries(library.api()))
        offered.push_back(toCp1252(entry));
    return offered;
}

}  // namespace

std::vector<std::string> LibraryChoices::choices(ChoiceList list) {
    switch (list) {
        case ChoiceList::Domains:
            return domains(store_);
        case ChoiceList::Lists:
            return lists(libraries_.list());
        case ChoiceList::Accounts: {
            std::vector<std::string> addresses;
            // Each address is moved out of the fetched list, since that list is discarded
            // afterwards.
            for (AccountName& account : accountNames(libraries_.user()))
                addresses.push_back(std::move(account.address));
            return addresses;
        }
        case ChoiceList::AccountsWithNames: {
            std::vector<std::string> entries;
            for (const AccountName& account : accountNames(libraries_.user()))
                entries.push_back(account.address + " (" + account.fullName + ")");
            return entries;
        }
        case ChoiceList::StorageFormats:
            // Storage formats and catalogs are the base names of the matching files in the work
            // directory.
            return baseNamesMatching(workDir(store_), "*.mbf");
        case ChoiceList::Catalogs:
            return baseNamesMatching(workDir(store_), "*.cat");
        case ChoiceList::PublicFolders:
            return publicFolders(store_);
        case ChoiceList::Gateways:
            return store_.sectionNames(fileid::kGateways);
        case ChoiceList::DialUpProfiles:
            return kDialUpProfiles.read(store_);
        case ChoiceList::Fixed:
            break;
    }
    return {};
}

}  // namespace tv
