/*
 * Resolves a file id to its file in the work directory, matched ignoring case, and hands that path
 * to C callers. TV_GetDBPath clears the caller's buffer first, so every failure, thrown or
 * returned, leaves an empty string and yields 0.
 */
#include "modules/tvuser/file_ids.h"

#include "modules/tvuser/c_boundary.h"
#include "modules/tvuser/library_state.h"
#include "platform/file_names.h"
#include "store/file_ids.h"
#include "store/tvuser_api.h"

namespace tv::tvuser {

std::filesystem::path filePath(int fileId) {
    const std::string_view name = fileid::fileName(fileId);
    if (name.empty() || workDir().empty()) return {};
    return findNoCase(workDir(), name);
}

}  // namespace tv::tvuser

extern "C" int TV_GetDBPath(char* buffer, int fileId) {
    using namespace tv::tvuser;
    copyOut({}, buffer, TVUSER_PATH_MAX);
    return guarded(0, [&] {
        const std::string path = filePath(fileId).string();
        // A cut path would name another file: too long yields none.
        return path.size() < TVUSER_PATH_MAX ? copyOut(path, buffer, TVUSER_PATH_MAX) : 0;
    });
}
