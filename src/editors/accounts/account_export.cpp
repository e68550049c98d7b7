/*
 * Turns each account into the text line the account import reads, and writes all such lines to one
 * file. importLine checks the fields against what the import can parse, builds the line, then
 * parses it back with importFields and refuses it unless the same fields come out. exportAccounts
 * walks the accounts, skips other domains and system addresses, and records each refused account
 * with its reason. It writes the collected content with one atomic replace at the end.
 */
#include "editors/accounts/account_export.h"

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "common/strings.h"
#include "editors/accounts/account_edit.h"
#include "store/account_names.h"

#include <algorithm>

namespace tv {

namespace {

// Casting to unsigned char keeps Windows-1252 bytes of 0x80 and up from turning negative and
// counting as controls.
bool isControl(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
}

// Why the import would not read this field back as it is; empty when it would.
std::string fieldProblem(std::string_view name, std::string_view text) {
    // The comma separates the fields and the import has no quoting, so a comma inside a field
    // would split it.
    if (text.find(',') != std::string_view::npos)
        return "its " + std::string(name) + " holds a comma";
    if (std::any_of(text.begin(), text.end(), isControl))
        return "its " + std::string(name) + " holds a control character";
    // importFields trims each field, so "Ann " would come back as "Ann".
    if (!text.empty() && (text.front() == ' ' || text.back() == ' '))
        return "its " + std::string(name) + " begins or ends with a blank";
    return {};
}

}  // namespace

ImportLine importLine(const ImportFields& fields) {
    // An empty mailbox would be written as an empty second field, which the import reads as absent
    // and fills from its template.
    if (!fields.mailbox || fields.mailbox->empty()) return {{}, "it has no mailbox"};
    if (fields.password && fields.password->empty())
        return {{}, "it has no password, and the import would make one from its template"};
    // The fields are checked in the order full name, mailbox, password; only the first problem
    // found is reported.
    std::string problem = fieldProblem("full name", fields.fullName);
    if (problem.empty()) problem = fieldProblem("mailbox", *fields.mailbox);
    if (problem.empty() && fields.password) problem = fieldProblem("password", *fields.password);
    if (!problem.empty()) return {{}, problem + ", which the import cannot read back"};

    std::string text = fields.fullName + "," + *fields.mailbox;
    if (fields.password) text += "," + *fields.password;
    // The round trip catches what the checks above do not, such as a field the import would cut at
    // the record's width.
    if (importFields(text) != fields) return {{}, "the import would read it back changed"};
    return {std::move(text), {}};
}

AccountExportOutcome exportAccounts(const TvUserApi& api, const AccountExportRequest& request) {
    AccountExportOutcome outcome;
    std::string content;
    // Every path of the callback returns true, including the skipped accounts.
    forEachAccount(api, [&](int account) {
        const std::string domain = accountText(api.TV_GetDomain, account);
        // An empty request domain takes every domain; otherwise the letter case is ignored.
        if (!request.domain.empty() && !equalsNoCase(domain, request.domain)) return true;
        const std::string address = accountText(api.TV_GetEmail, account);
        // These are skipped silently and not added to leftOut.
        if (isSystemAddress(address)) return true;
        ImportFields fields{accountText(api.TV_GetFullName, account),
                            accountText(api.TV_GetMailbox, account), std::nullopt};
        if (request.withPasswords) fields.password = accountText(api.TV_GetPassword, account);
        ImportLine line = importLine(fields);
        // A written line is never empty, because it holds at least one comma, so empty text marks
        // a refusal.
        if (line.text.empty()) {
            outcome.leftOut.push_back({address, std::move(line.refusal)});
            return true;
        }
        // UTF-8 keeps every byte: the import takes a UTF-8 line back into Windows-1252.
        content += cp1252ToUtf8(line.text);
        // CR LF follows every line, the last one too.
        content += "\r\n";
        ++outcome.written;
        return true;
    });
    // The file is replaced even when no account was written, giving an empty file.
    outcome.error = request.withPasswords ? replacePrivateFileAtomically(request.file, content)
                                          : replaceFileAtomically(request.file, content);
    // On a write error the count drops to 0, because nothing reached the file; leftOut is kept as
    // it was.
    if (!outcome.error.empty()) outcome.written = 0;
    return outcome;
}

}  // namespace tv
