#pragma once
// The host book as a comma-separated file, to carry remembered hosts to another home: one line
// "Host","Logon","Port","Version","Notes" naming the fields, then one line per host. Passwords
// never leave the host book; line breaks in the notes stand as "%e".
#include "session/logon_info.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tv {

// The file's text, in UTF-8 with CR LF.
std::string hostBookText(const HostBook& book);

struct HostBookImport {
    int remembered = 0;
    std::vector<std::string> refused;  // one line each: which line and why
    std::string error;                 // the file could not be read or is no host book export
};

// Remembers every host of the file, replacing what the book held for it but the password, which
// a host already remembered keeps.
HostBookImport importHostBook(const std::filesystem::path& file, HostBook& book);

}  // namespace tv
