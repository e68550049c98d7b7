#pragma once
// What the public folder editor accepts: folder names that become section names of the folders
// file and directories under the server's public folder root, access rights as mailbox rights
// letters, identifiers and submission addresses.
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// The mailbox rights letters the server knows.
inline constexpr std::string_view kMailboxRights = "lrswipkxtecda";
inline constexpr std::size_t kFolderNameMax = 255;

inline constexpr std::string_view kNoFolderName =
    "You must enter a name for the folder.\r\n\r\nClick 'Ok' to continue";
inline constexpr std::string_view kIllegalFolderName =
    "Illegal characters in folder name.  Each level of the name must be non-empty and may not "
    "hold \\ [ ] = , : * ? \" < > | or \"..\".\r\n\r\nClick 'Ok' to continue";
inline constexpr std::string_view kFolderExists =
    "There is already a public folder of that name.\r\n\r\nClick 'Ok' to continue";
inline constexpr std::string_view kIllegalRights =
    "Access rights are letters of \"lrswipkxtecda\", each at most once.\r\n\r\nClick 'Ok' to "
    "continue";
inline constexpr std::string_view kIllegalIdentifier =
    "You must enter an identifier without blanks (an address, a list or \"anyone\")."
    "\r\n\r\nClick 'Ok' to continue";
inline constexpr std::string_view kNotASubmissionAddress =
    "That is not a valid address.  Enter an address of the form name@domain."
    "\r\n\r\nClick 'Ok' to continue";
inline constexpr std::string_view kSubmissionAddressInUse =
    "That address already submits to another public folder.\r\n\r\nClick 'Ok' to continue";

// The separator of the folder hierarchy: the server's IMAP folder delimiter when it is a single
// character a section name may hold, else '/'.
char folderSeparator(std::string_view imapDelimiter);

// Empty when the full name (its levels joined by the separator) can be a section name and a
// directory under the root: each level non-empty, without surrounding blanks, a safe file stem
// holding none of "[]=,:*?\"<>|" (a comma would cut the name where the download announces it);
// else the refusal.
std::string folderNameRefusal(std::string_view name, char separator);

// Empty when the rights are letters of kMailboxRights, each once, at least one; else the
// refusal.
std::string rightsRefusal(std::string_view rights);

// One identifier's rights on a folder, stored as "identifier rights".
struct FolderAccess {
    std::string identifier;
    std::string rights;
    bool operator==(const FolderAccess&) const = default;
};
std::optional<FolderAccess> parseAccess(std::string_view line);
std::string accessLine(const FolderAccess& access);
// An identifier: not empty, no blanks, control characters or '='.
bool isAccessIdentifier(std::string_view identifier);

// An address name@domain that can be a key of [Submission Addresses].
bool isSubmissionAddress(std::string_view address);

}  // namespace tv
