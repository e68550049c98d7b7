/*
 * Routes each KeyStore read and write to the profile functions, acting on the file that filePath
 * picks for the id. Tests set whole files with writeFile, run code against the KeyStore interface,
 * then inspect the results with readFile. Whole-file writes and destruction clear the profile
 * cache, so later reads see what is on disk. Batches go straight to the profile batch, and
 * commitBatch returns the paths that failed as strings.
 */
#pragma once
// A KeyStore over plain INI files in a fresh temporary directory, removed again on destruction:
// each file id names its work directory file, an unknown id N "fileN.ini".
#include "platform/profile.h"
#include "store/file_ids.h"
#include "store/key_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tv::test {

class FileKeyStore : public KeyStore {
  public:
    FileKeyStore() {
        std::string pattern = ::testing::TempDir() + "keystore.XXXXXX";
        // mkdtemp replaces the X's in place. Without a directory the store has nowhere to write,
        // so construction fails.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
    }
    ~FileKeyStore() override {
        // Cached file contents are dropped before their files are removed.
        profile::clearCache();
        std::error_code ignored;
        // The error_code form keeps removal failures from throwing out of a destructor.
        std::filesystem::remove_all(dir_, ignored);
    }
    // Copies are deleted because each copy would remove the same directory.
    FileKeyStore(const FileKeyStore&) = delete;
    FileKeyStore& operator=(const FileKeyStore&) = delete;

    // Replaces a whole file, as a server or an administrator would have written it.
    void writeFile(int fileId, std::string_view text) {
        // Binary mode keeps the CRLF line ends exactly as given. The temporary stream is flushed
        // and closed at the end of this statement, before the cache is cleared.
        std::ofstream(filePath(fileId), std::ios::binary) << text;
        // Profile reads may be cached, so a file changed outside the profile functions needs the
        // cache cleared.
        profile::clearCache();
    }
    // A whole file as an editor left it; empty when it is missing.
    std::string readFile(int fileId) const {
        std::ifstream in(filePath(fileId), std::ios::binary);
        // A missing file leaves the stream failed and the range empty, which gives "".
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string getString(std::string_view section, std::string_view key, std::string_view def,
                          std::size_t maxChars, int fileId) override {
        return profile::getString(filePath(fileId), section, key, def, maxChars);
    }
    bool setString(std::string_view section, std::string_view key, std::string_view value,
                   int fileId) override {
        return profile::writeString(filePath(fileId), section, key, value);
    }
    bool getBool(std::string_view section, std::string_view key, bool def, int fileId) override {
        return ReadYesNo(filePath(fileId), section, key, def);
    }
    bool setBool(std::string_view section, std::string_view key, bool value, int fileId) override {
        return WriteYesNo(filePath(fileId), section, key, value);
    }
    int getInt(std::string_view section, std::string_view key, int def, int fileId) override {
        return profile::getInt(filePath(fileId), section, key, def);
    }
    bool deleteKey(std::string_view section, std::string_view key, int fileId) override {
        return profile::deleteKey(filePath(fileId), section, key);
    }
    bool deleteSection(std::string_view section, int fileId) override {
        return profile::deleteSection(filePath(fileId), section);
    }
    bool renameSection(std::string_view from, std::string_view to, int fileId) override {
        return profile::renameSection(filePath(fileId), from, to);
    }
    std::vector<std::string> sectionNames(int fileId) override {
        return profile::sectionNames(filePath(fileId));
    }
    std::vector<std::string> getNumbered(std::string_view section, std::string_view prefix,
                                         std::size_t maxChars, std::size_t maxEntries,
                                         int fileId) override {
        return profile::readNumbered(filePath(fileId), section, prefix, maxChars, maxEntries);
    }
    bool setNumbered(std::string_view section, std::string_view prefix,
                     std::span<const std::string> values, int fileId) override {
        // A vector copy of the span is built for writeNumbered.
        return profile::writeNumbered(filePath(fileId), section, prefix,
                                      std::vector<std::string>(values.begin(), values.end()));
    }
    std::string path(int fileId) override { return filePath(fileId).string(); }
    void beginBatch() override { profile::beginBatch(); }
    std::vector<std::string> commitBatch() override {
        const std::vector<std::filesystem::path> failed = profile::commitBatch();
        // The failed paths are converted to strings through the range constructor.
        return {failed.begin(), failed.end()};
    }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path filePath(int fileId) const {
        const std::string_view name = fileid::fileName(fileId);
        // A named id maps to its file name in the directory. An id without a name, say 5, maps to
        // "file5.ini".
        return dir_ / (name.empty() ? "file" + std::to_string(fileId) + ".ini" : std::string(name));
    }

    std::filesystem::path dir_;
};

}  // namespace tv::test
