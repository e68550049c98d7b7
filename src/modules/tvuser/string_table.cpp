/*
 * Holds the library's fixed message texts keyed by the numbers from the account API header, and
 * returns them to C callers by number. The texts use CRLF line breaks, and each ends with a blank
 * line and an instruction to continue. messageText looks a number up, and TV_GetMessageText copies
 * the result into the caller's buffer with the usual truncation and length rules. The table is a
 * constant array of string literals, so the returned pointers stay valid for the life of the
 * program and need no freeing.
 */
#include "modules/tvuser/string_table.h"

#include "modules/tvuser/c_boundary.h"
#include "store/tvuser_account_api.h"

namespace tv::tvuser {
namespace {

// One table row: a message number and its literal text, which needs no ownership handling.
struct Message {
    int number;
    const char* text;
};

// Texts follow the program's convention for refusals: a blank line, then how to go on.
constexpr Message kMessages[] = {
    {TVUSER_MSG_ADDRESS_IN_USE,
     "That address is already in use by another account or a gateway.  Please choose a "
     "different mailbox name.\r\n\r\nClick 'Ok' to continue"},
    {TVUSER_MSG_FORWARDS_TO_SELF,
     "Forwarding to that address would send the mail back to this account.  Please enter a "
     "different forwarding address.\r\n\r\nClick 'Ok' to continue"},
    // Account checks (TV_VerifyUserInfo and the calls that store accounts).
    {TVUSER_MSG_MAILBOX_EMPTY, "The mailbox name can't be empty.\r\n\r\nClick 'Ok' to continue"},
    {TVUSER_MSG_MAILBOX_TOO_LONG,
     "The mailbox name can't be longer than 30 characters.\r\n\r\nClick 'Ok' to continue"},
    {TVUSER_MSG_MAILBOX_CHARACTERS,
     "The mailbox name may hold only letters, digits and the characters . - _ + ' & = ~, and "
     "may not begin or end with a period or hold two periods in a row.\r\n\r\nClick 'Ok' to "
     "continue"},
    {TVUSER_MSG_DOMAIN_EMPTY,
     "Please choose a domain for the account.\r\n\r\nClick 'Ok' to continue"},
    {TVUSER_MSG_DOMAIN_UNKNOWN,
     "The account's domain is neither the primary domain nor a secondary domain.\r\n\r\nClick "
     "'Ok' to continue"},
    {TVUSER_MSG_ADDRESS_INVALID,
     "The account's address must be a mailbox name, '@' and a domain, at most 76 characters in "
     "all.\r\n\r\nClick 'Ok' to continue"},
    {TVUSER_MSG_FULL_NAME_INVALID,
     "The real name can be at most 30 characters long and can't hold control characters.\r\n\r\n"
     "Click 'Ok' to continue"},
    {TVUSER_MSG_PASSWORD_INVALID,
     "The password can be at most 20 characters long and can't hold control characters.\r\n\r\n"
     "Click 'Ok' to continue"},
    {TVUSER_MSG_PASSWORD_NEEDED,
     "An account that may be accessed with POP/IMAP mail clients needs a password.\r\n\r\nClick "
     "'Ok' to continue"},
    {TVUSER_MSG_DYNAMIC_PASSWORD_INVALID,
     "A password beginning with two backslashes must name a Windows domain of at most 15 "
     "characters after them, as in \\\\SALES.\r\n\r\nClick 'Ok' to continue"},
    {TVUSER_MSG_MAIL_DIR_EMPTY,
     "Please enter the account's message directory.\r\n\r\nClick 'Ok' to continue"},
    {TVUSER_MSG_MAIL_DIR_INVALID,
     "The message directory must be a full path such as C:\\TERVANE\\USERS\\jsmith\\ of at "
     "most 90 characters, without the characters < > \" | ? *.\r\n\r\nClick 'Ok' to continue"},
    {TVUSER_MSG_MAIL_FORMAT_INVALID,
     "The storage format must be the name of an MBF file without its extension, at most 31 "
     "characters.\r\n\r\nClick 'Ok' to continue"},
    {TVUSER_MSG_FORWARDING_EMPTY,
     "The account forwards its mail, but no forwarding address or host is given.\r\n\r\nClick "
     "'Ok' to continue"},
    {TVUSER_MSG_FORWARDING_ADDRESS_INVALID,
     "One of the forwarding addresses holds blanks.  Separate the addresses with commas.\r\n\r\n"
     "Click 'Ok' to continue"},
    {TVUSER_MSG_FORWARD_HOST_INVALID,
     "The host to forward the message to must be a host name or IP address, without blanks or "
     "'@'.\r\n\r\nClick 'Ok' to continue"},
    {TVUSER_MSG_FORWARD_ENVELOPE_INVALID,
     "The address to use in the SMTP envelope must be a complete address without blanks.\r\n\r\n"
     "Click 'Ok' to continue"},
    {TVUSER_MSG_FORWARD_PORT_INVALID,
     "The TCP port must be a number from 1 to 65535.\r\n\r\nClick 'Ok' to continue"},
    {TVUSER_MSG_MESSAGE_COUNT_TOO_BIG,
     "The maximum number of messages can be at most 9999.\r\n\r\nClick 'Ok' to continue"},
    {TVUSER_MSG_DISK_SPACE_TOO_BIG,
     "The maximum disk space can be at most 999999 KB.\r\n\r\nClick 'Ok' to continue"},
    {TVUSER_MSG_PRUNING_DAYS_TOO_BIG,
     "The numbers of days can be at most 9999.\r\n\r\nClick 'Ok' to continue"},
    {TVUSER_MSG_MULTIFETCH_LIMIT_TOO_BIG,
     "The MultiFetch message count and size limits can be at most 9999.\r\n\r\nClick 'Ok' to "
     "continue"},
    {TVUSER_MSG_AUTORESP_FILE_INVALID,
     "The auto response script and program must be file names of at most 260 characters.\r\n\r\n"
     "Click 'Ok' to continue"},
    {TVUSER_MSG_AUTORESP_LIST_INVALID,
     "A mailing list for the auto responder must be a list address (name@domain) of at most 75 "
     "characters.\r\n\r\nClick 'Ok' to continue"},
    {TVUSER_MSG_AUTORESP_EXCLUSIONS_INVALID,
     "The excluded addresses can't hold blanks and take at most 5000 characters in all.\r\n\r\n"
     "Click 'Ok' to continue"},
    {TVUSER_MSG_AUTORESP_PASS_WITHOUT_PROGRAM,
     "To pass the message to a process, name the program to run.\r\n\r\nClick 'Ok' to continue"},
    {TVUSER_MSG_DATABASE_NOT_WRITTEN,
     "The account database could not be written; nothing was changed.\r\n\r\nClick 'Ok' to "
     "continue"},
    {TVUSER_MSG_NO_SUCH_ACCOUNT, "That account no longer exists.\r\n\r\nClick 'Ok' to continue"},
    {TVUSER_MSG_DATABASE_NOT_READ,
     "The account database of this configuration could not be read, so accounts can't be "
     "changed.\r\n\r\nClick 'Ok' to continue"},
};

}  // namespace

// A linear search over the table; if a number appeared twice, the first row would win.
const char* messageText(int number) {
    for (const Message& m : kMessages) {
        if (m.number == number) return m.text;
    }
    return nullptr;
}

}  // namespace tv::tvuser

// An unknown number gives an empty string and a result of 0. A caller can tell this apart from a
// real message because no text in the table is empty.
extern "C" int TV_GetMessageText(int number, char* buffer, int bufferSize) {
    const char* text = tv::tvuser::messageText(number);
    // copyOut returns the full text length, so a caller can detect truncation. Example: with
    // bufferSize 64, a 100-character message leaves 63 characters and a NUL, and the result 100
    // shows that 101 bytes are needed.
    return tv::tvuser::copyOut(text ? text : "", buffer, bufferSize);
}
