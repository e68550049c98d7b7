// The account database of a generated site (UserList.dat), written line by line in the user
// database library's own format by the library's own line writer.
#include <fstream>

#include "modules/tvuser/account.h"
#include "modules/tvuser/account_line.h"
#include "tools/tvserver-sim/sample_site.h"
#include "tools/tvserver-sim/site_parts.h"

namespace tv::sim {

namespace {

constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

// The record of account `index`. Web rights stay those of [_Default_] in WebAcces.dat.
UserInfo record(std::size_t index) {
    using tvuser::setFieldText;
    const sample::Account account = sample::account(index);
    UserInfo r{};
    setFieldText(r.Email, account.address());
    setFieldText(r.Mailbox, account.mailbox);
    setFieldText(r.Domain, account.domain);
    setFieldText(r.FullName, account.fullName);
    setFieldText(r.MailDir,
                 "C:\\TERVANE\\USERS\\" + account.domain + "\\" + account.mailbox + "\\");
    setFieldText(r.Password, account.password);
    r.AllowAccess = 1;
    r.AllowChangeViaEmail = 1;
    r.KeepForwardedMail = 1;
    r.HideFromEveryone = account.hidden ? 1 : 0;
    if (index % 25 == 7) {
        r.IsForwarding = 1;
        setFieldText(r.ForwardingAddress, account.mailbox + "@partner.example.com");
    }
    if (index % 40 == 11) {
        r.ApplyQuotas = 1;
        r.MaxMessageCount = 1000;
        r.MaxDiskSpace = 50'000'000;
    }
    if (index % 60 == 13) setFieldText(r.Comments, "Part-time; mailbox reviewed yearly");
    return r;
}

}  // namespace

void writeAccountFiles(SiteWriter& site, const SiteShape& shape) {
    if (!site.error().empty()) return;
    // One pass, flushed in pieces: a site may hold a hundred thousand accounts.
    const std::filesystem::path path = site.dir() / "UserList.dat";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string text(tvuser::kUserListHeader);
    for (std::size_t i = 0; i < shape.accounts; ++i) {
        tvuser::appendAccountLine(tvuser::Account(tvuser::PackedRecord(record(i))), text);
        if (text.size() >= kFlushBytes) {
            out << text;
            text.clear();
        }
    }
    out << text;
    if (!out.flush()) site.fail("cannot write " + path.string());
}

}  // namespace tv::sim
