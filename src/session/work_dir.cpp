#include "session/work_dir.h"

#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>
#include <vector>

namespace tv::workdir {

namespace fs = std::filesystem;

fs::path emptyDirectory(const fs::path& dir) {
    std::error_code ec;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    if (ec) return dir;
    for (const fs::path& entry : entries) {
        // remove_all deletes a symbolic link itself, never what it points to.
        fs::remove_all(entry, ec);
        if (ec) return entry;
    }
    return {};
}

fs::path makeTempFile(const fs::path& dir, const std::string& prefix) {
    // The counter is 16 bits wide as in the system scheme; a random start keeps concurrent
    // programs from walking the same names.
    static std::atomic<unsigned> counter{std::random_device{}()};
    constexpr unsigned kNames = 0xFFFF;
    for (unsigned tries = 0; tries < kNames; ++tries) {
        const unsigned number = counter.fetch_add(1) % kNames + 1;
        char name[16];
        std::snprintf(name, sizeof name, "%X.TMP", number);
        fs::path path = dir / (prefix + name);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) break;
    }
    return {};
}

}  // namespace tv::workdir
