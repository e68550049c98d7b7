#pragma once
// The members of a mailing list as the list editor keeps them: a mode, an address and a real
// name each, read through the list database library in file order, and written back as member
// lines ("[mark]address real name") into the member block of the list file.
#include "store/tvlist_loader.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

enum class MemberMode : std::uint8_t { Normal, Digest, ReadOnly, PostOnly };

struct ListMember {
    std::string address;
    std::string realName;
    MemberMode mode = MemberMode::Normal;

    bool operator==(const ListMember&) const = default;
};

// "Normal", "Digest", "Read only", "Post only": the type column of the member list.
std::string_view modeText(MemberMode mode);
// The mode of a type text (ignoring case); Normal for any other text.
MemberMode modeOfText(std::string_view text);
// The mode of a member record of the list library (TVLIST_MODE_*); Normal for any other value.
MemberMode modeOfLibrary(int mode);

// The member line without its line end: the mark ('!', '^', '$' or none), the address, one
// blank and the real name (the blank is there even when the name is empty).
std::string memberLine(const ListMember& member);
// A member line read back: a leading mark sets the mode and is removed; the rest is split at its
// first blank into address and real name, both trimmed.
ListMember parseMemberLine(std::string_view line);

// Every member of the list, in file order, through the library's member search.
std::vector<ListMember> readListMembers(const TvListApi& library, std::string_view address);

// The content with its member block (the lines after the first empty line) holding these
// members. Lines that are no member (comments, property lines, empty lines) stay where they
// are; a member line whose address (ignoring case) is still a member keeps its place, and its
// bytes when the member is unchanged; the lines of members no longer listed are dropped; members
// without a line are added at the end, in the order given. Content without an empty line gets
// one after its last line.
std::string withMembers(std::string_view content, std::span<const ListMember> members);

}  // namespace tv
