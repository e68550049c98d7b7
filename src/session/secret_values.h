#pragma once
// Which values of the configuration files are secrets, so that a listing of changes can say
// that one changed without showing it, scrambled or not.
#include <string>
#include <string_view>

namespace tv {

// Shown in place of a secret value that changed.
inline constexpr std::string_view kSecretChanged = "(changed)";

// [section] key of the file `fileName`: a scrambled row of the settings table, or any key whose
// name speaks of a password or a secret (a gateway's shared secret, for one).
bool isSecretKey(std::string_view fileName, std::string_view section, std::string_view key);

// The line of a line file as it may be shown: the password field of a MultiFetch entry
// replaced by "(secret)"; other lines as they are.
std::string withoutSecrets(std::string_view fileName, std::string_view line);

}  // namespace tv
