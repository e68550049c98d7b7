#pragma once
// Loading the user database library (TVUser.so, or the variant a downloaded configuration
// names) with every entry point of its C interface resolved up front.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/module_loader.h"
#include "store/tvuser_account_api.h"
#include "store/tvuser_api.h"

namespace tv {

// The library's entry points; every one is set after a successful load, none otherwise.
struct TvUserApi {
#define TV_TVUSER_SLOT(ret, name, params) ret(*name) params = nullptr;
    TVUSER_CORE_ENTRY_POINTS(TV_TVUSER_SLOT)
    TVUSER_ACCOUNT_ENTRY_POINTS(TV_TVUSER_SLOT)
#undef TV_TVUSER_SLOT
};

class TvUserLibrary {
  public:
    // programHome is handed to the library after each load (its work directory is
    // <programHome>/TVCFGWRK); the library files are looked for in moduleDir.
    explicit TvUserLibrary(std::filesystem::path programHome,
                           std::filesystem::path moduleDir = executableDir());
    TvUserLibrary(const TvUserLibrary&) = delete;
    TvUserLibrary& operator=(const TvUserLibrary&) = delete;

    // Loads TVUser.so (start-up, start of a download, Reset). Returns 0 or a loader code of
    // module_loader.h; on failure nothing is loaded.
    int load();
    // Loads the variant that the downloaded configuration asks for: TVUser<type>.so with type
    // [Advanced] UserDllType of Tervane.ini in the work directory, TVUser.so when it is empty.
    // A type that is not a plain name (letters, digits, '_', '-') is refused as not found.
    int loadForConfiguration();
    void unload() { module_.unload(); }
    bool isLoaded() const { return module_.isLoaded(); }
    // Why the last load failed (for logs, not for message boxes).
    const std::string& lastError() const { return lastError_; }

    const TvUserApi& api() const { return api_; }

    // The library's message `number` (at most 255 characters); "Unknown error" when the library
    // has no such message or is not loaded.
    std::string messageText(int number) const;

  private:
    int loadFile(std::string_view type);

    std::filesystem::path home_;
    std::filesystem::path moduleDir_;
    TvUserApi api_;
    std::vector<EntryPoint> entries_;  // slots in api_
    Module module_;                    // declared last: unloading resets the slots
    std::string lastError_;
};

// The file name of the library variant of that type ("TVUser<type>.so").
std::string tvUserFileName(std::string_view type);

// What the program shows when a run-time library cannot be loaded: libraryName is the name
// the administrator knows it by ("TVUSER.DLL", "NTUTIL.DLL"), error the loader's code.
std::string libraryLoadFailureText(std::string_view libraryName, int error);
inline std::string tvUserLoadFailureText(int error) {
    return libraryLoadFailureText("TVUSER.DLL", error);
}

}  // namespace tv
