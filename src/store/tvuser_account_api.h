#pragma once
// C interface of the user database library: the account database (records, lookups,
// enumeration, checks, restrictions, web rights, pruning flags, queue lists).
//
// Conventions beyond those of tvuser_api.h:
// - Account handles come from a lookup (TV_GetBy*, released with TV_GetFree) or from an
//   enumeration (owned by it: valid until the next TV_FindNext or TV_FindClose). A handle
//   names one account for as long as the database is loaded, whatever happens to its address;
//   after TV_ReloadUsers, or once its account is deleted, it names none and calls on it fail.
// - An address argument may be a record: its Email comes first.
// - Calls that store an account return 0 on success, else the number of a message of the
//   string table (TV_GetMessageText) saying why; nothing is stored then.
// - Web rights (WebConfigBits 0x0001-0x8000) live in WebAcces.dat: an account's own [address]
//   Access string, else [_Default_] Access. Records read from the library carry them, and
//   storing a record writes the account's own string when its rights differ from that.
//
// Entry point list format: X(return type, name, (parameters)).
#include "store/tvuser_api.h"
#include "store/user_info.h"

// Message numbers of the account checks (texts in the library's string table).
#define TVUSER_MSG_MAILBOX_EMPTY 1301
#define TVUSER_MSG_MAILBOX_TOO_LONG 1302
#define TVUSER_MSG_MAILBOX_CHARACTERS 1303
#define TVUSER_MSG_DOMAIN_EMPTY 1304
#define TVUSER_MSG_DOMAIN_UNKNOWN 1305
#define TVUSER_MSG_ADDRESS_INVALID 1306
#define TVUSER_MSG_FULL_NAME_INVALID 1307
#define TVUSER_MSG_PASSWORD_INVALID 1308
#define TVUSER_MSG_PASSWORD_NEEDED 1309
#define TVUSER_MSG_DYNAMIC_PASSWORD_INVALID 1310
#define TVUSER_MSG_MAIL_DIR_EMPTY 1311
#define TVUSER_MSG_MAIL_DIR_INVALID 1312
#define TVUSER_MSG_MAIL_FORMAT_INVALID 1313
#define TVUSER_MSG_FORWARDING_EMPTY 1314
#define TVUSER_MSG_FORWARDING_ADDRESS_INVALID 1315
#define TVUSER_MSG_FORWARD_HOST_INVALID 1316
#define TVUSER_MSG_FORWARD_ENVELOPE_INVALID 1317
#define TVUSER_MSG_FORWARD_PORT_INVALID 1318
#define TVUSER_MSG_MESSAGE_COUNT_TOO_BIG 1319
#define TVUSER_MSG_DISK_SPACE_TOO_BIG 1320
#define TVUSER_MSG_PRUNING_DAYS_TOO_BIG 1321
#define TVUSER_MSG_MULTIFETCH_LIMIT_TOO_BIG 1322
#define TVUSER_MSG_AUTORESP_FILE_INVALID 1323
#define TVUSER_MSG_AUTORESP_LIST_INVALID 1324
#define TVUSER_MSG_AUTORESP_EXCLUSIONS_INVALID 1326
#define TVUSER_MSG_AUTORESP_PASS_WITHOUT_PROGRAM 1327
#define TVUSER_MSG_DATABASE_NOT_WRITTEN 1328
#define TVUSER_MSG_NO_SUCH_ACCOUNT 1329
#define TVUSER_MSG_DATABASE_NOT_READ 1331

// Parts of a record for TV_VerifyUserInfo (the account editor's pages) and TV_DeleteUser.
#define TVUSER_PART_IDENTITY 1u  // mailbox, domain, address, full name, password
#define TVUSER_PART_MAILBOX 2u   // message directory, storage format
#define TVUSER_PART_FORWARDING 4u
#define TVUSER_PART_QUOTAS 8u
#define TVUSER_PART_WEB 16u
#define TVUSER_PART_OPTIONS 32u
#define TVUSER_PART_MULTIFETCH 64u
#define TVUSER_PART_AUTORESP 256u
#define TVUSER_PART_ALL 383u

// Bytes of a restriction's exception multi-string, its closing empty entry included.
#define TVUSER_EXCEPTIONS_MAX 5000

#define TVUSER_ACCOUNT_ENTRY_POINTS(X)                                                         \
    /* Enumeration in database order; accounts added meanwhile are met at the end. */          \
    /* TV_FindFirst returns a search handle (0 when there is no account) and the first */      \
    /* account's handle; TV_FindNext returns 1 while it delivered one more account.    */      \
    X(int, TV_FindFirst, (int* account))                                                       \
    X(int, TV_FindNext, (int search, int* account))                                            \
    X(void, TV_FindClose, (int search))                                                        \
    /* Lookups ignore letter case; each returns a handle, -1 when no account matches; */       \
    /* the first account in database order wins where several match.                  */       \
    X(int, TV_GetByEmail, (const char* address))                                               \
    X(int, TV_GetByFullName, (const char* fullName))                                           \
    X(int, TV_GetByMailDir, (const char* mailDir))                                             \
    /* A null or empty domain matches the mailbox in every domain. */                          \
    X(int, TV_GetByMailbox, (const char* mailbox, const char* domain))                         \
    X(void, TV_GetFree, (int account))                                                         \
    /* Field readers: the text up to its NUL, with the buffer rules of tvuser_api.h; */        \
    /* 0 and an empty buffer for a handle that names no account.                      */       \
    X(int, TV_GetEmail, (int account, char* buffer, int bufferSize))                           \
    X(int, TV_GetFullName, (int account, char* buffer, int bufferSize))                        \
    X(int, TV_GetDomain, (int account, char* buffer, int bufferSize))                          \
    X(int, TV_GetMailbox, (int account, char* buffer, int bufferSize))                         \
    X(int, TV_GetMailDir, (int account, char* buffer, int bufferSize))                         \
    X(int, TV_GetPassword, (int account, char* buffer, int bufferSize))                        \
    X(int, TV_GetHideFromEveryone, (int account))                                              \
    /* 1 when the record was filled. */                                                        \
    X(int, TV_GetUserInfo, (int account, UserInfo* record))                                    \
    /* Replaces the account by the record, which may carry a new address (the account's */     \
    /* web rights move along). 0 or a message number.                                    */    \
    X(int, TV_SetUserInfo, (int account, const UserInfo* record))                              \
    /* A new record: zeroed, then the flags, quotas and web rights of new accounts from */     \
    /* [Templates] of Tervane.ini and [_Default_] of WebAcces.dat. Template texts (mailbox, */ \
    /* password, message directory) are the caller's to expand.                         */     \
    X(void, TV_InitUserInfo, (UserInfo * record))                                              \
    /* Checks the parts named by the TVUSER_PART_* mask: 0 or a message number. Checking  */   \
    /* the identity trims blanks around mailbox, domain and full name and rebuilds Email   */  \
    /* as Mailbox@Domain; checking the mailbox part ends the directory with a backslash.  */   \
    /* Web and option flags are free combinations and always pass.                       */    \
    X(int, TV_VerifyUserInfo, (UserInfo * record, int parts))                                  \
    /* Checks every part, then stores a new account (the address must be free). flags: 0. */   \
    X(int, TV_AddUser, (const UserInfo* record, int flags))                                    \
    /* Deletes the account and all that the library keeps for it (restrictions, pruning  */    \
    /* flag, web rights); parts must include TVUSER_PART_IDENTITY. 1 on success.         */    \
    X(int, TV_DeleteUser, (const char* address, int parts))                                    \
    /* Batch forms, one write of UserList.dat for the lot. TV_AddUsers checks and stores   */  \
    /* each record as TV_AddUser does; results[i] gets its 0 or message number. Returns    */  \
    /* how many were stored, -1 when the write failed and none was.                        */  \
    X(int, TV_AddUsers, (const UserInfo* records, int count, int* results))                    \
    /* Deletes the accounts of those addresses that name one, as TV_DeleteUser; returns how */ \
    /* many, -1 when the write failed and none was deleted.                                 */ \
    X(int, TV_DeleteUsers, (const char* const* addresses, int count, int parts))               \
    X(int, TV_UserCount, (void))                                                               \
    /* Rereads UserList.dat: 1 when it could be read (a missing file is an empty database). */ \
    /* While it cannot be read the database is empty and refuses every change.            */   \
    X(int, TV_ReloadUsers, (void))                                                             \
    /* Lines of UserList.dat the last reading could not take as accounts: damaged, or     */   \
    /* repeating an address. They are not accounts, but every rewrite keeps them as they  */   \
    /* were, in their place among the accounts.                                          */    \
    X(int, TV_SkippedUserLines, (void))                                                        \
    /* 1 when an account, an alias (Alias.dat) or a mailing list owns the address. */          \
    X(int, TV_UserExists, (const char* address))                                               \
    /* 1 for "\\DOMAIN" or "\\DOMAIN\name": a Windows domain for dynamic authentication. */    \
    X(int, TV_IsDynamicPasswordStr, (const char* password))                                    \
    /* Domain cascade. Inside an open enumeration, TV_SetDomain and TV_ChangeUser change */    \
    /* the accounts in memory and the files are written together when the enumeration   */     \
    /* ends (TV_FindNext returning 0, TV_FindClose), at the next other change or reload; */    \
    /* unloading the library with the enumeration still open loses them.                */     \
    /* TV_SetDomain sets only the Domain field; 1 on success.                           */     \
    X(int, TV_SetDomain, (int account, const char* domain))                                    \
    /* Moves the account whose address is oldRecord's Email to newAddress (mailbox and   */    \
    /* domain follow it). relocateMailDir: path elements of the message directory equal  */    \
    /* to oldRecord's domain or mailbox take the new ones. 0 or a message number.        */    \
    X(int, TV_ChangeUser,                                                                      \
      (const UserInfo* oldRecord, const char* newAddress, int relocateMailDir))                \
    /* Auto-response mailing lists and excluded addresses at oldDomain move to newDomain. */   \
    /* Returns the number of accounts changed, -1 when the database could not be written. */   \
    X(int, TV_UpdateAutoRespDomains, (const char* oldDomain, const char* newDomain))           \
    /* Forgets what the library still keeps for addresses of a domain that no account  */      \
    /* holds (web rights sections, waiting restrictions); returns how many it removed.  */     \
    X(int, DeleteDomainFromDB, (const char* domain))                                           \
    /* Mail restrictions: the flag is the result; the action text (default "Refused")   */     \
    /* and the exception multi-string (each entry ended by NUL, then an empty entry;     */    \
    /* TVUSER_EXCEPTIONS_MAX bytes at most) fill the buffers, the list cut after the last */   \
    /* whole entry that fits. Restrictions given for an address that no account holds yet */   \
    /* wait for the TV_AddUser or TV_SetUserInfo that follows with that address; any other */  \
    /* such call, and TV_InitUserInfo, drops them.                                         */  \
    X(int, TV_RestrictInboundMail,                                                             \
      (const UserInfo* record, char* action, int actionSize, char* exceptions,                 \
       int exceptionsSize))                                                                    \
    X(int, TV_RestrictOutboundMail,                                                            \
      (const UserInfo* record, char* action, int actionSize, char* exceptions,                 \
       int exceptionsSize))                                                                    \
    /* 1 on success. An empty action stores the default. */                                    \
    X(int, TV_SetInboundMailRestrictions,                                                      \
      (const UserInfo* record, int restricted, const char* action, const char* exceptions))    \
    X(int, TV_SetOutboundMailRestrictions,                                                     \
      (const UserInfo* record, int restricted, const char* action, const char* exceptions))    \
    /* The account follows its domain's pruning defaults; new accounts do, and a handle */     \
    /* naming no account reads as a new account. Set: 1 on success.                      */    \
    X(int, TV_GetUseDefaultPruning, (int account))                                             \
    X(int, TV_SetUseDefaultPruning, (int account, int useDefaults))                            \
    /* One WebConfigBits bit (or several: all must be set) of the account. Set: 1 on    */     \
    /* success.                                                                          */    \
    X(int, TV_GetWebConfigBit, (int account, unsigned bit))                                    \
    X(int, TV_SetWebConfigBit, (int account, unsigned bit, int on))                            \
    /* Directories served at each scheduled queue run ([QueueList] of Tervane.ini), with a */  \
    /* queue type (gateways: 1). Add returns 1 when the directory is on the list after the */  \
    /* call; flags: 0. Remove returns 1 when it is not.                                    */  \
    X(int, TV_AddToQueueList, (const char* directory, int type, int flags))                    \
    X(int, TV_RemoveFromQueueList, (const char* directory, int type))

#ifdef __cplusplus
extern "C" {
#endif
TVUSER_ACCOUNT_ENTRY_POINTS(TVUSER_DECLARE_ENTRY)
#ifdef __cplusplus
}
#endif
