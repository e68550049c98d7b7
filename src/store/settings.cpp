#include "store/settings.h"

#include "common/scramble.h"
#include "common/strings.h"
#include "platform/profile.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <climits>

namespace tv {

namespace {

// Reads of a current or older directory key while moving the older one across.
constexpr std::size_t kLegacyProbeLen = 256;
// What the older mail root key lacked to become the mail directory template.
constexpr std::string_view kMailTreeBelowRoot = "Users\\$DOMAIN$\\$MAILBOX$\\";

// Values the server must not see below a floor: at or below `floor` the text becomes `raised`.
struct Minimum {
    Setting setting;
    int floor;
    std::string_view raised;
};
constexpr Minimum kMinimums[] = {
    {Setting::RASMinutesActive, 0, "0"},
    {Setting::RASWaitForConnect, 5, "5"},
    {Setting::SpecialMaxRCPTCount, 0, "100"},
    {Setting::SpecialSendBufferSize, 0, "0"},
};

// atoi: optional sign and the digits up to the first other character; 0 without a digit.
int leadingInt(std::string_view text) {
    const std::string trimmed = trim(text);
    std::string_view digits = trimmed;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    long long value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

std::string Settings::get(Setting setting) {
    const SettingDef& def = settingDef(setting);
    switch (def.kind) {
        case SettingKind::ScrambledFlagged:
            return getFlagged(def);
        case SettingKind::Scrambled:
            return unscramble(store_.getString(def.section, def.key, "", def.maxLen, def.fileId));
        case SettingKind::LegacyDirectory:
        case SettingKind::LegacyMailRoot:
            return getLegacy(def);
        default:
            return store_.getString(def.section, def.key, def.def, def.maxLen, def.fileId);
    }
}

bool Settings::set(Setting setting, std::string_view value) {
    const SettingDef& def = settingDef(setting);
    switch (def.kind) {
        case SettingKind::ScrambledFlagged:
            // A flag left behind would make the next read scramble the stored text a second time.
            if (!store_.deleteKey(def.section, def.extra, def.fileId)) return false;
            [[fallthrough]];
        case SettingKind::Scrambled:
            return store_.setString(def.section, def.key, scramble(value), def.fileId);
        default:
            return store_.setString(def.section, def.key, value, def.fileId);
    }
}

bool Settings::getBool(Setting setting) {
    const SettingDef& def = settingDef(setting);
    assert(def.kind == SettingKind::Bool);
    return store_.getBool(def.section, def.key, isYes(def.def), def.fileId);
}

bool Settings::setBool(Setting setting, bool value) {
    const SettingDef& def = settingDef(setting);
    assert(def.kind == SettingKind::Bool);
    return store_.setBool(def.section, def.key, value, def.fileId);
}

int Settings::getInt(Setting setting) {
    assert(settingDef(setting).kind == SettingKind::Number ||
           settingDef(setting).kind == SettingKind::Preference);
    return leadingInt(get(setting));
}

bool Settings::setInt(Setting setting, int value) {
    assert(settingDef(setting).kind == SettingKind::Number);
    return set(setting, std::to_string(value));
}

bool Settings::normalizeAfterDownload() {
    store_.beginBatch();
    bool written = true;
    for (const Minimum& m : kMinimums) {
        const SettingDef& def = settingDef(m.setting);
        if (getInt(m.setting) <= m.floor && stored(def) != m.raised)
            written = set(m.setting, m.raised) && written;
    }
    for (const SettingDef& def : settingTable()) {
        switch (def.kind) {
            case SettingKind::ScrambledFlagged:
                (void)getFlagged(def);  // scrambles a value the server was given in clear
                break;
            case SettingKind::LegacyDirectory:
            case SettingKind::LegacyMailRoot:
                (void)getLegacy(def);  // moves an older key across
                [[fallthrough]];
            case SettingKind::Plain:
            case SettingKind::Bool:
            case SettingKind::Number:
                if (!def.def.empty() && !stored(def))
                    written =
                        store_.setString(def.section, def.key, def.def, def.fileId) && written;
                break;
            case SettingKind::Scrambled:
            case SettingKind::Preference:
            case SettingKind::LibraryDefault:
                break;
        }
    }
    return store_.commitBatch().empty() && written;
}

std::optional<std::string> Settings::stored(const SettingDef& def) {
    // No stored value can hold a line break.
    constexpr std::string_view kAbsent = "\n";
    std::string value = store_.getString(def.section, def.key, kAbsent, 0, def.fileId);
    if (value == kAbsent) return std::nullopt;
    return value;
}

// A flag set to Yes marks a value typed into the file in clear: it is scrambled in place once.
// The flag goes only once the scrambled value is written; a failed write leaves both for the
// next read.
std::string Settings::getFlagged(const SettingDef& def) {
    if (store_.getBool(def.section, def.extra, false, def.fileId)) {
        const std::string plain =
            store_.getString(def.section, def.key, "", def.maxLen, def.fileId);
        if (!store_.setString(def.section, def.key, scramble(plain), def.fileId) ||
            !store_.deleteKey(def.section, def.extra, def.fileId))
            return plain;
    }
    return unscramble(store_.getString(def.section, def.key, "", def.maxLen, def.fileId));
}

// Older servers kept the directory under another key. A current value wins and the older key
// goes; otherwise the older value moves to the current key with its closing backslash.
std::string Settings::getLegacy(const SettingDef& def) {
    // A key that cannot be deleted now is deleted by a later read.
    if (!store_.getString(def.section, def.key, "", kLegacyProbeLen, def.fileId).empty())
        (void)store_.deleteKey(def.section, def.extra, def.fileId);
    std::string old = store_.getString(def.section, def.extra, "", kLegacyProbeLen, def.fileId);
    if (!old.empty()) {
        if (old.back() != '\\') old += '\\';
        if (def.kind == SettingKind::LegacyMailRoot) old += kMailTreeBelowRoot;
        // Written before the older key goes, so that a failed write loses nothing.
        if (store_.setString(def.section, def.key, old, def.fileId))
            (void)store_.deleteKey(def.section, def.extra, def.fileId);
    }
    return store_.getString(def.section, def.key, def.def, def.maxLen, def.fileId);
}

}  // namespace tv
