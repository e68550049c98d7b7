/*
 * Reads account fields through the library's getters into buffers the size of the record's fields,
 * and walks one enumeration whose handle is kept in search_. nextBatch reads the domain first and
 * reads the other fields only for accounts the filter keeps. It advances after each account and
 * closes the handle when TV_FindNext stops returning 1, which is what makes ended() true. restart
 * and the destructor both go through close, so the handle is released once.
 */
#include "editors/accounts/account_enumeration.h"

#include "store/user_info.h"

#include <string>

namespace tv {

namespace {

// The getter is given the size of the buffer, which matches the record's field. The string is
// taken up to the first zero byte.
template <std::size_t N>
std::string read(int (*reader)(int, char*, int), int account) {
    char buffer[N];
    reader(account, buffer, static_cast<int>(N));
    return buffer;
}

std::string readDomain(const TvUserApi& api, int account) {
    return read<sizeof(UserInfo::Domain)>(api.TV_GetDomain, account);
}
std::string readMailbox(const TvUserApi& api, int account) {
    return read<sizeof(UserInfo::Mailbox)>(api.TV_GetMailbox, account);
}
std::string readRealName(const TvUserApi& api, int account) {
    return read<sizeof(UserInfo::FullName)>(api.TV_GetFullName, account);
}
std::string readMailDir(const TvUserApi& api, int account) {
    return read<sizeof(UserInfo::MailDir)>(api.TV_GetMailDir, account);
}

}  // namespace

AccountRow readAccountRow(const TvUserApi& api, int account) {
    return {readDomain(api, account), readMailbox(api, account), readRealName(api, account),
            readMailDir(api, account)};
}

void AccountEnumeration::restart() {
    close();
    search_ = api_.TV_FindFirst(&account_);
}

// Resetting search_ to 0 makes a second call do nothing and marks the walk as ended.
void AccountEnumeration::close() {
    if (search_ != 0) api_.TV_FindClose(search_);
    search_ = 0;
}

// looked counts every account examined, whether or not it was added.
std::size_t AccountEnumeration::nextBatch(const AccountFilter& filter, std::size_t size,
                                          std::vector<AccountRow>& rows,
                                          const std::function<void(std::size_t)>& looked) {
    std::size_t added = 0;
    std::size_t seen = 0;
    while (added < size && !ended()) {
        // Most accounts a narrow filter passes over fail on the first field read.
        if (std::string domain = readDomain(api_, account_); filter.takesDomain(domain)) {
            AccountRow row{std::move(domain), {}, {}, {}};
            // The filter tests either the real name or the mailbox; the other field is read only
            // once the row has passed, so a rejected row costs at most two reads.
            std::string& tested = filter.realNameField ? row.realName : row.mailbox;
            tested =
                filter.realNameField ? readRealName(api_, account_) : readMailbox(api_, account_);
            if (filter.takesField(tested)) {
                if (filter.realNameField)
                    row.mailbox = readMailbox(api_, account_);
                else
                    row.realName = readRealName(api_, account_);
                row.mailDir = readMailDir(api_, account_);
                rows.push_back(std::move(row));
                ++added;
            }
        }
        if (looked) looked(++seen);
        // The walk advances even when the account was skipped; any result other than 1 closes the
        // enumeration.
        if (api_.TV_FindNext(search_, &account_) != 1) close();
    }
    return added;
}

}  // namespace tv
