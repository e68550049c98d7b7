#pragma once
// Loading the system utilities library (NTUtil.so) with every entry point of its C interface
// resolved up front.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/module_loader.h"
#include "store/ntutil_api.h"

namespace tv {

// The library's entry points; every one is set after a successful load, none otherwise.
struct NtUtilApi {
#define TV_NTUTIL_SLOT(ret, name, params) ret(*name) params = nullptr;
    NTUTIL_ENTRY_POINTS(TV_NTUTIL_SLOT)
#undef TV_NTUTIL_SLOT
};

class NtUtilLibrary {
  public:
    // The library file is looked for in moduleDir.
    explicit NtUtilLibrary(std::filesystem::path moduleDir = executableDir());
    NtUtilLibrary(const NtUtilLibrary&) = delete;
    NtUtilLibrary& operator=(const NtUtilLibrary&) = delete;

    // Loads NTUtil.so (before each download). Returns 0 or a loader code of module_loader.h;
    // on failure nothing is loaded.
    int load() { return module_.load(moduleDir_ / kFileName, entries_); }
    void unload() { module_.unload(); }
    bool isLoaded() const { return module_.isLoaded(); }
    // Why the last load failed (for logs, not for message boxes).
    const std::string& lastError() const { return module_.lastError(); }

    const NtUtilApi& api() const { return api_; }

    static constexpr const char* kFileName = "NTUtil.so";

  private:
    std::filesystem::path moduleDir_;
    NtUtilApi api_;
    std::vector<EntryPoint> entries_;  // slots in api_
    Module module_;                    // declared last: unloading resets the slots
};

// What the program shows ("Program Information") when the library cannot be loaded, with the
// loader's code.
std::string ntUtilLoadFailureText(int error);

}  // namespace tv
