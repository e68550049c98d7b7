#pragma once
// Run-time modules (shared objects next to the executable), loaded with every entry point
// resolved up front: a module missing one entry point is not used at all.
#include <filesystem>
#include <span>
#include <string>

namespace tv {

inline constexpr int kModuleMissingEntry = 1;  // an entry point could not be found
inline constexpr int kModuleNotFound = 126;    // the file does not exist
inline constexpr int kModuleBadFormat = 193;   // the file exists but cannot be loaded

struct EntryPoint {
    const char* name;
    void** slot;  // receives the address; reset to nullptr on failure and on unload
};

class Module {
  public:
    Module() = default;
    ~Module() { unload(); }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Returns 0 on success or one of the codes above; on failure nothing stays loaded and
    // every slot is nullptr. A module already loaded is unloaded first.
    int load(const std::filesystem::path& file, std::span<const EntryPoint> entries);
    void unload();
    bool isLoaded() const { return handle_ != nullptr; }
    // What the system said about the last failure (for logs, not for message boxes).
    const std::string& lastError() const { return lastError_; }

  private:
    void* handle_ = nullptr;
    std::span<const EntryPoint> entries_;
    std::string lastError_;
};

// The directory of the running executable (where the modules live).
std::filesystem::path executableDir();

}  // namespace tv
