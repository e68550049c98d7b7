// The mailing lists of a generated site: list files "<name>@<domain>.grp" with the header,
// property lines and member lines that the list editor writes, and the Everyone lists that the
// server maintains itself.
#include <array>
#include <map>
#include <set>
#include <vector>

#include "common/strings.h"
#include "tools/tvserver-sim/sample_site.h"
#include "tools/tvserver-sim/site_parts.h"

namespace tv::sim {

namespace {

// Comment block placed at the top of every topic list file. Everyone lists start straight with
// their properties.
constexpr std::string_view kListHeader =
    "# Mailing List Definition Table\n#\n# Lines beginning with # are comments\n"
    "# Lines beginning with ; describe group properties:\n"
    "#\n# ; Subscriptions = Y (or N) - determines if subscription requests are honored\n"
    "# ; Moderator = listmaster@example.test - the group is moderated by the specified maildrop\n"
    "# ; WelcomeFile = c:\\mydir\\welcome.msg - new member welcome file\n#\n"
    "# Subsequent lines list the addresses of all group members.  Member entries\n"
    "# need not specify a domain if the mailbox is local to this server.\n";

// Topic names are cycled. From the 17th list on, a number is appended to keep the file names
// distinct.
constexpr std::array<std::string_view, 16> kTopics = {
    "announce", "staff",  "sales",     "support", "newsletter", "dev",      "ops",   "board",
    "events",   "alumni", "marketing", "hr",      "finance",    "research", "press", "partners"};

// Emits one "; key = value" property line. An empty value still gives the line, ending in " = ".
void property(std::string& text, std::string_view key, std::string_view value) {
    text += "; ";
    text += key;
    text += " = ";
    text += value;
    text += '\n';
}

const char* yesNo(bool on) {
    return on ? "Y" : "N";
}

// List `index`: a topic name, one of the domains, a few members and some varied settings.
std::string listText(std::size_t index, std::string_view name, std::string_view domain,
                     std::size_t accounts) {
    // Indices 3, 10 and 17 are moderated, and 2, 7 and 12 use digests. Index 17 is both.
    const bool moderated = index % 7 == 3;
    const bool digest = index % 5 == 2;
    const std::string owner = "owner-" + std::string(name) + "@" + std::string(domain);
    std::string text(kListHeader);
    // Options
    property(text, "Private", yesNo(index % 3 == 1 && !moderated));
    // The remaining settings vary with the index. Private is set only when index % 3 == 1 and the
    // list is not moderated, and Subscribe is off for every index % 3 == 1. So index 10 is neither
    // private nor open to subscription.
    property(text, "HideFromAddressBook", "N");
    property(text, "AllowExpn", "Y");
    property(text, "ListNameInSubject", yesNo(index % 2 == 0));
    property(text, "ThreadNumbersInSubject", "N");
    property(text, "UseMemberNames", "Y");
    property(text, "UseListName", "N");
    property(text, "UseStandardName", "N");
    property(text, "InsertCaption", "Y");
    property(text, "MaxMessageSize", index % 4 == 0 ? "2048" : "0");
    property(text, "PrecedenceLevel", "80");
    // Even indices get an empty reply address and the list name in the subject.
    property(text, "ReplyAddress",
             index % 2 == 0 ? "" : std::string(name) + "@" + std::string(domain));
    // Subscriptions
    property(text, "Subscribe", yesNo(index % 3 != 1));
    property(text, "AuthSubscribe", "Y");
    property(text, "AuthAutoSubscribe", "N");
    property(text, "Unsubscribe", "Y");
    property(text, "AuthUnsubscribe", "N");
    property(text, "AuthAutoUnsubscribe", "N");
    // Routing
    property(text, "CrackMessage", "Y");
    property(text, "RoutingLimit", "0");
    property(text, "ForceUniqueId", "Y");
    property(text, "RemoteHost", "");
    property(text, "IgnoreRcptErrors", "N");
    // Support Files
    property(text, "WelcomeFile", index % 4 == 1 ? "C:\\TERVANE\\Lists\\welcome.wel" : "");
    property(text, "KillFile", "");
    property(text, "UseHeader", "");
    property(text, "UseFooter", "");
    // Notifications
    property(text, "Notifications-To", "[trash]");
    property(text, "SubscribeNote", "N");
    property(text, "UnsubscribeNote", "N");
    property(text, "MsgTooBigNote", "N");
    property(text, "InformNonMember", "N");
    property(text, "SendStatusMessages", "Y");
    property(text, "SendNotesTo", "");
    // Security
    property(text, "Moderated", yesNo(moderated));
    // Only moderated lists name a moderator, the list's owner address. For example, the owner of
    // list "board" in domain d is owner-board@d.
    property(text, "Moderator", moderated ? owner : "");
    property(text, "PasswordPost", "N");
    property(text, "ListPassword", "");
    property(text, "MaxMembers", "0");
    // Digest
    property(text, "EnableDigest", yesNo(digest));
    property(text, "ForceDigestUse", "N");
    property(text, "HtmlDigests", "N");
    property(text, "ArchiveDigest", "N");
    property(text, "ArchiveCatalog", "");
    property(text, "DigestMbf", "DIGEST");
    property(text, "Nine", yesNo(digest));
    property(text, "Twelve", "N");
    property(text, "Three", "N");
    property(text, "Six", "N");
    property(text, "Am", yesNo(digest));
    property(text, "Pm", "N");
    property(text, "MaxMessageCount", "0");
    property(text, "MaxLineCount", "0");
    // Public Folder
    property(text, "PublicFolderName", index % 6 == 0 ? "Announcements" : "");
    // Pairs with PublicFolderName on indices 0, 6 and 12, pointing them at the Announcements
    // folder.
    property(text, "UsePublicFolder", yesNo(index % 6 == 0));
    // Members
    property(text, "AutoPrune", "N");
    property(text, "DefaultMode", digest ? "digest" : "normal");
    text += '\n';

    // Members: accounts picked by stride, an outside address now and then, no duplicates.
    const std::size_t count = 3 + (index * 7) % 25;
    // The member count before de-duplication runs from 3 to 27. Index 0 gives 3 and index 4 gives
    // 3 + 28 % 25 = 6. Skipped duplicates make the list shorter than count.
    std::set<std::string> seen;
    for (std::size_t j = 0; j < count; ++j) {
        std::string address;
        std::string realName;
        // Every sixth member (j = 5, 11, ...) is an outside guest. With one account or none, every
        // member is a guest.
        if (accounts > 1 && j % 6 != 5) {
            // Picks from accounts 1 to accounts-1, never account 0. For index 0, j = 1 and 20
            // accounts: 7919 % 19 = 15, giving account 16.
            const sample::Account member =
                sample::account(1 + (index * 131 + j * 7919) % (accounts - 1));
            address = member.address();
            realName = member.fullName;
        } else {
            // A guest has no real name, so its line ends with the address and a trailing space.
            address = "guest" + std::to_string(index * 31 + j) + "@partner.example.com";
        }
        // The key is lower-cased, so two addresses that differ only in case count as one member.
        if (!seen.insert(toLower(address)).second) continue;
        // "!" goes on j = 3, 14 and 25, "^" on j = 5 and 18. These never overlap within the
        // possible 27 members.
        const char* mark = j % 11 == 3 ? "!" : j % 13 == 5 ? "^" : "";
        text += mark + address + " " + realName + "\n";
    }
    return text;
}

// Everyone lists have no comment header. Members are written as "address (Full Name)", unlike the
// topic lists.
std::string everyoneText(std::string_view domain, const std::vector<sample::Account>& members) {
    std::string text;
    property(text, "Subscribe", "Y");
    property(text, "Unsubscribe", "N");
    property(text, "AuthSubscribe", "N");
    property(text, "AuthUnsubscribe", "N");
    property(text, "Private", "N");
    property(text, "AllowExpn", "N");
    property(text, "CrackMessage", "Y");
    property(text, "ReplyAddress", "Everyone@" + std::string(domain));
    text += '\n';
    for (const sample::Account& member : members)
        text += member.address() + " (" + member.fullName + ")\n";
    return text;
}

}  // namespace

// For example, list 16 is "announce2" and list 33 is "staff3". Each list takes domain i %
// domains.size().
void writeListFiles(SiteWriter& site, const SiteShape& shape) {
    const auto domains = sample::domains();
    for (std::size_t i = 0; i < shape.lists; ++i) {
        std::string name(kTopics[i % kTopics.size()]);
        if (i >= kTopics.size()) name += std::to_string(i / kTopics.size() + 1);
        const std::string_view domain = domains[i % domains.size()].name;
        site.write(name + "@" + std::string(domain) + ".grp",
                   listText(i, name, domain, shape.accounts));
    }

    // Everyone lists: every visible account of the domain except the system account.
    std::map<std::string, std::vector<sample::Account>> byDomain;
    // Only the first shape.accounts sample accounts are considered. Hidden ones and the Tervane@
    // system mailbox (case ignored) are left out.
    for (std::size_t i = 0; i < shape.accounts; ++i) {
        sample::Account account = sample::account(i);
        if (account.hidden || startsWithNoCase(account.address(), "Tervane@")) continue;
        byDomain[account.domain].push_back(std::move(account));
    }
    // The map writes the files in sorted domain order. A domain without a visible account gets no
    // Everyone file.
    for (const auto& [domain, members] : byDomain)
        site.write("Everyone@" + domain + ".grp", everyoneText(domain, members));
}

}  // namespace tv::sim
