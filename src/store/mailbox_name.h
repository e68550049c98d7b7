#pragma once
// What a mailbox name may hold, declared once for the Account page and the user database
// library's check. The name is the local part of the account's address, its POP/IMAP logon name
// and, through the mail directory template, a directory name on the server. Templates build it
// from real names, so besides ASCII letters it holds the letters of the system code page
// (Windows-1252): "José Núñez" gives "JNúñez". Punctuation stays with the few signs that mean
// nothing in an address, a path, a list or a template: no blank, no control character, none of
// \ / : * ? " < > | (refused in Windows file names), no "@" (the address has one, between
// mailbox and domain), no "$" (templates mark macros with it), no "," or ";" (lists of
// addresses). Header only, so that the library reads the same rule without linking the store.
#include <string_view>

namespace tv::accountlimit {

// A letter of Windows-1252 beyond ASCII: the accented Latin letters, ß, þ, ð, the ligatures
// Œ œ, and Š š Ž ž Ÿ ƒ ª µ º; not × and ÷, which sit among them.
constexpr bool isCodePageLetter(unsigned char b) {
    constexpr std::string_view kBelowC0 = "\x83\x8A\x8C\x8E\x9A\x9C\x9E\x9F\xAA\xB5\xBA";
    if (b >= 0xC0) return b != 0xD7 && b != 0xF7;
    return kBelowC0.find(static_cast<char>(b)) != std::string_view::npos;
}

// A character (a Windows-1252 byte) that may stand anywhere in a mailbox name.
constexpr bool isMailboxChar(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
           std::string_view(".-_+'&=~").find(c) != std::string_view::npos || isCodePageLetter(b);
}

// Not empty, every character allowed, no dot at either end or two in a row (Windows drops a
// directory name's final dot). The length is checked on its own.
constexpr bool isMailboxName(std::string_view name) {
    for (const char c : name)
        if (!isMailboxChar(c)) return false;
    return !name.empty() && name.front() != '.' && name.back() != '.' &&
           name.find("..") == std::string_view::npos;
}

}  // namespace tv::accountlimit
