/*
 * Treats a setting as secret when its key mentions password or secret, ignoring case, or when the
 * scrambled-settings table lists it; MultiFetch lines are masked before display.
 */
#include "session/secret_values.h"

#include "common/strings.h"
#include "store/file_ids.h"
#include "store/multifetch_entries.h"
#include "store/secret_settings.h"

namespace tv {

bool isSecretKey(std::string_view fileName, std::string_view section, std::string_view key) {
    return searchNoCase(key, "password") != std::string_view::npos ||
           searchNoCase(key, "secret") != std::string_view::npos ||
           isSecretSetting(fileName, section, key);
}

std::string withoutSecrets(std::string_view fileName, std::string_view line) {
    // Only the MultiFetch file, matched by name ignoring case, is filtered; other lines come back
    // unchanged.
    if (!equalsNoCase(fileName, fileid::fileName(fileid::kMultiFetch))) return std::string(line);
    return shownMultiFetchLine(line);
}

}  // namespace tv
