#pragma once
// C interface of the user database library (TVUser.so): settings files by file id, keyed
// settings, library life cycle and its string table. The account operations are declared in
// tvuser_account_api.h. Both the library and the program include these headers; the entry
// point lists drive the declarations and the loader's table alike.
//
// Conventions of every entry point:
// - Text is single-byte (Windows-1252), NUL-terminated. A null section, key or value makes
//   the call fail; a null default text reads as empty.
// - Functions that fill a caller's buffer take its size in bytes, never write more than that,
//   always terminate the text when the size is at least 1, and return the length the whole
//   result needs without its terminator (as snprintf does): a result >= the size means the
//   text was cut.
// - Calls that write (set, delete, rename) return 1 on success and 0 when the file could
//   not be written.
// - File ids are the numbers of the server's configuration files; an unknown id names no
//   file: reads yield the default, writes fail.
//
// Entry point list format: X(return type, name, (parameters)).

// Buffer size that TV_GetDBPath expects.
#define TVUSER_PATH_MAX 4096

// The work directory is this directory inside the program home given to TV_SetHomeDir.
#define TVUSER_WORK_DIR_NAME "TVCFGWRK"

// Numbers of the library's own messages that the program shows by number (TV_GetMessageText).
#define TVUSER_MSG_ADDRESS_IN_USE 1325    // the address belongs to an account or gateway
#define TVUSER_MSG_FORWARDS_TO_SELF 1330  // forwarding would bring the mail back

#define TVUSER_CORE_ENTRY_POINTS(X)                                                                \
    /* Life cycle. TV_SetHomeDir is called right after loading, with the program home  */          \
    /* directory; every file id then resolves inside <home>/TVCFGWRK.                  */          \
    X(void, TV_SetHomeDir, (const char* programHome))                                              \
    /* 1: the library serves the configuration client (said after each download). This */          \
    /* library serves nothing else: files resolve in the work directory either way.    */          \
    X(void, TV_SetIsTVConfig, (int isTVConfig))                                                    \
    /* Text of message `number` of the string table; 0 and an empty buffer when the     */         \
    /* table has no such message.                                                       */         \
    X(int, TV_GetMessageText, (int number, char* buffer, int bufferSize))                          \
    /* Full path of the file with that id; fills at most TVUSER_PATH_MAX bytes. Returns */         \
    /* the path's length, 0 (empty buffer) for an unknown id or a path that is too long. */        \
    X(int, TV_GetDBPath, (char* buffer, int fileId))                                               \
    /* Keyed settings of the INI-form files. A key that is absent reads as the default.  */        \
    X(int, TV_GetStringKey,                                                                        \
      (const char* section, const char* key, const char* def, char* buffer, int bufferSize,        \
       int fileId))                                                                                \
    X(int, TV_SetStringKey, (const char* section, const char* key, const char* value, int fileId)) \
    /* True when the value starts with Y, y, T, t or 1; an empty value is false.         */        \
    X(int, TV_GetBoolKey, (const char* section, const char* key, int def, int fileId))             \
    /* Writes "Yes" or "No". */                                                                    \
    X(int, TV_SetBoolKey, (const char* section, const char* key, int value, int fileId))           \
    X(int, TV_GetIntKey, (const char* section, const char* key, int def, int fileId))              \
    X(int, TV_DeleteKey, (const char* section, const char* key, int fileId))                       \
    X(int, TV_DeleteSection, (const char* section, int fileId))                                    \
    /* Renames the first section of that name in place, keeping its entries. */                    \
    X(int, TV_RenameSection, (const char* from, const char* to, int fileId))                       \
    /* Every section name in file order, each followed by a NUL, the list ended by an     */       \
    /* empty name (a second NUL). Only whole names are delivered: when the buffer is too  */       \
    /* small the list stops at the last name that fits and is still ended. Returns the    */       \
    /* bytes the whole list needs, both terminators included.                            */        \
    X(int, TV_GetSectionNames, (char* buffer, int bufferSize, int fileId))                         \
    /* Lists kept as numbered keys (prefix 0, 1, 2...). Reading lists the values up to   */        \
    /* the first missing or empty key as TV_GetSectionNames lists names, each cut to      */       \
    /* maxChars characters, at most maxEntries of them (0 or less: no bound). Writing     */       \
    /* takes a list of that form, deletes the old run (empty keys included) and writes   */        \
    /* the values from 0 after the section's last other entry, in one change.            */        \
    X(int, TV_GetNumberedKeys,                                                                     \
      (const char* section, const char* prefix, int maxChars, int maxEntries, char* buffer,        \
       int bufferSize, int fileId))                                                                \
    X(int, TV_SetNumberedKeys,                                                                     \
      (const char* section, const char* prefix, const char* values, int fileId))                   \
    /* Write batches: from TV_BeginWriteBatch on, writes change the library's copy of   */         \
    /* their file only, where reads see them, and TV_CommitWriteBatch writes each file   */        \
    /* changed once. Batches do not nest. The commit returns the number of files that   */         \
    /* could not be written (-1: the commit itself failed) and lists their full paths   */         \
    /* as TV_GetSectionNames lists names: whole paths only, ended by an empty one.      */         \
    X(void, TV_BeginWriteBatch, (void))                                                            \
    X(int, TV_CommitWriteBatch, (char* buffer, int bufferSize))                                    \
    /* Called when an alias is removed. The server's LDAP address book is not part of   */         \
    /* the downloaded configuration, so the work directory holds nothing to change.      */        \
    X(void, TV_DeleteFromLdapAddrBook, (const char* address))

// The library builds with hidden symbols; only the entry points are exported.
#if defined(__GNUC__)
#define TVUSER_EXPORT __attribute__((visibility("default")))
#else
#define TVUSER_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif
#define TVUSER_DECLARE_ENTRY(ret, name, params) TVUSER_EXPORT ret name params;
TVUSER_CORE_ENTRY_POINTS(TVUSER_DECLARE_ENTRY)
#ifdef __cplusplus
}
#endif
