/*
 * Decides whether a key of a server file holds a secret: in the gateways file by key name alone,
 * elsewhere by the scrambled rows of the settings table.
 */
#include "store/secret_settings.h"

#include <algorithm>

#include "common/strings.h"
#include "store/file_ids.h"
#include "store/gateways.h"

namespace tv {

bool isScrambledSetting(const SettingDef& def) {
    return def.kind == SettingKind::Scrambled || def.kind == SettingKind::ScrambledFlagged;
}

bool isSecretSetting(std::string_view fileName, std::string_view section, std::string_view key) {
    if (equalsNoCase(fileName, fileid::fileName(fileid::kGateways)))
        return equalsNoCase(key, gateway::kSharedSecret.name);
    const auto rows = settingTable();
    // The file name, section and key are all compared ignoring case; one scrambled row that
    // matches all three makes the value a secret.
    return std::any_of(rows.begin(), rows.end(), [&](const SettingDef& def) {
        return isScrambledSetting(def) && equalsNoCase(fileid::fileName(def.fileId), fileName) &&
               equalsNoCase(def.section, section) && equalsNoCase(def.key, key);
    });
}

}  // namespace tv
