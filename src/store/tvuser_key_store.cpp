/*
 * Wraps the TvUserApi settings calls in std::string interfaces. Each method first asks api() for
 * the library; when that is null, reads return the default or an empty result and writes return
 * false. Calls that fill a buffer read once into a fixed buffer. When the needed size they report
 * is larger, they read again with exactly that size. namesIn parses the library's NUL-separated
 * lists. beginBatch and commitBatch bracket a batch of writes.
 */
#include "store/tvuser_key_store.h"

#include <algorithm>
#include <climits>

namespace tv {
namespace {

// Buffer size for a first read without a length bound; longer values are read again.
constexpr std::size_t kFirstValueBuffer = 1024;
// First buffer for section names and numbered-key lists; a longer list is read a second time.
constexpr std::size_t kFirstNamesBuffer = 5000;
// Room for the paths of every file a batch may fail to write.
constexpr std::size_t kFailedPathsBuffer = 16 * TVUSER_PATH_MAX;

// The library takes NUL-terminated text.
std::string cText(std::string_view text) {
    // The copy adds the terminator that a string_view may lack; an embedded NUL would cut the text
    // the library sees.
    return std::string(text);
}

int cSize(std::size_t size) {
    // The library takes int sizes, so larger sizes are clamped: 3000000000 becomes 2147483647.
    return static_cast<int>(std::min<std::size_t>(size, INT_MAX));
}

// The names of a list in the library's form: each followed by a NUL, then an empty name.
std::vector<std::string> namesIn(const std::string& buffer) {
    std::vector<std::string> names;
    // Steps past each name and its NUL and stops at the empty name. "A\0BC\0\0" yields {"A",
    // "BC"}; a buffer starting with NUL yields nothing.
    for (const char* name = buffer.c_str(); *name; name += names.back().size() + 1)
        names.emplace_back(name);
    return names;
}

}  // namespace

std::string TvUserKeyStore::getString(std::string_view section, std::string_view key,
                                      std::string_view def, std::size_t maxChars, int fileId) {
    const TvUserApi* lib = api();
    // maxChars 0 means no bound. With def "Refused" and maxChars 3, the result is "Ref".
    if (!lib) return std::string(def.substr(0, maxChars ? maxChars : def.size()));
    const std::string s = cText(section), k = cText(key), d = cText(def);
    // A bounded read gets maxChars plus one byte for the terminator, so one read is enough.
    std::string buffer(maxChars ? maxChars + 1 : kFirstValueBuffer, '\0');
    auto read = [&] {
        return static_cast<std::size_t>(lib->TV_GetStringKey(
            s.c_str(), k.c_str(), d.c_str(), buffer.data(), cSize(buffer.size()), fileId));
    };
    std::size_t length = read();
    // The length excludes the terminator, so length >= size means the text was cut. A
    // 1500-character value gets a 1501-byte buffer and is read again; a bounded value keeps its
    // cut text.
    if (!maxChars && length >= buffer.size()) {
        buffer.assign(length + 1, '\0');
        length = read();
    }
    // Keeps at most what the library wrote. With maxChars 10 and a needed length of 25, ten
    // characters remain.
    buffer.resize(std::min(length, buffer.size() - 1));
    return buffer;
}

bool TvUserKeyStore::setString(std::string_view section, std::string_view key,
                               std::string_view value, int fileId) {
    const TvUserApi* lib = api();
    return lib && lib->TV_SetStringKey(cText(section).c_str(), cText(key).c_str(),
                                       cText(value).c_str(), fileId) != 0;
}

bool TvUserKeyStore::getBool(std::string_view section, std::string_view key, bool def, int fileId) {
    const TvUserApi* lib = api();
    return lib ? lib->TV_GetBoolKey(cText(section).c_str(), cText(key).c_str(), def, fileId) != 0
               : def;
}

bool TvUserKeyStore::setBool(std::string_view section, std::string_view key, bool value,
                             int fileId) {
    const TvUserApi* lib = api();
    return lib &&
           lib->TV_SetBoolKey(cText(section).c_str(), cText(key).c_str(), value, fileId) != 0;
}

int TvUserKeyStore::getInt(std::string_view section, std::string_view key, int def, int fileId) {
    const TvUserApi* lib = api();
    // Without the library, the default comes back unchanged.
    return lib ? lib->TV_GetIntKey(cText(section).c_str(), cText(key).c_str(), def, fileId) : def;
}

bool TvUserKeyStore::deleteKey(std::string_view section, std::string_view key, int fileId) {
    const TvUserApi* lib = api();
    return lib && lib->TV_DeleteKey(cText(section).c_str(), cText(key).c_str(), fileId) != 0;
}

bool TvUserKeyStore::deleteSection(std::string_view section, int fileId) {
    const TvUserApi* lib = api();
    return lib && lib->TV_DeleteSection(cText(section).c_str(), fileId) != 0;
}

bool TvUserKeyStore::renameSection(std::string_view from, std::string_view to, int fileId) {
    const TvUserApi* lib = api();
    return lib && lib->TV_RenameSection(cText(from).c_str(), cText(to).c_str(), fileId) != 0;
}

std::vector<std::string> TvUserKeyStore::sectionNames(int fileId) {
    const TvUserApi* lib = api();
    if (!lib) return {};
    std::string buffer(kFirstNamesBuffer, '\0');
    const int needed = lib->TV_GetSectionNames(buffer.data(), cSize(buffer.size()), fileId);
    // needed counts both terminators, hence > and not >=. A cut list is still ended, so namesIn
    // can parse either read.
    if (static_cast<std::size_t>(needed) > buffer.size()) {
        buffer.assign(static_cast<std::size_t>(needed), '\0');
        lib->TV_GetSectionNames(buffer.data(), cSize(buffer.size()), fileId);
    }
    return namesIn(buffer);
}

std::vector<std::string> TvUserKeyStore::getNumbered(std::string_view section,
                                                     std::string_view prefix, std::size_t maxChars,
                                                     std::size_t maxEntries, int fileId) {
    const TvUserApi* lib = api();
    if (!lib) return {};
    const std::string s = cText(section), p = cText(prefix);
    // A maxEntries of 0 reaches the library as 0, which it takes as no bound.
    const int chars = cSize(maxChars), entries = cSize(maxEntries);
    std::string buffer(kFirstNamesBuffer, '\0');
    const auto read = [&] {
        return static_cast<std::size_t>(lib->TV_GetNumberedKeys(
            s.c_str(), p.c_str(), chars, entries, buffer.data(), cSize(buffer.size()), fileId));
    };
    if (const std::size_t needed = read(); needed > buffer.size()) {
        buffer.assign(needed, '\0');
        read();
    }
    return namesIn(buffer);
}

bool TvUserKeyStore::setNumbered(std::string_view section, std::string_view prefix,
                                 std::span<const std::string> values, int fileId) {
    const TvUserApi* lib = api();
    if (!lib) return false;
    std::string list;  // each value followed by a NUL, then an empty one
    for (const std::string& value : values)
        if (!value.empty()) list.append(value.c_str()).push_back('\0');
    list.push_back('\0');
    return lib->TV_SetNumberedKeys(cText(section).c_str(), cText(prefix).c_str(), list.data(),
                                   fileId) != 0;
}

std::string TvUserKeyStore::path(int fileId) {
    const TvUserApi* lib = api();
    if (!lib) return {};
    char buffer[TVUSER_PATH_MAX];
    // The returned length is ignored. For an unknown id or an over-long path the library leaves
    // the buffer empty, so the result is "".
    lib->TV_GetDBPath(buffer, fileId);
    return buffer;
}

void TvUserKeyStore::beginBatch() {
    // Without the library no batch starts, and the setters return false anyway.
    if (const TvUserApi* lib = api()) lib->TV_BeginWriteBatch();
}

std::vector<std::string> TvUserKeyStore::commitBatch() {
    const TvUserApi* lib = api();
    if (!lib) return {};
    // Room for 16 full paths.
    std::string buffer(kFailedPathsBuffer, '\0');
    const int failed = lib->TV_CommitWriteBatch(buffer.data(), cSize(buffer.size()));
    std::vector<std::string> paths = namesIn(buffer);
    // A failure whose path did not fit, or a commit that failed as a whole, is still a failure.
    const std::size_t count = failed < 0 ? 1 : static_cast<std::size_t>(failed);
    // failed 3 with two whole paths listed gives three entries, the last one empty. -1 with none
    // listed gives one empty entry.
    if (paths.size() < count) paths.resize(count);
    return paths;
}

}  // namespace tv
