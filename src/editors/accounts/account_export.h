#pragma once
// Accounts written in the form the account import reads: one line "full name,mailbox[,password]"
// per account, so that importing the file into an empty domain makes the same accounts. The
// import has no quoting, so an account whose fields it would read back otherwise is left out
// and named, never written changed.
#include "editors/accounts/account_import.h"
#include "store/tvuser_loader.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tv {

// The line of these fields without its line end, in Windows-1252; empty with the reason when
// the import could not read the same fields back from any line.
struct ImportLine {
    std::string text;
    std::string refusal;
};
ImportLine importLine(const ImportFields& fields);

struct AccountExportRequest {
    std::filesystem::path file;
    std::string domain;  // empty: every domain
    // Without them the password column is left out and the import makes passwords from its
    // template; with them the file is created readable by its owner only.
    bool withPasswords = false;
};

struct LeftOutAccount {
    std::string address;
    std::string why;
};

struct AccountExportOutcome {
    std::size_t written = 0;
    std::vector<LeftOutAccount> leftOut;
    std::string error;  // the file could not be written: nothing was
};

// Writes the file anew, atomically, in UTF-8 with CR LF, the accounts in database order. The
// server's own account is not written: every site has it already.
AccountExportOutcome exportAccounts(const TvUserApi& api, const AccountExportRequest& request);

}  // namespace tv
