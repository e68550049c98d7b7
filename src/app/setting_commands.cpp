/*
 * Carries out the command line's listing, reading and writing of single settings. resolve turns a
 * file, section and key into a file id and, if the setting is known, into its row in the settings
 * table. Unknown settings are accepted only with raw. Values are given and shown as UTF-8 but
 * stored in Windows-1252. Known rows go through Settings, which checks length and kind first; raw
 * keys go straight to the KeyStore.
 */
#include "app/setting_commands.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/cli.h"
#include "common/codepage.h"
#include "common/strings.h"
#include "store/file_ids.h"
#include "store/key_store.h"
#include "store/secret_settings.h"
#include "store/settings.h"
#include "store/write_failure.h"

namespace tv {
namespace {

// Bad input gives kExitUsage, unlike a failed write, which gives kExitFailed.
int refuse(const std::string& why) {
    std::fprintf(stderr, "tvconfig: %s\n", why.c_str());
    return kExitUsage;
}

// For section S and key K this gives "[S] K".
std::string spelled(const SettingAddress& at) {
    return "[" + at.section + "] " + at.key;
}

// The id of the named work directory file; the main settings file for an empty name. Several
// ids share the main settings file; its own id stands for them.
std::optional<int> fileIdNamed(std::string_view name) {
    if (name.empty()) return fileid::kMain;
    for (const fileid::FileName& f : fileid::kFileNames)
        if (equalsNoCase(f.name, name)) return f.id;
    return std::nullopt;
}

// Rows are matched by file name, not by id. Ids that share the main settings file share its name,
// so a key given with the main file's id still finds a row stored under another of those ids.
const SettingDef* findRow(int fileId, const SettingAddress& at) {
    const std::string_view file = fileid::fileName(fileId);
    const auto rows = settingTable();
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const SettingDef& def) {
        return equalsNoCase(fileid::fileName(def.fileId), file) &&
               equalsNoCase(def.section, at.section) && equalsNoCase(def.key, at.key);
    });
    return found == rows.end() ? nullptr : &*found;
}

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// The address resolved to its file and, unless raw, to its row; the problem otherwise.
struct Resolved {
    int fileId = fileid::kMain;
    const SettingDef* row = nullptr;
    std::string problem;
};

Resolved resolve(const SettingAddress& at) {
    Resolved r;
    const auto fileId = fileIdNamed(at.file);
    if (!fileId) {
        r.problem = "'" + at.file + "' is not a file of the work directory";
        return r;
    }
    r.fileId = *fileId;
    // A section or key the file could not hold would change other keys of it.
    if (at.section.empty() || at.key.empty() || hasLineBreak(at.section) || hasLineBreak(at.key) ||
        at.section.find(']') != std::string::npos || at.key.find('=') != std::string::npos) {
        r.problem = spelled(at) + " is not a section and key a settings file can hold";
        return r;
    }
    r.row = findRow(r.fileId, at);
    // With raw, a missing row is no problem; row stays null and the key is used as given.
    if (!r.row && !at.raw)
        r.problem = spelled(at) + " of " + std::string(fileid::fileName(r.fileId)) +
                    " is not a known setting (--raw takes it as it is; 'tvconfig "
                    "list-settings' lists the known ones)";
    return r;
}

// Why the row cannot take value (in Windows-1252); empty when it can.
std::string checkValue(const SettingDef& def, std::string_view value) {
    if (hasLineBreak(value)) return "a value cannot hold a line break";
    if (value.size() > def.maxLen)
        return "a value of " + std::string(def.section) + " " + std::string(def.key) +
               " holds at most " + std::to_string(def.maxLen) + " characters";
    if (def.kind == SettingKind::Bool && !equalsNoCase(value, "Yes") && !equalsNoCase(value, "No"))
        return std::string(def.key) + " takes Yes or No, not '" + cp1252ToUtf8(value) + "'";
    if (def.kind == SettingKind::Number && !isSignedNumber(value))
        return std::string(def.key) + " takes a whole number, not '" + cp1252ToUtf8(value) + "'";
    return {};
}

}  // namespace

// A row is printed when every word appears somewhere in its section, key or file name, ignoring
// case. With no words, every row is printed.
int listSettings(std::span<const std::string> words) {
    for (const SettingDef& def : settingTable()) {
        const std::string file(fileid::fileName(def.fileId));
        const bool matches = std::all_of(words.begin(), words.end(), [&](const std::string& w) {
            return searchNoCase(def.section, w) != std::string::npos ||
                   searchNoCase(def.key, w) != std::string::npos ||
                   searchNoCase(file, w) != std::string::npos;
        });
        if (matches)
            std::printf("%s [%.*s] %.*s (%s)\n", file.c_str(), int(def.section.size()),
                        def.section.data(), int(def.key.size()), def.key.data(),
                        cp1252ToUtf8(def.def).c_str());
    }
    return kExitOk;
}

int getSetting(KeyStore& keys, const SettingAddress& at) {
    const Resolved r = resolve(at);
    if (!r.problem.empty()) return refuse(r.problem);
    // Scrambled rows are never printed, even when asked for by name.
    if (r.row && isScrambledSetting(*r.row))
        return refuse(spelled(at) + " is kept scrambled and is not shown");
    const std::string value =
        r.row ? Settings(keys).get(r.row->id) : keys.getString(at.section, at.key, "", 0, r.fileId);
    std::printf("%s\n", cp1252ToUtf8(value).c_str());
    return kExitOk;
}

int setSetting(KeyStore& keys, const SettingAddress& at, std::string_view value) {
    const Resolved r = resolve(at);
    if (!r.problem.empty()) return refuse(r.problem);
    // Converted first, so the checks and the length limit apply to the bytes that will be stored:
    // "é" is two bytes in UTF-8 but one in Windows-1252.
    const auto text = utf8ToCp1252(value);
    if (!text) return refuse("the value is not UTF-8 text");
    if (const std::string problem =
            r.row ? checkValue(*r.row, *text)
                  : (hasLineBreak(*text) ? "a value cannot hold a line break" : "");
        !problem.empty())
        return refuse(problem);
    bool written = false;
    if (!r.row)
        written = keys.setString(at.section, at.key, *text, r.fileId);
    else if (r.row->kind == SettingKind::Bool)
        written = Settings(keys).setBool(r.row->id, equalsNoCase(*text, "Yes"));
    else
        written = Settings(keys).set(r.row->id, *text);
    if (!written) {
        std::fprintf(stderr, "tvconfig: %s\n",
                     writeFailedText(keys.path(r.row ? r.row->fileId : r.fileId)).c_str());
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace tv
