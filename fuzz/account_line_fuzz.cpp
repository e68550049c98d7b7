// One line of UserList.dat: a line that reads as an account writes back to a line that reads as
// the same account, record byte for byte, and writes back to itself.
#include "modules/tvuser/account_line.h"

#include "require.h"

#include <cstring>
#include <string>

namespace {

using namespace tv::tvuser;

std::string lineOf(const Account& account) {
    std::string line;
    appendAccountLine(account, line);
    tv::fuzz::require(line.ends_with("\r\n"));
    line.resize(line.size() - 2);
    return line;
}

bool sameRestriction(const MailRestriction& a, const MailRestriction& b) {
    return a.on == b.on && a.action == b.action && a.exceptions == b.exceptions;
}

bool sameAccount(const Account& a, const Account& b) {
    UserInfo ra;
    UserInfo rb;
    a.record().unpack(ra);
    b.record().unpack(rb);
    return std::memcmp(&ra, &rb, sizeof ra) == 0 && a.email() == b.email() &&
           a.useDefaultPruning == b.useDefaultPruning &&
           sameRestriction(a.restriction(kInbound), b.restriction(kInbound)) &&
           sameRestriction(a.restriction(kOutbound), b.restriction(kOutbound));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tv::fuzz::require;
    const std::string line(reinterpret_cast<const char*>(data), size);
    const std::optional<Account> account = parseAccountLine(line);
    if (!account) return 0;
    require(!account->email().empty());

    const std::string written = lineOf(*account);
    const std::optional<Account> reread = parseAccountLine(written);
    require(reread.has_value());
    require(sameAccount(*account, *reread));
    require(lineOf(*reread) == written);
    return 0;
}
