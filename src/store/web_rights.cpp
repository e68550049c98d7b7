/*
 * Builds the web rights table at compile time from web_rights.inc, looks up a right's
 * rights-string position by its account field, and reads the default rights string from the key
 * store, storing the setting's own default first when none is stored.
 */
#include "store/web_rights.h"

#include "common/strings.h"
#include "store/settings_table.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace tv {

namespace {

// What the rights string is read up to: every offered position fits.
constexpr std::size_t kRightsRead = 19;

constexpr std::array kTable{
#define TV_WEB_RIGHT(field, position, label) WebRight{AccountField::field, position, label},
#include "store/web_rights.inc"
#undef TV_WEB_RIGHT
};

}  // namespace

std::span<const WebRight> webRightTable() {
    return kTable;
}

std::size_t webRightPosition(const FieldRef& right) {
    const auto found = std::find_if(kTable.begin(), kTable.end(), [&](const WebRight& r) {
        return right.source == FieldSource::Account && r.field == right.accountField();
    });
    if (found == kTable.end())
        throw std::out_of_range("not a web right: " + std::string(right.name));
    return found->position;
}

std::optional<std::string> defaultWebRights(KeyStore& store, bool& stored) {
    stored = false;
    const SettingDef& def = settingDef(Setting::WebDefaultAccess);
    // Reads at most 19 characters; with "" as the default, a missing key and an empty value both
    // come back empty.
    std::string rights = store.getString(def.section, def.key, "", kRightsRead, def.fileId);
    if (rights.empty()) {
        rights = def.def;
        if (!store.setString(def.section, def.key, rights, def.fileId)) return std::nullopt;
        stored = true;
    }
    // The result is upper-cased whether it was read or just stored.
    return toUpper(rights);
}

}  // namespace tv
