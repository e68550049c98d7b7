#pragma once
// The public folders as the editor holds them until OK: one section per folder in the folders
// file, named by the folder's full name (its levels joined by the hierarchy separator), and the
// [Submission Addresses] section of the server settings, where each address names the folder its
// mail is posted to. Adding, renaming and removing act on a folder together with every folder
// below it; nothing is written before save(), which leaves untouched sections and keys as they
// were.
#include "store/key_store.h"

#include <string>
#include <string_view>
#include <vector>

namespace tv {

// Keys of a folder's section.
inline constexpr std::string_view kFolderDescription = "Description";
inline constexpr std::string_view kFolderPath = "Path";
inline constexpr std::string_view kFolderOwner = "Owner";
inline constexpr std::string_view kFolderAccessPrefix = "Access";  // Access0, Access1...
inline constexpr std::string_view kSubmissionSection = "Submission Addresses";

struct PublicFolder {
    std::string name;
    std::string description;
    std::string path;  // the server's directory of the folder
    std::string owner;
    std::vector<std::string> access;      // "identifier rights" lines
    std::vector<std::string> submission;  // addresses posting to the folder
    bool operator==(const PublicFolder&) const = default;
};

class PublicFolderTree {
  public:
    // Reads every folder and its submission addresses. New folders get a path under root (the
    // server's public folder directory; none when it is empty).
    static PublicFolderTree load(KeyStore& store, char separator, std::string root);

    char separator() const { return separator_; }
    // Sorted by name ignoring case, so that a folder comes right before the folders below it.
    std::vector<const PublicFolder*> folders() const;
    // Null when there is none of that name (ignoring case).
    PublicFolder* find(std::string_view name);
    // Whether the name is the folder's or lies below it.
    bool isWithin(std::string_view name, std::string_view folder) const;

    // Each returns the refusal, empty when done.
    std::string add(std::string_view name);
    // The folder and the folders below it take the new name in its place, with their keys and
    // submission addresses. A name that no folder has but that folders lie below (a level
    // never made a folder of its own) renames those.
    std::string rename(std::string_view from, std::string_view to);
    // The folder, the folders below it and their submission addresses.
    void remove(std::string_view name);
    // The folder other than `except` that the address posts to; empty when none.
    std::string submissionFolder(std::string_view address, std::string_view except) const;

    // Writes what changed in one batch. Returns the files that could not be written.
    [[nodiscard]] std::vector<std::string> save(KeyStore& store);
    bool changed() const;

  private:
    struct Held {
        PublicFolder folder;
        std::string loadedName;  // the section it was read from; empty for a new folder
        PublicFolder loaded;
    };
    bool has(std::string_view name) const;
    std::string renamed(std::string_view name, std::string_view from, std::string_view to) const;

    char separator_ = '/';
    std::string root_;
    std::vector<Held> folders_;
    std::vector<std::string> removed_;  // sections read but no longer held
    std::vector<std::string> dropped_;  // the submission addresses they were read with
    // Submission addresses naming no held folder, kept as they are.
    std::vector<std::pair<std::string, std::string>> otherSubmissions_;
};

}  // namespace tv
