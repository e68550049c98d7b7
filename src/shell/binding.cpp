#include "shell/binding.h"

#include "common/strings.h"
#include "platform/profile.h"
#include "store/settings.h"

#include <charconv>
#include <climits>
#include <stdexcept>

namespace tv {

namespace {

Binding fromSetting(BindingKind kind, Setting setting, std::string_view label,
                    std::string_view suffix, Correction correction) {
    const SettingDef& def = settingDef(setting);
    return {kind,   setting,   {def.section, def.key, def.fileId}, def.def, def.maxLen, label,
            suffix, correction};
}

// The number a field reads as: leading blanks, an optional sign and the digits that follow;
// 0 when there is no digit.
long long leadingNumber(std::string_view text) {
    const std::string trimmed = trim(text);
    std::string_view digits = trimmed;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    long long value = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec ==
        std::errc::result_out_of_range)
        return digits.front() == '-' ? LLONG_MIN : LLONG_MAX;
    return value;
}

}  // namespace

Binding checkBox(KeyRef where, bool def, std::string_view label) {
    return {BindingKind::Check, std::nullopt, where, def ? "Yes" : "No", 0, label, {},
            Correction::None};
}

Binding checkBox(Setting setting, std::string_view label) {
    return fromSetting(BindingKind::Check, setting, label, {}, Correction::None);
}

Binding textField(KeyRef where, std::string_view def, std::size_t maxLen, std::string_view label,
                  std::string_view suffix) {
    return {BindingKind::Text, std::nullopt, where, def, maxLen, label, suffix, Correction::None};
}

Binding textField(Setting setting, std::string_view label, std::string_view suffix) {
    return fromSetting(BindingKind::Text, setting, label, suffix, Correction::None);
}

Binding numberField(KeyRef where, std::string_view def, std::size_t maxLen, std::string_view label,
                    std::string_view suffix, Correction correction) {
    return {BindingKind::Number, std::nullopt, where, def, maxLen, label, suffix, correction};
}

Binding numberField(Setting setting, std::string_view label, std::string_view suffix,
                    Correction correction) {
    return fromSetting(BindingKind::Number, setting, label, suffix, correction);
}

std::size_t bindingIndex(std::span<const Binding> table, std::string_view key) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].where.key == key) return i;
    throw std::out_of_range("no binding for key " + std::string(key));
}

BindingRecord::BindingRecord(std::span<const Binding> table)
    : table_(table), values_(table.size()) {}

void BindingRecord::load(KeyStore& store) {
    Settings settings(store);
    for (std::size_t i = 0; i < table_.size(); ++i) {
        const Binding& b = table_[i];
        Value& v = values_[i];
        if (b.kind == BindingKind::Check)
            v.checked = b.setting ? settings.getBool(*b.setting)
                                  : store.getBool(b.where.section, b.where.key, isYes(b.def),
                                                  b.where.fileId);
        else
            v.text = b.setting ? settings.get(*b.setting)
                               : store.getString(b.where.section, b.where.key, b.def, b.maxLen,
                                                 b.where.fileId);
    }
}

void BindingRecord::correct() {
    for (std::size_t i = 0; i < table_.size(); ++i)
        if (table_[i].correction == Correction::BelowOneIsDefault &&
            leadingNumber(values_[i].text) < 1)
            values_[i].text = table_[i].def;
}

bool BindingRecord::save(KeyStore& store) const {
    Settings settings(store);
    bool written = true;
    for (std::size_t i = 0; i < table_.size(); ++i) {
        const Binding& b = table_[i];
        const Value& v = values_[i];
        if (b.kind == BindingKind::Check)
            written = (b.setting ? settings.setBool(*b.setting, v.checked)
                                 : store.setBool(b.where.section, b.where.key, v.checked,
                                                 b.where.fileId)) &&
                      written;
        else
            written = (b.setting ? settings.set(*b.setting, v.text)
                                 : store.setString(b.where.section, b.where.key, v.text,
                                                   b.where.fileId)) &&
                      written;
    }
    return written;
}

}  // namespace tv
