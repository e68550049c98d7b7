/*
 * Keeps the public folders in memory both as load() read them and as they are being edited, so
 * that save() writes only the difference. Each held folder has its current fields, the section
 * name it was read from and a copy of what was read. add, rename and remove change only the
 * current side, and remove also records the sections and addresses it takes away. save() deletes
 * sections, renames them through temporary names, writes changed keys and rewrites the submission
 * section, and it resets the read state only when every write succeeded. Names are compared
 * ignoring case throughout.
 */
#include "editors/folders/public_folder_tree.h"

#include "common/strings.h"
#include "editors/folders/folder_checks.h"
#include "platform/profile.h"
#include "store/file_ids.h"

#include <algorithm>
#include <tuple>

namespace tv {

namespace {

// Splits a full name at each separator and keeps empty levels: with '/', "a/b" gives {"a","b"},
// "a//b" gives {"a","","b"} and "" gives {""}. At the last level find returns npos, and substr
// then takes the rest of the name.
std::vector<std::string> levels(std::string_view name, char separator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = name.find(separator, start);
        out.emplace_back(name.substr(start, end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

// Level by level, ignoring case: a folder sorts right before the folders below it.
bool treeLess(std::string_view a, std::string_view b, char separator) {
    const std::vector<std::string> x = levels(a, separator);
    const std::vector<std::string> y = levels(b, separator);
    // Comparing level lists rather than whole strings keeps a folder next to its children. With
    // '/', a plain character order puts "a b" between "a" and "a/b", since a space sorts before
    // '/'. Here "a/b" yields {"a","b"}, and its first level "a" sorts before "a b".
    return std::lexicographical_compare(
        x.begin(), x.end(), y.begin(), y.end(),
        [](const std::string& l, const std::string& r) { return lessNoCase(l, r); });
}

// A section name no folder can have ('?' is refused in folder names), for the first step of a
// rename, so that folders may swap names.
std::string passingName(std::size_t i) {
    // The index is the folder's place in folders_, so each folder renamed in one save gets its own
    // temporary name.
    return "?renaming " + std::to_string(i);
}

}  // namespace

PublicFolderTree PublicFolderTree::load(KeyStore& store, char separator, std::string root) {
    PublicFolderTree tree;
    tree.separator_ = separator;
    tree.root_ = std::move(root);
    // The root is made to end in a backslash so that add() can append a folder's levels directly:
    // "D:\pub" becomes "D:\pub\".
    if (!tree.root_.empty() && tree.root_.back() != '\\') tree.root_ += '\\';
    for (const std::string& name : store.sectionNames(fileid::kPublicFolders)) {
        if (tree.has(name)) continue;  // the first section of a name is the one read
        constexpr int id = fileid::kPublicFolders;
        PublicFolder folder{name,
                            store.getString(name, kFolderDescription, "", 0, id),
                            store.getString(name, kFolderPath, "", 0, id),
                            store.getString(name, kFolderOwner, "", 0, id),
                            store.getNumbered(name, kFolderAccessPrefix, 0, 0, id),
                            {}};
        // The current state and the read copy both start as what the file holds. The section name
        // is kept apart because rename changes folder.name, while the section must still be found
        // under its old name.
        tree.folders_.push_back({folder, name, folder});
    }
    // Read directly: the key operations name no key list of a section.
    const auto entries =
        profile::readSection(store.path(fileid::kSubmissionAddresses), kSubmissionSection);
    for (const profile::Entry& entry : entries) {
        // Entries without a value, or with an empty address, are skipped.
        if (!entry.value || entry.name.empty()) continue;
        // Each address goes to the held folder that its value names, ignoring case. Addresses
        // naming no folder are set aside so that submissionFolder() can still report them; save()
        // never writes or deletes them.
        if (PublicFolder* folder = tree.find(*entry.value)) {
            folder->submission.push_back(entry.name);
        } else {
            tree.otherSubmissions_.emplace_back(entry.name, *entry.value);
        }
    }
    // The addresses were attached after the read copies were made, so they are copied over now;
    // otherwise every folder with addresses would count as changed.
    for (Held& held : tree.folders_) held.loaded.submission = held.folder.submission;
    return tree;
}

std::vector<const PublicFolder*> PublicFolderTree::folders() const {
    std::vector<const PublicFolder*> out;
    for (const Held& held : folders_) out.push_back(&held.folder);
    // The pointers point into folders_, so they stay valid only until add() or remove() changes
    // that vector.
    std::sort(out.begin(), out.end(), [this](const PublicFolder* a, const PublicFolder* b) {
        return treeLess(a->name, b->name, separator_);
    });
    return out;
}

PublicFolder* PublicFolderTree::find(std::string_view name) {
    for (Held& held : folders_)
        if (equalsNoCase(held.folder.name, name)) return &held.folder;
    return nullptr;
}

bool PublicFolderTree::has(std::string_view name) const {
    return std::any_of(folders_.begin(), folders_.end(),
                       [&](const Held& held) { return equalsNoCase(held.folder.name, name); });
}

bool PublicFolderTree::isWithin(std::string_view name, std::string_view folder) const {
    // A name matches the folder itself, or anything that continues past the folder's name with a
    // separator: under "a", "a/b" matches but "ab" does not.
    if (equalsNoCase(name, folder)) return true;
    return name.size() > folder.size() && startsWithNoCase(name, folder) &&
           name[folder.size()] == separator_;
}

std::string PublicFolderTree::renamed(std::string_view name, std::string_view from,
                                      std::string_view to) const {
    // Replaces the first from.size() characters of name with to, so callers pass only names for
    // which isWithin(name, from) holds. Renaming "a" to "x" turns "a/b" into "x/b".
    return std::string(to) + std::string(name.substr(from.size()));
}

std::string PublicFolderTree::add(std::string_view name) {
    if (std::string refusal = folderNameRefusal(name, separator_); !refusal.empty()) return refusal;
    if (has(name)) return std::string(kFolderExists);
    PublicFolder folder;
    folder.name = name;
    if (!root_.empty()) {
        // With root "D:\pub\" and separator '/', "a/b" gets the path "D:\pub\a\b\". Separators are
        // replaced only after the root, so the root itself stays as given.
        folder.path = root_ + folder.name + '\\';
        std::replace(folder.path.begin() + static_cast<std::ptrdiff_t>(root_.size()),
                     folder.path.end(), separator_, '\\');
    }
    // A new folder has an empty section name and an empty read copy, which changed() and save()
    // treat as new.
    folders_.push_back({std::move(folder), {}, {}});
    return {};
}

std::string PublicFolderTree::rename(std::string_view from, std::string_view to) {
    if (std::string refusal = folderNameRefusal(to, separator_); !refusal.empty()) return refusal;
    // The new name is checked even when it is the same name. An identical spelling then does
    // nothing, while a change of case alone goes on to rename.
    if (from == to) return {};
    for (const Held& held : folders_) {
        // The rename is refused when any moved name would equal, ignoring case, the name of a
        // folder that is not moving.
        if (isWithin(held.folder.name, from)) continue;
        for (const Held& moving : folders_)
            if (isWithin(moving.folder.name, from) &&
                equalsNoCase(renamed(moving.folder.name, from, to), held.folder.name))
                return std::string(kFolderExists);
    }
    const std::string source(from);  // `from` may be the name of a folder renamed below
    for (Held& held : folders_)
        if (isWithin(held.folder.name, source))
            held.folder.name = renamed(held.folder.name, source, to);
    return {};
}

void PublicFolderTree::remove(std::string_view name) {
    // The name is copied first because it may refer to the name of a held folder that erase_if
    // destroys.
    const std::string target(name);
    std::erase_if(folders_, [&](const Held& held) {
        if (!isWithin(held.folder.name, target)) return false;
        // Only folders that were read leave a section to delete. The read addresses of every
        // removed folder are kept so that save() can delete their keys.
        if (!held.loadedName.empty()) removed_.push_back(held.loadedName);
        dropped_.insert(dropped_.end(), held.loaded.submission.begin(),
                        held.loaded.submission.end());
        return true;
    });
}

std::string PublicFolderTree::submissionFolder(std::string_view address,
                                               std::string_view except) const {
    // Held folders are searched before the addresses that name no held folder, and the first match
    // wins.
    for (const Held& held : folders_)
        if (!equalsNoCase(held.folder.name, except) &&
            containsNoCase(held.folder.submission, address))
            return held.folder.name;
    for (const auto& [other, folder] : otherSubmissions_)
        if (equalsNoCase(other, address)) return folder;
    return {};
}

bool PublicFolderTree::changed() const {
    return !removed_.empty() || std::any_of(folders_.begin(), folders_.end(), [](const Held& h) {
        // A folder counts as changed when it is new, or when any field differs from the read copy;
        // the name and the addresses are fields too.
        return h.loadedName.empty() || h.folder != h.loaded;
    });
}

std::vector<std::string> PublicFolderTree::save(KeyStore& store) {
    // When nothing changed, nothing is written, not even an empty batch.
    if (!changed()) return {};
    constexpr int id = fileid::kPublicFolders;
    constexpr int submissions = fileid::kSubmissionAddresses;
    std::vector<std::string> failed;
    // Collects the path of each file where a write failed; writing goes on after a failure.
    const auto check = [&](bool written, int fileId) {
        if (!written) failed.push_back(store.path(fileId));
    };
    store.beginBatch();
    // Removed sections are deleted first, so that a renamed folder can take the name of a removed
    // one.
    for (const std::string& section : removed_) check(store.deleteSection(section, id), id);
    // Renames run in two passes through names no folder can have. When A and B swap names,
    // renaming A straight to B would meet B's section still in place.
    for (std::size_t i = 0; i < folders_.size(); ++i)
        if (const Held& h = folders_[i]; !h.loadedName.empty() && h.loadedName != h.folder.name)
            check(store.renameSection(h.loadedName, passingName(i), id), id);
    for (std::size_t i = 0; i < folders_.size(); ++i)
        if (const Held& h = folders_[i]; !h.loadedName.empty() && h.loadedName != h.folder.name)
            check(store.renameSection(passingName(i), h.folder.name, id), id);

    for (const Held& h : folders_) {
        const PublicFolder& f = h.folder;
        const bool isNew = h.loadedName.empty();
        for (const auto& [key, value, was] :
             {std::tuple{kFolderDescription, &f.description, &h.loaded.description},
              std::tuple{kFolderPath, &f.path, &h.loaded.path},
              std::tuple{kFolderOwner, &f.owner, &h.loaded.owner}})
            if (isNew || *value != *was) check(store.setString(f.name, key, *value, id), id);
        // Access lines are written for a new folder only when there are some, and for a held
        // folder only when the list changed.
        if (isNew ? !f.access.empty() : f.access != h.loaded.access)
            check(store.setNumbered(f.name, kFolderAccessPrefix, f.access, id), id);
    }

    // Addresses of removed folders, and those taken off a folder, go; each other address of a
    // held folder names it as it is now called.
    std::vector<std::string> kept;
    for (const Held& h : folders_)
        for (const std::string& address : h.folder.submission) {
            kept.push_back(address);
            const bool same =
                containsNoCase(h.loaded.submission, address) && h.loaded.name == h.folder.name;
            // An address is rewritten when it is new to the folder or when the folder was renamed,
            // since its value must give the folder's current name.
            if (!same)
                check(store.setString(kSubmissionSection, address, h.folder.name, submissions),
                      submissions);
        }
    // The candidates for deletion are the addresses of removed folders and every read address of
    // held folders. Any of them no longer held by some folder is deleted, so an address moved
    // between folders is rewritten, not deleted.
    std::vector<std::string> loaded = dropped_;
    for (const Held& h : folders_)
        loaded.insert(loaded.end(), h.loaded.submission.begin(), h.loaded.submission.end());
    for (const std::string& address : loaded)
        if (!containsNoCase(kept, address))
            check(store.deleteKey(kSubmissionSection, address, submissions), submissions);
    // Files whose batch commit failed are added to those where a write failed.
    std::vector<std::string> notWritten = store.commitBatch();
    failed.insert(failed.end(), notWritten.begin(), notWritten.end());
    if (failed.empty()) {
        // What is stored now is what a later save compares with.
        removed_.clear();
        dropped_.clear();
        for (Held& h : folders_) {
            h.loadedName = h.folder.name;
            h.loaded = h.folder;
        }
    }
    return failed;
}

}  // namespace tv
