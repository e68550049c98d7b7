#pragma once
// A program home made for one benchmark: its work directory holds a copy of a site, with the
// user database library loaded for it (TVUser.so beside the benchmark). Everything goes at the
// end.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/module_loader.h"
#include "store/tvuser_key_store.h"
#include "store/tvuser_loader.h"

namespace tv::bench {

inline std::filesystem::path makeTempDir(const char* nameTemplate) {
    std::string pattern = (std::filesystem::temp_directory_path() / nameTemplate).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    return pattern;
}

class LoadedSite {
  public:
    explicit LoadedSite(const std::filesystem::path& source)
        : home_(makeTempDir("bench-home-XXXXXX")) {
        std::filesystem::copy(source, work(), std::filesystem::copy_options::recursive);
        if (library_.load() != 0) throw std::runtime_error("TVUser.so: " + library_.lastError());
    }
    ~LoadedSite() {
        library_.unload();
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
    LoadedSite(const LoadedSite&) = delete;
    LoadedSite& operator=(const LoadedSite&) = delete;

    const std::filesystem::path& home() const { return home_; }
    std::filesystem::path work() const { return home_ / TVUSER_WORK_DIR_NAME; }
    KeyStore& store() { return store_; }
    TvUserLibrary& library() { return library_; }

  private:
    std::filesystem::path home_;
    TvUserLibrary library_{home_};
    TvUserKeyStore store_{library_};
};

// The site of a large server (100,000 accounts, 1,000 lists), generated once per program by the
// simulator beside the benchmark.
class LargeSite {
  public:
    LargeSite() : dir_(makeTempDir("large-site-XXXXXX")) {
        const std::string command = (executableDir() / "tvserver-sim").string() + " --make-site '" +
                                    dir_.string() + "' --accounts 100000 --lists 1000 >/dev/null";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("tvserver-sim failed");
    }
    ~LargeSite() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    LargeSite(const LargeSite&) = delete;
    LargeSite& operator=(const LargeSite&) = delete;
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

inline const std::filesystem::path& largeSite() {
    static const LargeSite site;
    return site.dir();
}

}  // namespace tv::bench
