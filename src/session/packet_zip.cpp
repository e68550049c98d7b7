#include "session/packet_zip.h"

#include "common/strings.h"
#include "common/wildcard.h"
#include "session/stdio_file.h"
#include "session/work_dir.h"

#include <fcntl.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <system_error>

namespace tv::packet {

namespace {

namespace fs = std::filesystem;

struct ArchiveDiscarder {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveDiscarder>;

struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

bool isPattern(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

bool isRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The regular files of dir whose names match pattern ignoring case, sorted by name.
std::vector<fs::path> matchingFiles(const fs::path& dir, std::string_view pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (wildcardMatch(pattern, name) && isRegularFile(it->path()))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    std::vector<fs::path> files;
    files.reserve(names.size());
    for (const std::string& name : names) files.push_back(dir / name);
    return files;
}

// Where an entry is written: straight to its target when that does not exist yet (the usual
// case, the work directory having been emptied), else to a temporary file beside it that
// replaces the target once complete. Either way a failed read leaves neither a partial file
// nor a damaged earlier one, and a symbolic link is never written through.
struct EntryOutput {
    fs::path path;
    bool replaces = false;
    StdioFile file;
};

EntryOutput openEntryOutput(const fs::path& target) {
    const int fd =
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return {target, false, StdioFile(::fdopen(fd, "wb"))};
    if (errno != EEXIST) return {};
    const fs::path temp = workdir::makeTempFile(target.parent_path(), "TVZ");
    if (temp.empty()) return {};
    // The temporary file is new and empty: truncating it would make the file system flush it
    // on close.
    return {temp, true, openStdio(temp, "r+b")};
}

bool extractEntry(zip_t* archive, zip_uint64_t index, const fs::path& target) {
    const Entry entry(zip_fopen_index(archive, index, 0));
    if (!entry) return false;
    EntryOutput out = openEntryOutput(target);
    if (out.path.empty()) return false;
    bool ok = out.file != nullptr;
    char buffer[1 << 16];
    while (ok) {
        const zip_int64_t got = zip_fread(entry.get(), buffer, sizeof buffer);
        if (got <= 0) {
            ok = got == 0;  // -1: a read, inflate or checksum failure
            break;
        }
        const auto count = static_cast<std::size_t>(got);
        ok = std::fwrite(buffer, 1, count, out.file.get()) == count;
    }
    ok = out.file && closeStdio(out.file) && ok;
    std::error_code ec;
    if (ok && out.replaces) fs::rename(out.path, target, ec);  // replaces a link, never follows
    if (!ok || ec) fs::remove(out.path, ec);
    return ok && !ec;
}

// Adds the file under its bare name, or puts it in place of entry `replaced` (not negative).
bool storeFile(zip_t* archive, const fs::path& file, zip_int64_t replaced) {
    zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
    if (!source) return false;
    zip_int64_t index = replaced;
    if (replaced < 0) {
        index = zip_file_add(archive, file.filename().c_str(), source, ZIP_FL_OVERWRITE);
    } else if (zip_file_replace(archive, static_cast<zip_uint64_t>(replaced), source, 0) != 0) {
        index = -1;
    }
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    // Level 6, the usual balance: the library's own default is the slow level 9.
    return zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6) ==
           0;
}

// Whether the entry holds the file's bytes, by size and CRC.
bool sameContent(const fs::path& file, const zip_stat_t& entry) {
    std::error_code ec;
    if (!(entry.valid & ZIP_STAT_SIZE) || !(entry.valid & ZIP_STAT_CRC) ||
        fs::file_size(file, ec) != entry.size || ec)
        return false;
    StdioFile in = openStdio(file, "rb");
    if (!in) return false;
    uLong crc = crc32(0, nullptr, 0);
    char buffer[1 << 16];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0;)
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer), static_cast<uInt>(got));
    return !std::ferror(in.get()) && crc == entry.crc;
}

}  // namespace

bool isUnsafeEntryName(const char* name) {
    if (!name) return true;
    const std::string_view view(name);
    return view.empty() || view.find_first_of("/\\:") != std::string_view::npos ||
           view.find("..") != std::string_view::npos;
}

std::vector<fs::path> expandFileList(std::string_view fileList, bool* missing) {
    std::vector<fs::path> files;
    while (!fileList.empty()) {
        const std::size_t bar = fileList.find('|');
        std::string entry(fileList.substr(0, bar));
        fileList.remove_prefix(bar == std::string_view::npos ? fileList.size() : bar + 1);
        if (entry.empty()) continue;
        std::replace(entry.begin(), entry.end(), '\\', '/');
        const fs::path path(entry);
        const std::string name = path.filename().string();
        if (isPattern(name)) {
            const auto matches = matchingFiles(path.parent_path(), name);
            files.insert(files.end(), matches.begin(), matches.end());
        } else if (isRegularFile(path)) {
            files.push_back(path);
        } else if (missing) {
            *missing = true;
        }
    }
    return files;
}

int zipFiles(std::string_view fileList, const fs::path& zipPath) {
    // A file set names every file the server may have; one that is absent here is left out
    // and the result says so, as the session accepts that.
    bool missing = false;
    const auto files = expandFileList(fileList, &missing);
    if (files.empty()) return kZipNoFiles;

    int error = 0;
    // libzip writes to a temporary file and renames it on close: a failure leaves no archive.
    Archive archive(zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive) return kZipWriteFailed;
    for (const fs::path& file : files)
        if (!storeFile(archive.get(), file, -1)) return kZipWriteFailed;
    if (zip_close(archive.get()) != 0) return kZipWriteFailed;
    archive.release();  // zip_close freed it
    return missing ? kZipOkWithWarnings : kZipOk;
}

int refreshArchive(const fs::path& zipPath, const std::vector<fs::path>& files) {
    int error = 0;
    Archive archive(zip_open(zipPath.c_str(), 0, &error));
    if (!archive) return kZipOpenFailed;
    std::map<std::string, const fs::path*> byName;
    for (const fs::path& file : files) byName[toLower(file.filename().string())] = &file;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_uint64_t i = 0; count > 0 && i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), i, ZIP_FL_ENC_RAW, &stat) != 0) return kZipOpenFailed;
        const auto found = byName.find(toLower(stat.name));
        if (found == byName.end()) {
            if (zip_delete(archive.get(), i) != 0) return kZipWriteFailed;
            continue;
        }
        const fs::path& file = *found->second;
        byName.erase(found);
        if (sameContent(file, stat)) continue;
        if (!storeFile(archive.get(), file, static_cast<zip_int64_t>(i))) return kZipWriteFailed;
    }
    for (const auto& [name, file] : byName)
        if (!storeFile(archive.get(), *file, -1)) return kZipMissingFile;
    if (zip_close(archive.get()) != 0) return kZipWriteFailed;
    archive.release();  // zip_close freed it
    return kZipOk;
}

int removeEntries(const fs::path& zipPath,
                  const std::function<bool(std::string_view name)>& unwanted) {
    int error = 0;
    Archive archive(zip_open(zipPath.c_str(), 0, &error));
    if (!archive) return kZipOpenFailed;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_uint64_t i = 0; count > 0 && i < static_cast<zip_uint64_t>(count); ++i) {
        const char* name = zip_get_name(archive.get(), i, ZIP_FL_ENC_RAW);
        if (name && unwanted(name) && zip_delete(archive.get(), i) != 0) return kZipWriteFailed;
    }
    if (zip_close(archive.get()) != 0) return kZipWriteFailed;
    archive.release();  // zip_close freed it
    return kZipOk;
}

int unzipTo(const fs::path& zipPath, const fs::path& folder) {
    int error = 0;
    Archive archive(zip_open(zipPath.c_str(), ZIP_RDONLY, &error));
    if (!archive) return kZipOpenFailed;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0) return kZipOpenFailed;
    const auto entries = static_cast<zip_uint64_t>(count);
    for (zip_uint64_t i = 0; i < entries; ++i) {
        if (isUnsafeEntryName(zip_get_name(archive.get(), i, ZIP_FL_ENC_RAW)))
            return kZipUnsafeEntry;
    }
    for (zip_uint64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(archive.get(), i, ZIP_FL_ENC_RAW);
        if (!extractEntry(archive.get(), i, folder / name)) return kZipExtractFailed;
    }
    return kZipOk;
}

}  // namespace tv::packet
