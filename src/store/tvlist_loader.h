#pragma once
// Loading the list database library (TVList.so) with every entry point of its C interface
// resolved up front.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/module_loader.h"
#include "store/tvlist_api.h"

namespace tv {

// The library's entry points; every one is set after a successful load, none otherwise.
struct TvListApi {
#define TV_TVLIST_SLOT(ret, name, params) ret(*name) params = nullptr;
    TVLIST_ENTRY_POINTS(TV_TVLIST_SLOT)
#undef TV_TVLIST_SLOT
};

class TvListLibrary {
  public:
    // programHome is handed to the library after each load (its list files are those of
    // <programHome>/TVCFGWRK); the library file is looked for in moduleDir.
    explicit TvListLibrary(std::filesystem::path programHome,
                           std::filesystem::path moduleDir = executableDir());
    TvListLibrary(const TvListLibrary&) = delete;
    TvListLibrary& operator=(const TvListLibrary&) = delete;

    // Loads TVList.so (after each download). Returns 0 or a loader code of module_loader.h;
    // on failure nothing is loaded.
    int load();
    void unload() { module_.unload(); }
    bool isLoaded() const { return module_.isLoaded(); }
    // Why the last load failed (for logs, not for message boxes).
    const std::string& lastError() const { return module_.lastError(); }

    const TvListApi& api() const { return api_; }

    static constexpr const char* kFileName = "TVList.so";

  private:
    std::filesystem::path home_;
    std::filesystem::path moduleDir_;
    TvListApi api_;
    std::vector<EntryPoint> entries_;  // slots in api_
    Module module_;                    // declared last: unloading resets the slots
};

// What the program shows ("Program Information") when the library cannot be loaded.
std::string tvListLoadFailureText();

}  // namespace tv
