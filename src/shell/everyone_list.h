#pragma once
// The generated "Everyone@<domain>" mailing lists: after accounts are added the main window
// rewrites each such list with one member line per visible account of its domain, keeping the
// list's own property lines.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct TvUserApi;

inline constexpr const char* kAllDomains = "ALL DOMAINS";

// Lists whose membership the server keeps itself: "Everyone@..." and "MasterEveryone@...",
// ignoring case.
bool isSystemList(std::string_view address);

struct EveryoneMember {
    std::string address;
    std::string fullName;
};

// The header a list file keeps: its lines up to the first blank line within the first 10000
// bytes, each ended by CR LF. A file without such a blank line keeps only its leading comment
// and property lines, so that member lines never end up in the header.
std::string everyoneHeader(std::string_view existing);
// The header of a new list.
std::string newEveryoneHeader(std::string_view domain);

// The whole file: header, a blank line, then one "%s (%s)" line per member.
std::string everyoneListText(std::string_view header, const std::vector<EveryoneMember>& members);

// The accounts of the domain (ignoring case) that are not hidden from Everyone and whose
// address does not begin with "Tervane@", in database order.
std::vector<EveryoneMember> everyoneMembers(const TvUserApi& api, std::string_view domain);

// Rewrites the list of one domain, or with kAllDomains the list of every domain that already
// has one. Returns an empty string on success, else what went wrong.
std::string regenerateEveryoneLists(const TvUserApi& api, const std::filesystem::path& workDir,
                                    std::string_view domain);

}  // namespace tv
