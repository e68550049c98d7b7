#include "common/atomic_file.h"

#include "common/huge_pages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

namespace tv {

namespace {

std::string failure(const std::filesystem::path& file, std::string_view what, int err) {
    return "Could not " + std::string(what) + " " + file.string() + ": " +
           std::generic_category().message(err);
}

// Opens a new file beside target with a random suffix, like mkstemp but with the caller's
// permission bits so that the umask applies as it would to the target itself.
int createTemporary(const std::filesystem::path& target, mode_t mode, std::filesystem::path& temp) {
    static constexpr std::string_view letters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    const std::filesystem::path dir =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // A leading dot hides it, and the suffix keeps it out of extension wildcards like "*.GRP".
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "." + target.filename().string() + ".";
        for (int i = 0; i < 6; ++i) name.push_back(letters[pick(random)]);
        temp = dir / name;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The directory that holds file, where its rename is recorded.
std::filesystem::path directoryOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// How the permission bits of a replaced file are chosen.
enum class Bits {
    OfTarget,  // an existing target's bits, else the mode given
    Given,     // the mode given, whatever the target had
};

// Writes what `write` puts into a flushed temporary file beside target, with the permission bits
// `bits` chooses. Returns why not, having removed the temporary file.
std::string writeTemporary(const std::filesystem::path& target, mode_t mode, Bits bitsOf,
                           const std::function<bool(int fd)>& write, std::filesystem::path& temp) {
    struct stat existing {};
    const bool exists = bitsOf == Bits::OfTarget && ::stat(target.c_str(), &existing) == 0;
    const mode_t bits = exists ? (existing.st_mode & 07777) : mode;

    const int fd = createTemporary(target, bits, temp);
    if (fd < 0) return failure(target, "create a temporary file for", errno);

    const char* step = nullptr;
    if (exists && ::fchmod(fd, bits) != 0)  // the umask may have dropped some of the bits
        step = "set the permissions of";
    else if (!write(fd))
        step = "write";
    else if (::fsync(fd) != 0)
        step = "flush";
    int err = step ? errno : 0;
    if (::close(fd) != 0 && !step) {
        step = "close";
        err = errno;
    }
    if (!step) return {};
    ::unlink(temp.c_str());
    return failure(target, step, err);
}

std::string renameIntoPlace(const std::filesystem::path& temp,
                            const std::filesystem::path& target) {
    if (::rename(temp.c_str(), target.c_str()) == 0) return {};
    const int err = errno;
    ::unlink(temp.c_str());
    return failure(target, "replace", err);
}

// Replaces target with what write puts into the temporary file it is given.
std::string replaceWith(const std::filesystem::path& target, mode_t mode, Bits bits,
                        const std::function<bool(int fd)>& write) {
    std::filesystem::path temp;
    if (std::string error = writeTemporary(target, mode, bits, write, temp); !error.empty())
        return error;
    if (std::string error = renameIntoPlace(temp, target); !error.empty()) return error;
    syncDirectory(directoryOf(target));
    return {};
}

}  // namespace

std::string replaceFileAtomically(const std::filesystem::path& target, std::string_view content,
                                  mode_t mode) {
    return replaceWith(target, mode, Bits::OfTarget, [&](int fd) { return writeAll(fd, content); });
}

std::string replacePrivateFileAtomically(const std::filesystem::path& target,
                                         std::string_view content) {
    return replaceWith(target, 0600, Bits::Given, [&](int fd) { return writeAll(fd, content); });
}

std::string replaceFileAtomically(const std::filesystem::path& target,
                                  const std::function<bool(std::string&)>& nextPiece, mode_t mode) {
    return replaceWith(target, mode, Bits::OfTarget, [&](int fd) {
        std::string piece;
        for (; nextPiece(piece); piece.clear()) {
            if (!writeAll(fd, piece)) return false;
        }
        return true;
    });
}

std::string replaceFilesAtomically(std::span<const FileReplacement> files, mode_t mode) {
    std::vector<std::filesystem::path> temps;
    const auto discard = [&temps](std::size_t from) {
        for (std::size_t i = from; i < temps.size(); ++i) ::unlink(temps[i].c_str());
    };
    for (const FileReplacement& file : files) {
        std::filesystem::path temp;
        if (std::string error = writeTemporary(
                file.target, mode, Bits::OfTarget,
                [&](int fd) { return writeAll(fd, file.content); }, temp);
            !error.empty()) {
            discard(0);
            return error;
        }
        temps.push_back(std::move(temp));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (std::string error = renameIntoPlace(temps[i], files[i].target); !error.empty()) {
            discard(i + 1);
            return error;
        }
    }
    // One sync per directory makes all the renames durable.
    std::vector<std::filesystem::path> synced;
    for (const FileReplacement& file : files) {
        const std::filesystem::path dir = directoryOf(file.target);
        if (std::find(synced.begin(), synced.end(), dir) != synced.end()) continue;
        synced.push_back(dir);
        syncDirectory(dir);
    }
    return {};
}

bool readWholeFile(const std::filesystem::path& path, std::string& content) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Read straight into the string, sized once: a large file is neither copied twice nor
    // moved while it grows. A file that grows meanwhile goes on through the spare buffer.
    std::string data;
    if (struct stat st{}; ::fstat(fd, &st) == 0 && st.st_size > 0) {
        data.reserve(static_cast<std::size_t>(st.st_size));
        preferHugePages(data.data(), data.capacity());
        data.resize(static_cast<std::size_t>(st.st_size));
    }
    std::size_t size = 0;
    char spare[65536];
    bool ok = true;
    for (;;) {
        const bool inData = size < data.size();
        char* to = inData ? data.data() + size : spare;
        const ssize_t n = ::read(fd, to, inData ? data.size() - size : sizeof spare);
        if (n > 0) {
            if (!inData) data.append(spare, static_cast<std::size_t>(n));
            size += static_cast<std::size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    data.resize(size);
    if (ok) content = std::move(data);
    return ok;
}

void syncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace tv
