#pragma once
// A KeyStore over plain INI files in a fresh temporary directory, removed again on destruction:
// file id 0 is Tervane.ini, 41 DomainFetch.ini, any other id N is "fileN.ini".
#include "platform/profile.h"
#include "store/key_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tv::test {

class FileKeyStore : public KeyStore {
  public:
    FileKeyStore() {
        std::string pattern = ::testing::TempDir() + "keystore.XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
    }
    ~FileKeyStore() override {
        profile::clearCache();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    FileKeyStore(const FileKeyStore&) = delete;
    FileKeyStore& operator=(const FileKeyStore&) = delete;

    // Replaces a whole file, as a server or an administrator would have written it.
    void writeFile(int fileId, std::string_view text) {
        std::ofstream(filePath(fileId), std::ios::binary) << text;
        profile::clearCache();
    }

    std::string getString(std::string_view section, std::string_view key, std::string_view def,
                          std::size_t maxChars, int fileId) override {
        return profile::getString(filePath(fileId), section, key, def, maxChars);
    }
    void setString(std::string_view section, std::string_view key, std::string_view value,
                   int fileId) override {
        profile::writeString(filePath(fileId), section, key, value);
    }
    bool getBool(std::string_view section, std::string_view key, bool def, int fileId) override {
        return ReadYesNo(filePath(fileId), section, key, def);
    }
    void setBool(std::string_view section, std::string_view key, bool value, int fileId) override {
        WriteYesNo(filePath(fileId), section, key, value);
    }
    int getInt(std::string_view section, std::string_view key, int def, int fileId) override {
        return profile::getInt(filePath(fileId), section, key, def);
    }
    void deleteKey(std::string_view section, std::string_view key, int fileId) override {
        profile::deleteKey(filePath(fileId), section, key);
    }
    void deleteSection(std::string_view section, int fileId) override {
        profile::deleteSection(filePath(fileId), section);
    }
    void renameSection(std::string_view from, std::string_view to, int fileId) override {
        profile::renameSection(filePath(fileId), from, to);
    }
    std::vector<std::string> sectionNames(int fileId) override {
        return profile::sectionNames(filePath(fileId));
    }
    std::string path(int fileId) override { return filePath(fileId).string(); }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path filePath(int fileId) const {
        switch (fileId) {
            case 0:
                return dir_ / "Tervane.ini";
            case 41:
                return dir_ / "DomainFetch.ini";
            default:
                return dir_ / ("file" + std::to_string(fileId) + ".ini");
        }
    }

    std::filesystem::path dir_;
};

}  // namespace tv::test
