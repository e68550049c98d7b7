/*
 * Hands the run's section, prefix, limits and file to the key store, which does the numbered
 * reading and writing.
 */
#include "shell/numbered_keys.h"

namespace tv {

std::vector<std::string> NumberedKeys::read(KeyStore& store) const {
    return store.getNumbered(section, prefix, maxLen, maxEntries, fileId);
}

bool NumberedKeys::write(KeyStore& store, std::span<const std::string> values) const {
    return store.setNumbered(section, prefix, values, fileId);
}

}  // namespace tv
