/*
 * Opens a shared object and writes each requested entry point's address into its slot, all or
 * nothing. unload resets those slots and closes the handle. executableDir finds the running
 * program's directory.
 */
#include "platform/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <system_error>

namespace tv {

int Module::load(const std::filesystem::path& file, std::span<const EntryPoint> entries) {
    unload();
    lastError_.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        lastError_ = file.string() + ": no such file";
        return kModuleNotFound;
    }
    // RTLD_LOCAL keeps two variants of the same library from resolving into each other.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        lastError_ = why ? why : "cannot load";
        return kModuleBadFormat;
    }
    for (const EntryPoint& e : entries) {
        // Clears any earlier error state, so a later dlerror call reports only this lookup.
        dlerror();
        void* address = dlsym(handle, e.name);
        if (!address) {
            lastError_ = std::string("missing entry point ") + e.name;
            // Resets every slot, including ones already filled, before closing the handle, so no
            // address into the closed library survives.
            for (const EntryPoint& r : entries) *r.slot = nullptr;
            dlclose(handle);
            return kModuleMissingEntry;
        }
        *e.slot = address;
    }
    handle_ = handle;
    // Keeps only a span, so the caller's array must outlive the loaded module for unload to reset
    // its slots.
    entries_ = entries;
    return 0;
}

void Module::unload() {
    if (!handle_) return;
    for (const EntryPoint& e : entries_) *e.slot = nullptr;
    dlclose(handle_);
    handle_ = nullptr;
    entries_ = {};
}

std::filesystem::path executableDir() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Falls back to the working directory when /proc/self/exe cannot be read.
    return ec ? std::filesystem::current_path() : self.parent_path();
}

}  // namespace tv
