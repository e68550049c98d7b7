#pragma once
// Which values of the server's files are secrets: kept scrambled, never shown or logged.
#include <string_view>

#include "store/settings_table.h"

namespace tv {

bool isScrambledSetting(const SettingDef& def);

// Whether [section] key of the named server file holds a secret: a scrambled row of the
// settings table, or a gateway's shared secret.
bool isSecretSetting(std::string_view fileName, std::string_view section, std::string_view key);

}  // namespace tv
