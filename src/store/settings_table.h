#pragma once
// Every server setting reached through the settings accessors, declared once in
// settings_table.inc. That list generates the Setting enum and the table that Settings reads; a
// page that needs a setting names its enum value instead of repeating section, key, default and
// length.
//
// Lengths are the most characters a getter returns. Where no page fixes a limit, text takes
// 255, a port 5 and any other number 10; switches read at most 16 like ReadYesNo.
#include <cstddef>
#include <span>
#include <string_view>

namespace tv {

enum class SettingKind {
    Plain,
    Bool,    // "Yes" / "No"
    Number,  // decimal text
    // Secrets, stored scrambled and without a default. A flag key beside the value (extra) set
    // to Yes marks a value still in plain text.
    ScrambledFlagged,
    Scrambled,  // no flag
    // A directory that older servers kept under another key (extra); the getter moves it over.
    LegacyDirectory,
    // The mail directory template; its older key (extra) held only the root of the tree.
    LegacyMailRoot,
    // The program's own state kept in a server file (a display choice, a filter remembered):
    // plain text, left out of the write-back after a download.
    Preference,
    // Plain text whose default the user database library applies itself when it is missing:
    // the normalisation after a download does not write it into the server's files.
    LibraryDefault,
};

enum class Setting {
#define TV_SETTING(id, ...) id,
#include "store/settings_table.inc"
#undef TV_SETTING
};

struct SettingDef {
    Setting id;
    std::string_view section;
    std::string_view key;
    int fileId;
    std::string_view def;
    std::size_t maxLen;
    SettingKind kind;
    std::string_view extra;  // flag key or older key name; empty for the other kinds
};

// The whole table in declaration order; entry i describes Setting(i).
std::span<const SettingDef> settingTable();
const SettingDef& settingDef(Setting setting);

}  // namespace tv
