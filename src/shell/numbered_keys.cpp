#include "shell/numbered_keys.h"

namespace tv {

namespace {

// No stored value can equal it: values are single lines.
constexpr std::string_view kAbsent = "\n";

}  // namespace

std::string NumberedKeys::keyName(std::size_t number) const {
    return std::string(prefix) + std::to_string(number);
}

std::vector<std::string> NumberedKeys::read(KeyStore& store) const {
    std::vector<std::string> values;
    for (std::size_t i = 0; maxEntries == 0 || i < maxEntries; ++i) {
        std::string value = store.getString(section, keyName(i), "", maxLen, fileId);
        if (value.empty()) break;
        values.push_back(std::move(value));
    }
    return values;
}

bool NumberedKeys::write(KeyStore& store, std::span<const std::string> values) const {
    for (std::size_t i = 0; store.getString(section, keyName(i), kAbsent, 0, fileId) != kAbsent;
         ++i)
        if (!store.deleteKey(section, keyName(i), fileId)) return false;
    std::size_t number = 0;
    for (const std::string& value : values)
        if (!value.empty() && !store.setString(section, keyName(number++), value, fileId))
            return false;
    return true;
}

}  // namespace tv
