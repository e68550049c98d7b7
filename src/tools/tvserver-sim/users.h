#pragma once
// The logons the simulator accepts, read from its users file: one "logon:password:level" line
// per user, level "administrator" or "supervisor"; empty lines and '#' lines are skipped.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tv::sim {

enum class AccessLevel { Administrator = 1, Supervisor = 2 };

struct SimUser {
    std::string logon;
    std::string password;
    AccessLevel level = AccessLevel::Administrator;
};

// Empty string on success, else what is wrong (with the line number).
std::string loadUsers(const std::filesystem::path& file, std::vector<SimUser>& users);

// The user whose logon equals `logon` ignoring case and whose password matches exactly.
const SimUser* checkLogon(const std::vector<SimUser>& users, std::string_view logon,
                          std::string_view password);

}  // namespace tv::sim
