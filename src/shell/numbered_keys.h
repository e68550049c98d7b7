#pragma once
// Lists kept in a settings section as numbered keys: a prefix and a number from 0 upward
// ("Ip0", "Ip1", ...), without gaps.
#include "store/file_ids.h"
#include "store/key_store.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct NumberedKeys {
    std::string_view section;
    std::string_view prefix;
    int fileId = fileid::kMain;
    std::size_t maxLen = 255;    // most characters read per value
    std::size_t maxEntries = 0;  // most values read; 0 for no bound

    // Values from key 0 upward until the first missing or empty key.
    std::vector<std::string> read(KeyStore& store) const;

    // Deletes the old run (every key from 0 upward while it exists, empty ones included), then
    // writes the values from 0 in order. Empty values are left out: one would end the list for
    // every reader and hide the values after it, in one change of the file. False when it failed.
    [[nodiscard]] bool write(KeyStore& store, std::span<const std::string> values) const;
};

}  // namespace tv
