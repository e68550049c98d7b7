#pragma once
// The members of the list being edited, as the "Members" page shows them, without widgets: the
// rows, the checks a new address passes, adding, removing and re-moding rows, the mode for new
// members and the import from a comma-separated file.
#include "common/strings.h"
#include "session/prompter.h"
#include "store/list_members.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class PendingDirectives;

// What a member import did.
struct MemberImportResult {
    int added = 0;
    int failed = 0;
    bool ran = false;  // false: refused before any line was read, or declined
};

class MemberRoster {
  public:
    static constexpr const char* kInvalidCharacters = "Invalid characters in address.";
    static constexpr const char* kOwnAddress = "You can't add that address.";
    static constexpr const char* kIncomplete = "Please use a complete email address.";
    static constexpr const char* kNoEmailField =
        "Tervane can not find an EMAIL field in this file.  The first line of the file (the "
        "baseline) does not refer to an EMAIL field.\r\n\r\nImport aborted.";

    MemberRoster(std::string listAddress, std::vector<ListMember> members);

    const std::vector<ListMember>& rows() const { return rows_; }
    std::size_t size() const { return rows_.size(); }
    // Whether any row was added, removed or re-moded since the members were read.
    bool changed() const { return changed_; }
    const std::string& listAddress() const { return listAddress_; }
    void setListAddress(std::string address) { listAddress_ = std::move(address); }

    // The address a "New member email" text stands for: cut at its first blank, trimmed.
    static std::string addressOf(std::string_view typed);
    // Checks a new member's address; quiet shows no message. When the address is a wildcard
    // member ("*@"), mode becomes post only. Returns the address, empty when it is refused.
    std::string check(std::string_view typed, bool quiet, MemberMode& mode,
                      Prompter& prompter) const;
    // Adds a checked member; the real name is trimmed, and an empty one is the full name of the
    // account of that address when fullNameOf knows one.
    void add(std::string address, std::string_view realName, MemberMode mode,
             const std::function<std::string(const std::string&)>& fullNameOf);
    // Removes the rows at these positions.
    void remove(std::vector<std::size_t> positions);
    // Each row at these positions becomes Normal when it has this mode, else takes it.
    void toggle(std::span<const std::size_t> positions, MemberMode mode);
    // Sorts by column 0 (address), 1 (real name) or 2 (type), ignoring case.
    void sort(int column, bool ascending);

    // Reads members from a comma-separated file whose first line names the fields ("Email",
    // "FullName"). The baseline is confirmed through the prompter; lines whose address fails
    // the quiet check, or that name a member already listed, count as failed and are told to
    // log, one line each. progress is told each address before it is checked.
    MemberImportResult importFile(const std::filesystem::path& file, MemberMode mode,
                                  Prompter& prompter,
                                  const std::function<std::string(const std::string&)>& fullNameOf,
                                  const std::function<void(std::string_view)>& progress,
                                  const std::function<void(const std::string&)>& log);

  private:
    // Why a checked address cannot be added (a message, or "" for a silent refusal); nothing
    // when it can.
    std::optional<std::string> refusal(const std::string& address) const;

    std::string listAddress_;
    // The addresses of the rows, made when first needed: a list may be opened only to be read.
    const NoCaseSet& addresses() const;

    std::vector<ListMember> rows_;
    mutable std::optional<NoCaseSet> addresses_;
    bool changed_ = false;
};

// The members as a comma-separated file that importFile reads back: the baseline
// "Email","FullName","Type", then one line per member in UTF-8 with CR LF. The import gives new
// members the mode chosen on the page, so the type is there for people to read. A member whose
// line the import would read otherwise (a line break in a field, a field or line longer than it
// reads) is left out, its address in leftOut.
struct MemberExport {
    std::string text;
    std::vector<std::string> leftOut;
};
MemberExport exportMembers(std::span<const ListMember> members);

// "+LIST WELCOME <list> <member>": the server sends the list's welcome file to that member.
void queueWelcome(PendingDirectives& pending, std::string_view list, std::string_view member);

}  // namespace tv
