#pragma once
// The mailing list file: a header of comment lines ('#') and property lines ("; Key = Value"),
// one empty line, then the member lines ("[mark]address real name"). Lines end in CR LF or LF.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/strings.h"

namespace tv::tvlist {

struct Property {
    std::string key;
    std::string value;
};

struct Member {
    std::string address;
    std::string realName;
    int mode = 0;  // TVLIST_MODE_*
};

// A header line "; Key = Value" (blanks around key and value dropped); nothing for any other line.
std::optional<Property> parsePropertyLine(std::string_view line);

// A line of the member block; nothing for empty, comment and property lines.
std::optional<Member> parseMemberLine(std::string_view line);

// The value of the first property line of that key (ignoring case) in the header of the file;
// nothing when the file or the key is missing. Reads no further than the header.
std::optional<std::string> readProperty(const std::filesystem::path& file, std::string_view key);

// The members in file order; empty when the file cannot be read.
std::vector<Member> readMembers(const std::filesystem::path& file);

// Drops from the member block of a list file's content every member line of that address
// (ignoring case); all other bytes stay. Returns whether anything was dropped.
bool removeMember(std::string& content, std::string_view address);
// The same for every address of the set.
using AddressSet = std::unordered_set<std::string_view, NoCaseHash, NoCaseEqual>;
bool removeMembers(std::string& content, const AddressSet& addresses);

}  // namespace tv::tvlist
