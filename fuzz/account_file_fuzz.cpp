// The whole of UserList.dat: whatever the file holds, a rewrite after loading it gives the
// comment block, then each of its lines in place, an account as its line codec writes it and
// every other line (damaged, or repeating an address) byte for byte, comments and empty lines
// left out. A change that leaves every account as it was writes just that; adding an account
// writes it after all of that.
#include "common/strings.h"
#include "modules/tvuser/account_db.h"
#include "modules/tvuser/account_line.h"
#include "modules/tvuser/library_state.h"
#include "platform/profile.h"
#include "session/scratch_dir.h"

#include "require.h"

#include <string>
#include <unordered_set>

namespace {

namespace fs = std::filesystem;
using namespace tv::tvuser;

constexpr std::string_view kNewAddress = "fuzz@fuzz.invalid";

struct Rewrite {
    std::string text;          // the file a rewrite should leave, less any account added
    std::string firstAddress;  // of the first account; empty for none
};

Rewrite rewritten(std::string_view text) {
    Rewrite out{std::string(kUserListHeader), {}};
    std::unordered_set<std::string, tv::NoCaseHash, tv::NoCaseEqual> addresses;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::optional<Account> account = parseAccountLine(line);
        if (account && addresses.emplace(account->email()).second) {
            if (out.firstAddress.empty()) out.firstAddress = account->email();
            appendAccountLine(*account, out.text);
        } else {
            out.text.append(line).append("\r\n");
        }
    }
    return out;
}

UserInfo newAccount() {
    UserInfo record{};
    setFieldText(record.Email, kNewAddress);
    setFieldText(record.Mailbox, "fuzz");
    setFieldText(record.Domain, "fuzz.invalid");
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tv::fuzz::require;
    static const tv::test::ScratchDir scratch;
    static const fs::path workDir = [] {
        setHomeDir(scratch.path());
        return tv::tvuser::workDir();
    }();
    fs::remove_all(workDir);
    fs::create_directories(workDir);
    tv::profile::clearCache();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const fs::path file = scratch.write(workDir / "UserList.dat", text);

    AccountDb& db = accountDb();
    require(db.reload());
    const int accounts = db.count();
    const int skipped = db.skippedLines();
    const Rewrite expected = rewritten(text);

    if (!expected.firstAddress.empty()) {
        const int handle = db.findByEmail(expected.firstAddress);
        require(handle > 0);
        require(db.setUseDefaultPruning(handle, db.account(handle)->useDefaultPruning) == 0);
        db.release(handle);
        require(tv::test::ScratchDir::read(file) == expected.text);
    }

    if (db.exists(kNewAddress)) return 0;
    require(db.add(newAccount()) == 0);
    const std::string written = tv::test::ScratchDir::read(file);
    require(written.starts_with(expected.text));
    const std::string_view added = std::string_view(written).substr(expected.text.size());
    require(added.ends_with("\r\n"));
    const std::optional<Account> account = parseAccountLine(added.substr(0, added.size() - 2));
    require(account && account->email() == kNewAddress);

    require(db.reload());
    require(db.count() == accounts + 1);
    require(db.skippedLines() == skipped);
    return 0;
}
