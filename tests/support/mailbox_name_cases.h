#pragma once
// Mailbox names as an administrator may type them or a template may build them from a real
// name (Windows-1252 bytes), and whether an account may have them: the one table that both the
// library's check and the Account page are held to.
#include <string_view>

namespace tv::test {

struct MailboxNameCase {
    std::string_view name;
    bool accepted;
};

inline constexpr MailboxNameCase kMailboxNameCases[] = {
    {"mlee", true},
    {"mary.o'lee+x_y-z", true},
    {"a&b=c~d", true},
    {"JN\xFA\xF1\x65z", true},   // JNúñez, from the real name José Núñez
    {"\xC9lo\xEFse", true},      // Éloïse
    {"\x8Akoda\xDF\xFE", true},  // Škodaßþ
    {"m lee", false},            // blank
    {"m\xA0lee", false},         // no-break space
    {".mlee", false},
    {"mlee.", false},
    {"m..lee", false},
    {"m@lee", false},   // a second '@' in the address
    {"m\\lee", false},  // refused in Windows file names
    {"m/lee", false},
    {"m:lee", false},
    {"m*lee", false},
    {"m?lee", false},
    {"m\"lee", false},
    {"m<lee>", false},
    {"m|lee", false},
    {"$MAILBOX$", false},  // a macro left by a template
    {"m,lee", false},      // address lists
    {"m;lee", false},
    {"m\xD7lee", false},  // ×, not a letter
    {"m\x80lee", false},  // €
};

}  // namespace tv::test
