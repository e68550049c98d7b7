/*
 * Expands the shared settings list into a constant table of SettingDef entries in declaration
 * order, so the table index equals the Setting value.
 */
#include "store/settings_table.h"

#include "store/file_ids.h"

#include <array>

namespace tv {

namespace {

constexpr std::array kTable{
#define TV_SETTING(id, section, key, fileId, def, maxLen, kind, extra) \
    SettingDef{Setting::id, section, key, fileId, def, maxLen, SettingKind::kind, extra},
#include "store/settings_table.inc"
#undef TV_SETTING
};

}  // namespace

std::span<const SettingDef> settingTable() {
    return kTable;
}

const SettingDef& settingDef(Setting setting) {
    // Unchecked index: setting must be one of the declared enumerators.
    return kTable[static_cast<std::size_t>(setting)];
}

}  // namespace tv
