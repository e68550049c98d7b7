/*
 * Holds the user, list and process libraries built from the program home and module directory; the
 * key store is bound to the user library and offered only while that library is loaded.
 */
#include "session/program_libraries.h"

namespace tv {

ProgramLibraries::ProgramLibraries(const std::filesystem::path& programHome,
                                   const std::filesystem::path& moduleDir)
    : user_(programHome, moduleDir),
      list_(programHome, moduleDir),
      process_(moduleDir),
      keys_(user_) {}

void ProgramLibraries::unloadAll() {
    user_.unload();
    list_.unload();
    process_.unload();
}

int ProgramLibraries::checkUserLibrary() {
    // Loads only to test it: the load result is returned and the library released again.
    const int err = user_.load();
    user_.unload();
    return err;
}

void ProgramLibraries::startServing() {
    user_.api().TV_SetIsTVConfig(1);
    user_.api().TV_ReloadUsers();
}

}  // namespace tv
