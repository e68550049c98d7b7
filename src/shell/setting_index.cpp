/*
 * Builds a flat list of settings from the sheet outlines without opening any sheet: each
 * searchable binding of each page becomes an entry holding its sheet and page titles, shown label,
 * storage place, secrecy flag and a lower-case word text. match splits the query into lower-case
 * words and keeps the entries whose word text contains all of them as substrings, in outline
 * order. shownValue reads a setting's current value through Settings for display, masking secrets
 * and turning flags and choices into their shown text.
 */
#include "shell/setting_index.h"

#include "common/strings.h"
#include "shell/qt_text.h"
#include "store/file_ids.h"
#include "store/settings.h"

#include <algorithm>

namespace tv {

namespace {

bool isSecret(const Binding& b) {
    // A password control is secret whatever its storage; a server setting is also secret when its
    // kind is one of the two scrambled kinds.
    if (b.control == Control::Password) return true;
    if (b.field.source != FieldSource::Setting) return false;
    const SettingKind kind = settingDef(b.field.setting()).kind;
    return kind == SettingKind::Scrambled || kind == SettingKind::ScrambledFlagged;
}

// A field without a label of its own is named by the text after it ("minutes"), a radio group
// without one by its choices; a slider's "%d" stands for its value.
std::string shownLabel(const Binding& b) {
    std::string label = withoutMnemonic(b.label);
    std::string suffix = withoutMnemonic(b.suffix);
    // Only the first "%d" is removed, so the slider's number does not enter the label or the
    // searched words.
    if (const auto at = suffix.find("%d"); at != std::string::npos) suffix.erase(at, 2);
    if (!label.empty() && !suffix.empty()) label += ' ';
    label += suffix;
    // A radio group with neither label nor suffix is named by its choices: "&Yes" and "&No" give
    // "Yes / No".
    if (label.empty() && b.control == Control::Radio)
        for (const Choice& choice : b.choices)
            label += (label.empty() ? "" : " / ") + withoutMnemonic(choice.label);
    return label.empty() ? std::string(b.field.name) : label;
}

std::string whereStored(const FieldRef& field) {
    // A value kept outside the INI settings has no section or key, so its field name is used
    // instead.
    if (field.source != FieldSource::Setting) return std::string(field.name);
    const SettingDef& def = settingDef(field.setting());
    return "[" + std::string(def.section) + "] " + std::string(def.key) + " - " +
           std::string(fileid::fileName(def.fileId));
}

// Splits on spaces and tabs only, drops every '&' and lowers letters: "Keep  &Msg" gives {"keep",
// "msg"}, and runs of blanks add no empty words.
std::vector<std::string> queryWords(std::string_view query) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : query) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else if (c != '&') {
            word += lowerAscii(c);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

}  // namespace

bool isSearchable(const Binding& b) {
    return b.isWritten() && !b.hidden;
}

std::string withoutMnemonic(std::string_view label) {
    std::string out;
    out.reserve(label.size());
    for (std::size_t i = 0; i < label.size(); ++i) {
        // A '&' is skipped and the next character is kept as it is: "&&" keeps one '&'; a final
        // '&' has nothing after it and is kept.
        if (label[i] == '&' && i + 1 < label.size()) ++i;
        out += label[i];
    }
    return out;
}

SettingIndex::SettingIndex(std::span<const SheetOutline> sheets) {
    for (const SheetOutline& sheet : sheets)
        for (const PageOutline& page : sheet.pages)
            for (const Binding& b : page.table()) {
                if (!isSearchable(b)) continue;
                // The entry keeps &b, a pointer into the table that the page's function returned,
                // so that table must outlive the index.
                SettingEntry entry{sheet.command, sheet.title,          page.title,  &b,
                                   shownLabel(b), whereStored(b.field), isSecret(b), {}};
                // Label, choices, sheet and page titles, storage place and field name are joined
                // with newlines and lowered once, so match needs only a substring search for each
                // word.
                std::string words = entry.label;
                for (const Choice& choice : b.choices)
                    words += "\n" + withoutMnemonic(choice.label);
                words += "\n" + std::string(sheet.title) + "\n" + std::string(page.title) + "\n" +
                         entry.where + "\n" + std::string(b.field.name);
                entry.words = toLower(words);
                entries_.push_back(std::move(entry));
            }
}

std::vector<const SettingEntry*> SettingIndex::match(std::string_view query) const {
    const std::vector<std::string> words = queryWords(query);
    std::vector<const SettingEntry*> found;
    for (const SettingEntry& entry : entries_)
        if (std::all_of(words.begin(), words.end(), [&entry](const std::string& word) {
                return entry.words.find(word) != std::string::npos;
            }))
            found.push_back(&entry);
    return found;
}

QString shownValue(const SettingEntry& entry, KeyStore& store) {
    const Binding& b = *entry.binding;
    // Fields kept outside the INI settings show nothing here.
    if (b.field.source != FieldSource::Setting) return {};
    Settings settings(store);
    const std::string value = settings.get(b.field.setting());
    // The mask is four bullets whatever the length; an empty secret shows empty, so an unset
    // password still reads as unset.
    if (entry.secret) return value.empty() ? QString() : QStringLiteral("\u2022\u2022\u2022\u2022");
    if (b.isFlag())
        return settings.getBool(b.field.setting()) ? QStringLiteral("Yes") : QStringLiteral("No");
    for (const Choice& choice : b.choices)
        if (equalsNoCase(choice.value, value)) return toQString(withoutMnemonic(choice.label));
    return toQString(value);
}

}  // namespace tv
