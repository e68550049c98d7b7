#include "session/secret_values.h"

#include "common/strings.h"
#include "store/file_ids.h"
#include "store/settings_table.h"

namespace tv {
namespace {

// A MultiFetch entry: address, server, logon, password, then flags, separated by ", ".
constexpr std::size_t kMultiFetchPasswordField = 3;
constexpr std::string_view kMultiFetchSeparator = ", ";

}  // namespace

bool isSecretKey(std::string_view fileName, std::string_view section, std::string_view key) {
    if (searchNoCase(key, "password") != std::string_view::npos ||
        searchNoCase(key, "secret") != std::string_view::npos)
        return true;
    for (const SettingDef& def : settingTable())
        if ((def.kind == SettingKind::Scrambled || def.kind == SettingKind::ScrambledFlagged) &&
            equalsNoCase(def.key, key) && equalsNoCase(def.section, section) &&
            equalsNoCase(fileid::fileName(def.fileId), fileName))
            return true;
    return false;
}

std::string withoutSecrets(std::string_view fileName, std::string_view line) {
    if (!equalsNoCase(fileName, fileid::fileName(fileid::kMultiFetch))) return std::string(line);
    std::size_t start = 0;
    for (std::size_t field = 0; field < kMultiFetchPasswordField; ++field) {
        start = line.find(kMultiFetchSeparator, start);
        if (start == std::string_view::npos) return std::string(line);
        start += kMultiFetchSeparator.size();
    }
    const std::size_t end = line.find(kMultiFetchSeparator, start);
    std::string shown(line.substr(0, start));
    shown += kSecretHidden;
    if (end != std::string_view::npos) shown += line.substr(end);
    return shown;
}

}  // namespace tv
