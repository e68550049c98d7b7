#pragma once
// C interface of the list database library (TVList.so): reads the mailing list files
// "<list>@<domain>.grp" of the work directory. The program never asks it to write a list; the
// only changes it makes are deleting a list and removing one address from every list. Both the
// library and the program include this header; the entry point list drives the declarations and
// the loader's table alike.
//
// Conventions of every entry point:
// - Text is single-byte (Windows-1252), NUL-terminated. A list is named by its full address
//   (list name, "@", domain), compared ignoring case; a null address reads as empty. An address
//   that is empty or holds '/', '\\', a control character or ".." names no list.
// - A list that does not exist reads like a list without any property line: every known key
//   yields the value a new list's file holds (see below), an unknown key yields N, 0 or empty.
//   Keys compare ignoring case, so "ForceUniqueID" finds "ForceUniqueId".
// - A bool value is true when it starts with Y, y, T, t or 1; a long value is its leading
//   decimal number (0 when it has none).
// - Functions that fill a caller's buffer take its size in bytes, never write more than that,
//   always terminate the text when the size is at least 1, and return the length the whole
//   result needs without its terminator (as snprintf does): a result >= the size means the
//   text was cut.
//
// Values of absent keys: InsertCaption, AllowExpn, ListNameInSubject, UseMemberNames, Subscribe,
// Unsubscribe, CrackMessage, ForceUniqueId and SendStatusMessages Y; PrecedenceLevel 80;
// Notifications-To "[trash]"; DigestMbf "DIGEST"; DefaultMode "Normal"; every other key N, 0 or
// empty.
//
// Entry point list format: X(return type, name, (parameters)).

// Bytes per list address in TV_ListGetNames, terminator included; also the size of the text
// fields of TVListMember.
#define TVLIST_NAME_SIZE 256

// The work directory is this directory inside the program home given to TV_ListSetHomeDir.
#define TVLIST_WORK_DIR_NAME "TVCFGWRK"

// Member modes as TV_GetListMember reports them; the marks in front of a member line are
// "$" post only, "^" read only and "!" digest, none for a normal member.
#define TVLIST_MODE_NORMAL 1
#define TVLIST_MODE_POST_ONLY 2
#define TVLIST_MODE_READ_ONLY 3
#define TVLIST_MODE_DIGEST 4

typedef struct TVListMember {
    char address[TVLIST_NAME_SIZE];   // cut to fit
    char realName[TVLIST_NAME_SIZE];  // cut to fit; empty when the line has none
    int mode;                         // one of TVLIST_MODE_*
} TVListMember;

// The caller's cursor over one member search.
typedef struct TVListFindState {
    int index;
} TVListFindState;

#define TVLIST_ENTRY_POINTS(X)                                                                     \
    /* Called right after loading with the program home directory; the list files are the */       \
    /* "*.grp" files of <home>/TVCFGWRK, names matched ignoring case.                      */      \
    X(void, TV_ListSetHomeDir, (const char* programHome))                                          \
    /* Generic getters by key name. */                                                             \
    X(int, TV_GetListBoolKey, (const char* list, const char* key))                                 \
    X(long, TV_GetListLongKey, (const char* list, const char* key))                                \
    X(int, TV_GetListStringKey, (const char* list, const char* key, char* buffer, int bufferSize)) \
    /* Named readers of single settings. */                                                        \
    X(int, TV_ListInsertCaption, (const char* list))                                               \
    X(long, TV_ListPrecedenceLevel, (const char* list))                                            \
    X(int, TV_ListAllowSubscribe, (const char* list))                                              \
    X(int, TV_ListNotificationAddress, (const char* list, char* buffer, int bufferSize))           \
    X(int, TV_ListSubscribeNote, (const char* list))                                               \
    X(int, TV_ListUnsubscribeNote, (const char* list))                                             \
    X(int, TV_ListMsgTooBigNote, (const char* list))                                               \
    /* Returns Moderated and fills Moderator, ListPassword and PasswordPost; any output     */     \
    /* may be null.                                                                         */     \
    X(int, TV_ListModerated,                                                                       \
      (const char* list, char* moderator, int moderatorSize, char* password, int passwordSize,     \
       int* passwordPost))                                                                         \
    /* Whether the box of that hour's clock hour (Nine, Twelve, Three or Six) is set: both  */     \
    /* hours of a box (9 and 21, ...) report it. The half of the day is the AM and PM keys, */     \
    /* read on their own; asking for them here too would clear a box whose list has neither */     \
    /* set. Other hours and hours out of range give 0.                                     */      \
    X(int, TV_ListDigestHour, (const char* list, int hour))                                        \
    X(int, TV_ListArchiveCatalog, (const char* list, char* buffer, int bufferSize))                \
    X(int, TV_ListDigestMBF, (const char* list, char* buffer, int bufferSize))                     \
    X(int, TV_ListDefaultMode, (const char* list, char* buffer, int bufferSize))                   \
    /* Members in file order: the lines after the first empty line that are neither empty   */     \
    /* nor comments ('#') nor property lines (';'). Find first returns a search handle     */      \
    /* positioned on the first member, 0 when the list is missing or has no member; flags  */      \
    /* are reserved (0). The handle holds the members as they were when the search began.  */      \
    X(int, TV_FindFirstListMember, (const char* list, TVListFindState* state, int flags))          \
    /* Fills member with the member at the cursor; 0 (member emptied) for an unknown handle */     \
    /* or a cursor past the end.                                                           */      \
    X(int, TV_GetListMember, (int search, const TVListFindState* state, TVListMember* member))     \
    /* Moves the cursor on; 1 while it stands on a member. */                                      \
    X(int, TV_FindNextListMember, (int search, TVListFindState* state))                            \
    X(void, TV_FindCloseListMember, (int search))                                                  \
    /* Every list of the work directory. Names are the file names without ".grp", sorted    */     \
    /* ignoring case, one per TVLIST_NAME_SIZE bytes, and an empty name (one NUL) always    */     \
    /* follows the last one inside the buffer when its size is at least 1. A name goes in   */     \
    /* only when that end mark still fits after it: n * TVLIST_NAME_SIZE bytes take n - 1   */     \
    /* names, so size the buffer for TV_ListGetCount() + 1 names. Returns the number of     */     \
    /* names delivered.                                                                     */     \
    X(int, TV_ListGetCount, (void))                                                                \
    X(int, TV_ListGetNames, (char* buffer, int bufferSize))                                        \
    X(int, TV_ListExists, (const char* list))                                                      \
    /* Deletes the list file; 1 when it was deleted. */                                            \
    X(int, TV_DeleteList, (const char* list))                                                      \
    /* Removes every member line of that address (ignoring case and mode mark) from every */       \
    /* list, the changed lists replaced together, each as a whole; every other byte of    */       \
    /* them stays as it was. Returns the number of lists changed, -1 when a list could not */      \
    /* be read (it stays as it was; the others are changed) or the rewriting failed (a    */       \
    /* write that fails changes no list).                                                 */       \
    X(int, TV_ListRemoveFromAll, (const char* address))                                            \
    /* The same for many addresses in one pass over the lists: each list is read and, when */      \
    /* it held any of them, rewritten once.                                                */      \
    X(int, TV_ListRemoveManyFromAll, (const char* const* addresses, int count))

// The library builds with hidden symbols; only the entry points are exported.
#if defined(__GNUC__)
#define TVLIST_EXPORT __attribute__((visibility("default")))
#else
#define TVLIST_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif
#define TVLIST_DECLARE_ENTRY(ret, name, params) TVLIST_EXPORT ret name params;
TVLIST_ENTRY_POINTS(TVLIST_DECLARE_ENTRY)
#ifdef __cplusplus
}
#endif
