#include "modules/tvuser/library_state.h"

#include "modules/tvuser/c_boundary.h"
#include "store/tvuser_api.h"

namespace tv::tvuser {
namespace {

// The library is used from the program's user interface thread only.
std::filesystem::path& workDirectory() {
    static std::filesystem::path dir;
    return dir;
}

}  // namespace

void setHomeDir(const std::filesystem::path& home) {
    workDirectory() = home.empty() ? std::filesystem::path() : home / TVUSER_WORK_DIR_NAME;
}

const std::filesystem::path& workDir() {
    return workDirectory();
}

}  // namespace tv::tvuser

extern "C" void TV_SetHomeDir(const char* programHome) {
    tv::tvuser::guarded([&] { tv::tvuser::setHomeDir(tv::tvuser::optionalText(programHome)); });
}

// This library serves the configuration client only, whose files are those of the work
// directory; there is no other set of files for the flag to choose.
extern "C" void TV_SetIsTVConfig(int /*isTVConfig*/) {}
