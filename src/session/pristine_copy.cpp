/*
 * Keeps an owner-only snapshot of the configuration files and, optionally, the downloaded packet
 * under the application home. keepPristineCopy first clears any leftover staging directory.
 * writeCopy then fills it with private copies flushed to disk, and swapDirectories moves it into
 * the place of the root. The staging path is removed on every exit, so a failed run leaves the old
 * copy as it was. The path helpers derive every location from the home directory, so the writer
 * and the readers agree on the layout.
 */
#include "session/pristine_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "common/atomic_file.h"
#include "platform/app_home.h"
#include "session/config_file_kind.h"

namespace tv {
namespace fs = std::filesystem;

namespace {

constexpr const char* kRootName = "pristine";
constexpr const char* kFilesName = "files";
constexpr const char* kPacketName = "Packet.zip";
// Where the next copy is written before the swap; left over only by a run that was stopped.
constexpr const char* kStagingName = "pristine.new";

// The reason comes from errno read as a generic error code, for example "Could not read <path>:
// Permission denied" for EACCES.
std::string failure(const fs::path& path, const char* what, int err) {
    return std::string("Could not ") + what + " " + path.string() + ": " +
           std::generic_category().message(err);
}

// Closes its descriptor on scope exit, so each early return in copyPrivate releases both files;
// copying is deleted so that no descriptor is closed twice.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

bool copyBytes(int from, int to) {
    char buffer[1 << 16];
    for (;;) {
        // A read of zero bytes is end of file; an interrupted read is retried, and any other error
        // ends the copy as a failure.
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the buffer, so the loop keeps writing the rest until all n
        // bytes are out.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            done += w;
        }
    }
}

// A new file readable by the owner only, flushed to disk.
std::string copyPrivate(const fs::path& from, const fs::path& to) {
    const Descriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) return failure(from, "read", errno);
    // O_EXCL makes creation fail if the target exists, so the staging directory must be emptied
    // beforehand.
    const Descriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.get() < 0) return failure(to, "create", errno);
    // The mode given to open is reduced by the umask, so fchmod sets 0600 exactly; fsync puts the
    // bytes on disk before the directory swap can publish them.
    if (::fchmod(out.get(), 0600) != 0 || !copyBytes(in.get(), out.get()) ||
        ::fsync(out.get()) != 0)
        return failure(to, "write", errno);
    return {};
}

bool makePrivateDirectory(const fs::path& dir) {
    // mkdir fails on an existing directory; chmod restores the 0700 that the umask may have
    // narrowed.
    return ::mkdir(dir.c_str(), 0700) == 0 && ::chmod(dir.c_str(), 0700) == 0;
}

// Puts staging in the place of root; the old root, if any, is left at staging or removed.
// Exchanged in one step where the file system can; else the old copy is moved aside first, so
// that a reader sees the old copy, none, or the new one.
bool swapDirectories(const fs::path& staging, const fs::path& root) {
    // RENAME_EXCHANGE swaps both names atomically; the old copy then sits at staging, and the
    // caller removes it.
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, root.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    // ENOENT here means there is no root yet, as for the first copy, so a plain rename is enough.
    if (errno == ENOENT) return ::rename(staging.c_str(), root.c_str()) == 0;
    // Only a file system or kernel without the exchange falls back; any other error is a real
    // failure.
    if (errno != EINVAL && errno != ENOSYS) return false;
    fs::path aside = staging;
    aside += ".old";
    std::error_code ec;
    fs::remove_all(aside, ec);
    if (::rename(root.c_str(), aside.c_str()) != 0) return false;
    if (::rename(staging.c_str(), root.c_str()) != 0) {
        const int err = errno;
        ::rename(aside.c_str(), root.c_str());
        errno = err;
        return false;
    }
    fs::remove_all(aside, ec);
    return true;
}

std::string writeCopy(const fs::path& workDir, const fs::path& packet, const fs::path& staging) {
    const fs::path files = staging / kFilesName;
    if (!makePrivateDirectory(staging)) return failure(staging, "create", errno);
    if (!makePrivateDirectory(files)) return failure(files, "create", errno);
    // Files are copied flat under their bare names; the first failing copy aborts, and the caller
    // removes the staging directory.
    for (const fs::path& file : configurationFiles(workDir))
        if (std::string error = copyPrivate(file, files / file.filename()); !error.empty())
            return error;
    if (!packet.empty())
        if (std::string error = copyPrivate(packet, staging / kPacketName); !error.empty())
            return error;
    // Flushing the directories keeps the new names across a crash before the swap.
    syncDirectory(files);
    syncDirectory(staging);
    return {};
}

}  // namespace

fs::path pristineRoot(const fs::path& home) {
    return home / kRootName;
}

fs::path pristineDirectory(const fs::path& home) {
    return pristineRoot(home) / kFilesName;
}

fs::path downloadedPacket(const fs::path& home) {
    return pristineRoot(home) / kPacketName;
}

bool hasPristineCopy(const fs::path& home) {
    std::error_code ec;
    return fs::is_directory(pristineDirectory(home), ec);
}

std::string keepPristineCopy(const fs::path& workDir, const fs::path& home,
                             const fs::path& packet) {
    // ensurePrivateDirectory returns no reason, so the message names ENOENT whatever made the home
    // unavailable.
    if (!ensurePrivateDirectory(home)) return failure(home, "create", ENOENT);
    const fs::path staging = home / kStagingName;
    const fs::path root = pristineRoot(home);
    std::error_code ec;
    // A staging directory left by a stopped run would make makePrivateDirectory fail, so it goes
    // first.
    fs::remove_all(staging, ec);
    if (std::string error = writeCopy(workDir, packet, staging); !error.empty()) {
        fs::remove_all(staging, ec);
        return error;
    }
    if (!swapDirectories(staging, root)) {
        // errno is saved before remove_all can overwrite it.
        const int err = errno;
        fs::remove_all(staging, ec);
        return failure(root, "replace", err);
    }
    syncDirectory(home);
    // After an exchange the old copy is now at staging and is removed here; after a plain rename
    // nothing is left to remove.
    fs::remove_all(staging, ec);
    return {};
}

}  // namespace tv
