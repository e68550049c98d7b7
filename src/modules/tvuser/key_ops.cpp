// Keyed settings of the INI-form configuration files, addressed by file id.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "modules/tvuser/c_boundary.h"
#include "modules/tvuser/file_ids.h"
#include "platform/profile.h"
#include "store/tvuser_api.h"

namespace tv::tvuser {
namespace {

// Runs op on the file with that id when the id is known and the names are given; else `failure`.
template <class R, class Op>
R onFile(int fileId, R failure, std::initializer_list<const char*> names, Op&& op) noexcept {
    // A null name fails before any file is touched, so the profile calls never see a null section,
    // key or value.
    for (const char* name : names) {
        if (!name) return failure;
    }
    // Exceptions from the path lookup or from op also become `failure`, so each entry point
    // returns its fallback instead of throwing across the C interface.
    return guarded(failure, [&]() -> R {
        const std::filesystem::path file = filePath(fileId);
        return file.empty() ? failure : op(file);
    });
}

// Whole names followed by NUL, then the closing empty name; see TV_GetSectionNames.
int encodeNames(const std::vector<std::string>& names, char* buffer, int size) {
    // needed starts at 1 for the closing empty name. Example: names {"ab","c"} need 1 + 3 + 2 = 6
    // bytes. With size 5, "ab" fits (0 + 2 + 2 <= 5, used becomes 3), but "c" would need 3 + 1 + 2
    // = 6. The buffer therefore ends as "ab\0\0" and 6 is returned.
    std::size_t needed = 1;
    std::size_t used = 0;
    bool full = buffer == nullptr || size < 1;
    for (const std::string& name : names) {
        needed += name.size() + 1;
        // The + 2 reserves room for this name's NUL and for the closing empty name.
        if (!full && used + name.size() + 2 <= static_cast<std::size_t>(size)) {
            name.copy(buffer + used, name.size());
            used += name.size();
            buffer[used++] = '\0';
        } else {
            full = true;  // later names must not fill a gap: callers walk the list in order
        }
    }
    // used stays below size here, because each copy left room for one more byte, so the closing
    // NUL always fits.
    if (buffer && size > 0) buffer[used] = '\0';
    return static_cast<int>(needed);
}

}  // namespace
}  // namespace tv::tvuser

using namespace tv::tvuser;
namespace profile = tv::profile;
using Path = std::filesystem::path;

extern "C" int TV_GetStringKey(const char* section, const char* key, const char* def, char* buffer,
                               int bufferSize, int fileId) {
    const std::string_view fallback = optionalText(def);
    // The fallback is written first so the buffer holds it whenever onFile fails; its length then
    // serves as the failure result.
    const int fallbackLength = copyOut(fallback, buffer, bufferSize);
    return onFile(fileId, fallbackLength, {section, key}, [&](const Path& file) {
        return copyOut(profile::getString(file, section, key, fallback), buffer, bufferSize);
    });
}

extern "C" int TV_SetStringKey(const char* section, const char* key, const char* value,
                               int fileId) {
    return onFile(fileId, 0, {section, key, value}, [&](const Path& file) -> int {
        return profile::writeString(file, section, key, value);
    });
}

extern "C" int TV_GetBoolKey(const char* section, const char* key, int def, int fileId) {
    return onFile(fileId, def, {section, key}, [&](const Path& file) -> int {
        return tv::ReadYesNo(file, section, key, def != 0);
    });
}

extern "C" int TV_SetBoolKey(const char* section, const char* key, int value, int fileId) {
    return onFile(fileId, 0, {section, key}, [&](const Path& file) -> int {
        return tv::WriteYesNo(file, section, key, value != 0);
    });
}

extern "C" int TV_GetIntKey(const char* section, const char* key, int def, int fileId) {
    return onFile(fileId, def, {section, key},
                  [&](const Path& file) { return profile::getInt(file, section, key, def); });
}

extern "C" int TV_DeleteKey(const char* section, const char* key, int fileId) {
    return onFile(fileId, 0, {section, key},
                  [&](const Path& file) -> int { return profile::deleteKey(file, section, key); });
}

extern "C" int TV_DeleteSection(const char* section, int fileId) {
    return onFile(fileId, 0, {section},
                  [&](const Path& file) -> int { return profile::deleteSection(file, section); });
}

extern "C" int TV_RenameSection(const char* from, const char* to, int fileId) {
    return onFile(fileId, 0, {from, to},
                  [&](const Path& file) -> int { return profile::renameSection(file, from, to); });
}

extern "C" int TV_GetSectionNames(char* buffer, int bufferSize, int fileId) {
    // An empty list is written up front, so on failure a buffer of at least one byte holds just
    // the closing NUL, and the failure result 1 is that list's needed size.
    encodeNames({}, buffer, bufferSize);
    return onFile(fileId, 1, {}, [&](const Path& file) {
        return encodeNames(profile::sectionNames(file), buffer, bufferSize);
    });
}

extern "C" int TV_GetNumberedKeys(const char* section, const char* prefix, int maxChars,
                                  int maxEntries, char* buffer, int bufferSize, int fileId) {
    encodeNames({}, buffer, bufferSize);
    return onFile(fileId, 1, {section, prefix}, [&](const Path& file) {
        // Negative limits become 0 before they reach readNumbered.
        const auto bound = [](int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; };
        return encodeNames(
            profile::readNumbered(file, section, prefix, bound(maxChars), bound(maxEntries)),
            buffer, bufferSize);
    });
}

extern "C" int TV_SetNumberedKeys(const char* section, const char* prefix, const char* values,
                                  int fileId) {
    return onFile(fileId, 0, {section, prefix, values}, [&](const Path& file) -> int {
        std::vector<std::string> list;
        // values is a run of NUL-terminated strings ended by an empty one; each step moves past
        // the string just copied and its NUL.
        for (const char* value = values; *value; value += list.back().size() + 1)
            list.emplace_back(value);
        return profile::writeNumbered(file, section, prefix, list);
    });
}

extern "C" void TV_BeginWriteBatch(void) {
    guarded([] { profile::beginBatch(); });
}

extern "C" int TV_CommitWriteBatch(char* buffer, int bufferSize) {
    encodeNames({}, buffer, bufferSize);
    // The failed paths come back in the caller's buffer in the same encoding as section names. The
    // result is how many failed, or -1 on an exception.
    return guarded(-1, [&] {
        const std::vector<Path> failed = profile::commitBatch();
        encodeNames(std::vector<std::string>(failed.begin(), failed.end()), buffer, bufferSize);
        return static_cast<int>(failed.size());
    });
}
