#pragma once
// The account record exchanged with the user database library: 7320 bytes, little-endian, no
// header. Its layout is a wire format shared with the library: every offset below is fixed,
// and the reserved bytes are carried through unchanged by everyone who handles a record.
//
// Text fields hold single-byte characters, NUL-terminated inside their width (a field of width
// N holds at most N-1 characters). Flags are single bytes, 0 off and 1 on. Numbers are 32-bit
// unsigned integers.
#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <assert.h>
#endif

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "UserInfo is exchanged as little-endian memory"
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Web access rights (WebConfigBits).
#define TV_WEB_QUILLWEB 0x0001u  // e-mail through the web mail client
#define TV_WEB_HELMWEB 0x0002u   // own settings through the web settings client
#define TV_WEB_UNSHOWN 0x0004u   // not offered by the program; always preserved
#define TV_WEB_EDIT_REAL_NAME 0x0008u
#define TV_WEB_EDIT_PASSWORD 0x0010u
#define TV_WEB_EDIT_MAIL_DIR 0x0020u
#define TV_WEB_EDIT_FORWARDING 0x0040u
#define TV_WEB_EDIT_ADVANCED_FORWARDING 0x0080u
#define TV_WEB_EDIT_ENCRYPT_MAIL 0x0100u
#define TV_WEB_EDIT_EVERYONE_LIST 0x0200u
#define TV_WEB_EDIT_RESTRICTIONS 0x0400u
#define TV_WEB_EDIT_QUOTAS 0x0800u
#define TV_WEB_EDIT_MULTIFETCH 0x1000u
#define TV_WEB_EDIT_AUTORESPONDER 0x2000u
#define TV_WEB_EDIT_CHANGE_VIA_EMAIL 0x4000u
#define TV_WEB_EDIT_IMAP_RULES 0x8000u

// Bytes of auto-response exclusion entries (the field holds one more for the closing NUL).
#define TV_AUTORESP_EXCLUSIONS_MAX 5000

typedef struct UserInfo {
    char Email[77];    // mailbox@domain
    char Mailbox[31];  // also the POP/IMAP logon name
    char Domain[46];   // primary or secondary domain
    char FullName[31];
    char MailDir[91];    // full path ending in a backslash (server side, Windows form)
    char Password[21];   // "\\DOMAIN..." means dynamic authentication on that domain
    uint8_t AutoDecode;  // extract MIME attachments
    uint8_t IsForwarding;
    uint8_t AllowAccess;  // POP/IMAP access
    uint8_t AllowChangeViaEmail;
    uint8_t KeepForwardedMail;
    uint8_t HideFromEveryone;  // hidden from calendar, Everyone list and VRFY
    uint8_t EncryptMail;
    uint8_t ApplyQuotas;
    uint8_t EnableMultiFetch;
    uint8_t CanModifyGAB;  // may edit the public address book
    uint8_t Reserved307[1];
    uint32_t MaxMessageCount;
    uint32_t MaxDiskSpace;        // bytes (entered in KB of 1000 bytes)
    uint32_t WebConfigBits;       // TV_WEB_* rights
    char ForwardingAddress[257];  // addresses separated by commas
    char ForwardHost[65];
    char ForwardEnvelope[129];
    char ForwardPort[40];  // decimal text
    char MailFormat[33];   // storage-format script name without extension
    char AutoRespScript[261];
    char AutoRespProgram[261];
    char AutoRespExclusions[TV_AUTORESP_EXCLUSIONS_MAX + 1];  // multi-string: each entry ended
                                                              // by NUL, then an empty entry
    uint8_t Reserved6367[1];
    char AutoRespAddToList[77];
    char AutoRespRemoveFromList[77];
    uint8_t AutoRespPassMessage;
    uint8_t Reserved6523[1];
    uint32_t MaxUIDLCount;    // MultiFetch: delete remote messages beyond this count; 0 never
    uint32_t MaxMessageSize;  // MultiFetch: skip messages over this many KB; 0 no limit
    uint8_t RecurseIMAP;      // pruning also in IMAP folders
    uint8_t IsCalendarOnly;
    uint8_t Reserved6534[2];
    uint32_t MaxInactive;               // days without access before the account goes; 0 never
    uint32_t MaxMessageAge;             // days; 0 never
    uint32_t MaxDeletedIMAPMessageAge;  // days; 0 never
    char Comments[513];
    uint8_t Reserved7061[259];
} UserInfo;

#ifdef __cplusplus
}  // extern "C"
#endif

#define TV_USERINFO_CHECK_OFFSET(field, offset) \
    static_assert(offsetof(UserInfo, field) == (offset), "UserInfo." #field " offset");
TV_USERINFO_CHECK_OFFSET(Email, 0)
TV_USERINFO_CHECK_OFFSET(Mailbox, 77)
TV_USERINFO_CHECK_OFFSET(Domain, 108)
TV_USERINFO_CHECK_OFFSET(FullName, 154)
TV_USERINFO_CHECK_OFFSET(MailDir, 185)
TV_USERINFO_CHECK_OFFSET(Password, 276)
TV_USERINFO_CHECK_OFFSET(AutoDecode, 297)
TV_USERINFO_CHECK_OFFSET(IsForwarding, 298)
TV_USERINFO_CHECK_OFFSET(AllowAccess, 299)
TV_USERINFO_CHECK_OFFSET(AllowChangeViaEmail, 300)
TV_USERINFO_CHECK_OFFSET(KeepForwardedMail, 301)
TV_USERINFO_CHECK_OFFSET(HideFromEveryone, 302)
TV_USERINFO_CHECK_OFFSET(EncryptMail, 303)
TV_USERINFO_CHECK_OFFSET(ApplyQuotas, 304)
TV_USERINFO_CHECK_OFFSET(EnableMultiFetch, 305)
TV_USERINFO_CHECK_OFFSET(CanModifyGAB, 306)
TV_USERINFO_CHECK_OFFSET(Reserved307, 307)
TV_USERINFO_CHECK_OFFSET(MaxMessageCount, 308)
TV_USERINFO_CHECK_OFFSET(MaxDiskSpace, 312)
TV_USERINFO_CHECK_OFFSET(WebConfigBits, 316)
TV_USERINFO_CHECK_OFFSET(ForwardingAddress, 320)
TV_USERINFO_CHECK_OFFSET(ForwardHost, 577)
TV_USERINFO_CHECK_OFFSET(ForwardEnvelope, 642)
TV_USERINFO_CHECK_OFFSET(ForwardPort, 771)
TV_USERINFO_CHECK_OFFSET(MailFormat, 811)
TV_USERINFO_CHECK_OFFSET(AutoRespScript, 844)
TV_USERINFO_CHECK_OFFSET(AutoRespProgram, 1105)
TV_USERINFO_CHECK_OFFSET(AutoRespExclusions, 1366)
TV_USERINFO_CHECK_OFFSET(Reserved6367, 6367)
TV_USERINFO_CHECK_OFFSET(AutoRespAddToList, 6368)
TV_USERINFO_CHECK_OFFSET(AutoRespRemoveFromList, 6445)
TV_USERINFO_CHECK_OFFSET(AutoRespPassMessage, 6522)
TV_USERINFO_CHECK_OFFSET(Reserved6523, 6523)
TV_USERINFO_CHECK_OFFSET(MaxUIDLCount, 6524)
TV_USERINFO_CHECK_OFFSET(MaxMessageSize, 6528)
TV_USERINFO_CHECK_OFFSET(RecurseIMAP, 6532)
TV_USERINFO_CHECK_OFFSET(IsCalendarOnly, 6533)
TV_USERINFO_CHECK_OFFSET(Reserved6534, 6534)
TV_USERINFO_CHECK_OFFSET(MaxInactive, 6536)
TV_USERINFO_CHECK_OFFSET(MaxMessageAge, 6540)
TV_USERINFO_CHECK_OFFSET(MaxDeletedIMAPMessageAge, 6544)
TV_USERINFO_CHECK_OFFSET(Comments, 6548)
TV_USERINFO_CHECK_OFFSET(Reserved7061, 7061)
#undef TV_USERINFO_CHECK_OFFSET
static_assert(sizeof(UserInfo) == 7320, "UserInfo is 7320 bytes");
#ifdef __cplusplus
#include <type_traits>
static_assert(std::is_standard_layout_v<UserInfo> && std::is_trivially_copyable_v<UserInfo>,
              "UserInfo is plain memory");
#endif
