/*
 * Parses a users file into SimUser entries and checks a logon against them. loadUsers appends to
 * the caller's vector and stops at the first malformed line, returning a message prefixed with
 * file name and line number. Users read before that line remain in the vector. checkLogon looks at
 * entries in file order.
 */
#include "tools/tvserver-sim/users.h"

#include <fstream>

#include "common/strings.h"

namespace tv::sim {

std::string loadUsers(const std::filesystem::path& file, std::vector<SimUser>& users) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot read users file " + file.string();
    std::string line;
    // number counts every physical line, skipped ones included, so messages point at the line in
    // the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only a '#' in the very first column marks a comment.
        if (trim(line).empty() || line.front() == '#') continue;
        // The password sits between the first and the last colon, so it may hold colons.
        const std::size_t first = line.find(':');
        const std::size_t last = line.rfind(':');
        const std::string where = file.string() + ":" + std::to_string(number);
        // Rejects a line with no colon, only one colon, or an empty logon; an empty password is
        // accepted. "ops:a:b:supervisor" gives password "a:b".
        if (first == std::string::npos || first == last || first == 0)
            return where + ": expected logon:password:level";
        SimUser user;
        user.logon = line.substr(0, first);
        user.password = line.substr(first + 1, last - first - 1);
        // Only the level is trimmed; blanks around the logon or password stay part of them.
        const std::string level = trim(std::string_view(line).substr(last + 1));
        if (equalsNoCase(level, "administrator"))
            user.level = AccessLevel::Administrator;
        else if (equalsNoCase(level, "supervisor"))
            user.level = AccessLevel::Supervisor;
        else
            return where + ": level must be administrator or supervisor";
        users.push_back(std::move(user));
    }
    return {};
}

const SimUser* checkLogon(const std::vector<SimUser>& users, std::string_view logon,
                          std::string_view password) {
    for (const SimUser& user : users)
        if (equalsNoCase(user.logon, logon)) return user.password == password ? &user : nullptr;
    return nullptr;
}

}  // namespace tv::sim
