/*
 * Checks the parts of an account record chosen by a TVUSER_PART_* mask, in a fixed order, and
 * returns the first message number that fails, or 0. A field without a NUL inside its width is
 * rejected before its text is looked at. The identity and mailbox checks build trimmed texts, a
 * full address and a mail directory ending in a backslash, and write them back only after every
 * test of that part has passed. Domain checks read the main and domains profile files through
 * filePath.
 */
#include "modules/tvuser/account_verify.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/strings.h"
#include "modules/tvuser/account_record.h"
#include "modules/tvuser/file_ids.h"
#include "platform/profile.h"
#include "store/account_limits.h"
#include "store/file_ids.h"
#include "store/mailbox_name.h"
#include "store/tvuser_account_api.h"

namespace tv::tvuser {
namespace {

// The file id passed to filePath whose section names are taken as secondary domains.
constexpr int kDomainsFile = 1;
constexpr std::size_t kMailFormatChars = 31;
constexpr std::size_t kWindowsDomainChars = 15;
// The largest value that fits accountlimit's count digits; it bounds counts, day limits and
// multi-fetch limits alike.
constexpr std::uint32_t kMaxCount = accountlimit::largestWithDigits(accountlimit::kCountDigits);
constexpr std::uint32_t kMaxDiskSpace =
    accountlimit::largestWithDigits(accountlimit::kDiskSpaceDigits) * 1000u;  // bytes

bool isControl(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
}

bool hasControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), isControl);
}

bool hasBlankOrControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c == ' ' || isControl(c); });
}

bool hasAnyOf(std::string_view text, std::string_view chars) {
    return text.find_first_of(chars) != std::string_view::npos;
}

// The text of a field that holds its NUL; nothing when the text runs to the field's end.
template <std::size_t N>
std::optional<std::string_view> terminated(const char (&field)[N]) {
    const std::string_view text = fieldText(field);
    // strnlen stops at N only when there is no NUL, so the text fills the whole field.
    if (text.size() == N) return std::nullopt;
    return text;
}

// Sets the field only when its text changes, so that the bytes of a field left as it was stay.
template <std::size_t N>
void normalise(char (&field)[N], std::string_view text) {
    if (fieldText(field) != text) setFieldText(field, text);
}

// One '@' between a non-empty local part and domain, no blank or control character.
bool looksLikeAddress(std::string_view text) {
    // "a@b" passes, while "@b", "a@", "a@b@c" and "a b@c" fail.
    const std::size_t at = text.find('@');
    return at != std::string_view::npos && at > 0 && at + 1 < text.size() &&
           text.find('@', at + 1) == std::string_view::npos && !hasBlankOrControl(text);
}

// The primary domain or a secondary domain of the domains file.
bool isKnownDomain(std::string_view domain) {
    // The primary domain is trimmed and compared ignoring case; any other name must be a section
    // of the domains file.
    const std::string primary = profile::getString(filePath(fileid::kMain), "Domain", "DomainName");
    return equalsNoCase(trim(primary), domain) ||
           profile::sectionExists(filePath(kDomainsFile), domain);
}

// A drive path "C:\..." or a share "\\server\share\..." without characters Windows refuses.
bool isFullWindowsPath(std::string_view dir) {
    // For a drive path the ':' checks skip the drive letter's colon, because rest starts after it.
    // For a share, "\\\\srv\\s" passes, since a third character other than a backslash and a later
    // backslash are both required.
    const bool drive = dir.size() >= 3 &&
                       ((dir[0] >= 'A' && dir[0] <= 'Z') || (dir[0] >= 'a' && dir[0] <= 'z')) &&
                       dir[1] == ':' && dir[2] == '\\';
    const bool share = dir.size() > 2 && dir.substr(0, 2) == "\\\\" && dir[2] != '\\' &&
                       dir.find('\\', 2) != std::string_view::npos;
    const std::string_view rest = drive ? dir.substr(2) : dir;
    return (drive || share) && !hasControl(dir) && !hasAnyOf(rest, "<>\"|?*:");
}

// A field without its NUL gives the message for too long a mailbox or an unknown domain. Nothing
// is normalised until the full address also fits Email, so a failing record keeps its bytes.
int checkIdentity(UserInfo& r) {
    const auto mailboxField = terminated(r.Mailbox);
    if (!mailboxField) return TVUSER_MSG_MAILBOX_TOO_LONG;
    const std::string mailbox = trim(*mailboxField);
    if (mailbox.empty()) return TVUSER_MSG_MAILBOX_EMPTY;
    if (mailbox.size() > accountlimit::kMailboxChars) return TVUSER_MSG_MAILBOX_TOO_LONG;
    if (!accountlimit::isMailboxName(mailbox)) return TVUSER_MSG_MAILBOX_CHARACTERS;

    const auto domainField = terminated(r.Domain);
    if (!domainField) return TVUSER_MSG_DOMAIN_UNKNOWN;
    const std::string domain = trim(*domainField);
    if (domain.empty()) return TVUSER_MSG_DOMAIN_EMPTY;
    if (hasBlankOrControl(domain) || hasAnyOf(domain, "@[]") || !isKnownDomain(domain))
        return TVUSER_MSG_DOMAIN_UNKNOWN;

    const auto fullNameField = terminated(r.FullName);
    if (!fullNameField || hasControl(*fullNameField)) return TVUSER_MSG_FULL_NAME_INVALID;
    const std::string fullName = trim(*fullNameField);

    const auto password = terminated(r.Password);
    if (!password || hasControl(*password)) return TVUSER_MSG_PASSWORD_INVALID;
    // A password beginning with two backslashes is taken as a dynamic password and must have that
    // form. An empty password is refused only for accounts that allow access and are not
    // calendar-only.
    if (password->substr(0, 2) == "\\\\" && !isDynamicPassword(*password))
        return TVUSER_MSG_DYNAMIC_PASSWORD_INVALID;
    if (password->empty() && r.AllowAccess && !r.IsCalendarOnly) return TVUSER_MSG_PASSWORD_NEEDED;

    // The ">=" leaves room for the NUL: an Email field of 64 bytes takes at most 63 characters.
    const std::string address = mailbox + "@" + domain;
    if (address.size() >= sizeof r.Email) return TVUSER_MSG_ADDRESS_INVALID;
    normalise(r.Mailbox, mailbox);
    normalise(r.Domain, domain);
    normalise(r.FullName, fullName);
    normalise(r.Email, address);
    return 0;
}

int checkMailbox(UserInfo& r) {
    const auto dirField = terminated(r.MailDir);
    if (!dirField) return TVUSER_MSG_MAIL_DIR_INVALID;
    std::string dir = trim(*dirField);
    if (dir.empty()) return TVUSER_MSG_MAIL_DIR_EMPTY;
    // "C:\\Mail" becomes "C:\\Mail\\". The length test afterwards counts the added backslash and
    // the NUL.
    if (dir.back() != '\\') dir += '\\';
    if (dir.size() >= sizeof r.MailDir || !isFullWindowsPath(dir))
        return TVUSER_MSG_MAIL_DIR_INVALID;

    const auto format = terminated(r.MailFormat);
    // MailFormat may be empty. Otherwise it has at most 31 characters and no path separator,
    // wildcard or "..".
    if (!format || format->size() > kMailFormatChars || hasControl(*format) ||
        hasAnyOf(*format, "\\/:*?\"<>|") || format->find("..") != std::string_view::npos)
        return TVUSER_MSG_MAIL_FORMAT_INVALID;

    normalise(r.MailDir, dir);
    return 0;
}

int checkForwarding(const UserInfo& r) {
    if (!r.IsForwarding) return 0;  // the settings wait, unused, until forwarding is on
    const auto addresses = terminated(r.ForwardingAddress);
    if (!addresses) return TVUSER_MSG_FORWARDING_ADDRESS_INVALID;
    const auto host = terminated(r.ForwardHost);
    if (!host || hasBlankOrControl(*host) || hasAnyOf(*host, "@,"))
        return TVUSER_MSG_FORWARD_HOST_INVALID;
    const auto envelope = terminated(r.ForwardEnvelope);
    if (!envelope || (!envelope->empty() && !looksLikeAddress(*envelope)))
        return TVUSER_MSG_FORWARD_ENVELOPE_INVALID;
    const auto port = terminated(r.ForwardPort);
    if (!port) return TVUSER_MSG_FORWARD_PORT_INVALID;
    // An empty port is accepted. Capping the number of digits before stoul keeps the conversion in
    // range; the value must then lie between 1 and kMaxForwardPort.
    if (!port->empty()) {
        const bool digits = port->size() <= accountlimit::kForwardPortDigits &&
                            port->find_first_not_of("0123456789") == std::string_view::npos;
        if (!digits || std::stoul(std::string(*port)) == 0 ||
            std::stoul(std::string(*port)) > accountlimit::kMaxForwardPort)
            return TVUSER_MSG_FORWARD_PORT_INVALID;
    }

    bool anyAddress = false;
    bool toItself = false;
    // Using "<=" makes the text after the last comma an entry too. min turns npos into the end of
    // the text. For "a@x, ,b@y" the entries are "a@x", "" (skipped) and "b@y". Blanks left inside
    // an entry after trimming make it invalid.
    for (std::size_t begin = 0; begin <= addresses->size();) {
        const std::size_t end = std::min(addresses->find(',', begin), addresses->size());
        const std::string entry = trim(addresses->substr(begin, end - begin));
        begin = end + 1;
        if (entry.empty()) continue;
        if (hasBlankOrControl(entry)) return TVUSER_MSG_FORWARDING_ADDRESS_INVALID;
        anyAddress = true;
        // Compares against Email as it stands, which identity checking has already rewritten when
        // that part was also requested.
        toItself = toItself || equalsNoCase(entry, fieldText(r.Email));
    }
    // The empty-list and to-itself messages apply only when no forward host is set.
    if (!anyAddress && host->empty()) return TVUSER_MSG_FORWARDING_EMPTY;
    if (toItself && host->empty()) return TVUSER_MSG_FORWARDS_TO_SELF;
    return 0;
}

int checkQuotas(const UserInfo& r) {
    if (r.MaxMessageCount > kMaxCount) return TVUSER_MSG_MESSAGE_COUNT_TOO_BIG;
    if (r.MaxDiskSpace > kMaxDiskSpace) return TVUSER_MSG_DISK_SPACE_TOO_BIG;
    if (r.MaxInactive > kMaxCount || r.MaxMessageAge > kMaxCount ||
        r.MaxDeletedIMAPMessageAge > kMaxCount)
        return TVUSER_MSG_PRUNING_DAYS_TOO_BIG;
    return 0;
}

int checkMultiFetch(const UserInfo& r) {
    if (r.MaxUIDLCount > kMaxCount || r.MaxMessageSize > kMaxCount)
        return TVUSER_MSG_MULTIFETCH_LIMIT_TOO_BIG;
    return 0;
}

// Entries each ended by NUL, closed by an empty entry inside the field.
bool isExclusionList(const UserInfo& r) {
    const std::string_view field(r.AutoRespExclusions, sizeof r.AutoRespExclusions);
    std::size_t begin = 0;
    // begin stays inside the field because each step requires room after an entry's NUL. An
    // all-zero field is an empty list. A last entry whose NUL is the field's final byte fails,
    // because no empty entry can follow it.
    while (field[begin] != '\0') {
        const std::size_t end = field.find('\0', begin);
        if (end == std::string_view::npos || end + 1 >= field.size()) return false;
        if (hasBlankOrControl(field.substr(begin, end - begin))) return false;
        begin = end + 1;
    }
    return true;
}

int checkAutoResp(const UserInfo& r) {
    const auto script = terminated(r.AutoRespScript);
    const auto program = terminated(r.AutoRespProgram);
    if (!script || !program || hasControl(*script) || hasControl(*program))
        return TVUSER_MSG_AUTORESP_FILE_INVALID;
    for (const auto* list : {&r.AutoRespAddToList, &r.AutoRespRemoveFromList}) {
        const auto name = terminated(*list);
        if (!name || name->size() > accountlimit::kListNameChars ||
            (!name->empty() && !looksLikeAddress(*name)))
            return TVUSER_MSG_AUTORESP_LIST_INVALID;
    }
    if (!isExclusionList(r)) return TVUSER_MSG_AUTORESP_EXCLUSIONS_INVALID;
    if (r.AutoRespPassMessage && program->empty()) return TVUSER_MSG_AUTORESP_PASS_WITHOUT_PROGRAM;
    return 0;
}

}  // namespace

// Also requires room for the NUL. "\\\\CORP\\jo" gives the domain "CORP". Without a second
// backslash, the whole rest is the domain, which may have at most 15 characters.
bool isDynamicPassword(std::string_view password) {
    if (password.size() >= sizeof(UserInfo::Password) || password.substr(0, 2) != "\\\\")
        return false;
    const std::string_view rest = password.substr(2);
    const std::string_view domain = rest.substr(0, rest.find('\\'));
    return !domain.empty() && domain.size() <= kWindowsDomainChars && !hasBlankOrControl(domain) &&
           !hasAnyOf(domain, "/:*?\"<>|") && !hasControl(rest);
}

int verifyRecord(UserInfo& record, unsigned parts) {
    using Check = int (*)(UserInfo&);
    struct Part {
        unsigned mask;
        Check check;
    };
    // Captureless lambdas adapt the const-taking checks to the Check pointer type. The array order
    // is the order of checking.
    static constexpr Part kParts[] = {
        {TVUSER_PART_IDENTITY, checkIdentity},
        {TVUSER_PART_MAILBOX, checkMailbox},
        {TVUSER_PART_FORWARDING, [](UserInfo& r) { return checkForwarding(r); }},
        {TVUSER_PART_QUOTAS, [](UserInfo& r) { return checkQuotas(r); }},
        {TVUSER_PART_MULTIFETCH, [](UserInfo& r) { return checkMultiFetch(r); }},
        {TVUSER_PART_AUTORESP, [](UserInfo& r) { return checkAutoResp(r); }},
    };
    // The loop stops at the first failing part, so later parts go unchecked. Normalisation done by
    // an earlier part stays in the record even when a later part fails.
    for (const Part& part : kParts) {
        if (parts & part.mask) {
            if (const int code = part.check(record)) return code;
        }
    }
    return 0;
}

}  // namespace tv::tvuser
