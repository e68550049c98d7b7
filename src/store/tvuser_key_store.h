#pragma once
// The program's keyed settings: the key operations of the loaded user database library.
#include "store/key_store.h"
#include "store/tvuser_loader.h"

namespace tv {

// While the library is not loaded, reads yield their defaults and writes do nothing. A file the
// library could not write but not name either appears in commitBatch's list as an empty path.
class TvUserKeyStore : public KeyStore {
  public:
    explicit TvUserKeyStore(const TvUserLibrary& library) : library_(library) {}

    std::string getString(std::string_view section, std::string_view key, std::string_view def,
                          std::size_t maxChars, int fileId) override;
    bool setString(std::string_view section, std::string_view key, std::string_view value,
                   int fileId) override;
    bool getBool(std::string_view section, std::string_view key, bool def, int fileId) override;
    bool setBool(std::string_view section, std::string_view key, bool value, int fileId) override;
    int getInt(std::string_view section, std::string_view key, int def, int fileId) override;
    bool deleteKey(std::string_view section, std::string_view key, int fileId) override;
    bool deleteSection(std::string_view section, int fileId) override;
    bool renameSection(std::string_view from, std::string_view to, int fileId) override;
    std::vector<std::string> sectionNames(int fileId) override;
    std::vector<std::string> getNumbered(std::string_view section, std::string_view prefix,
                                         std::size_t maxChars, std::size_t maxEntries,
                                         int fileId) override;
    bool setNumbered(std::string_view section, std::string_view prefix,
                     std::span<const std::string> values, int fileId) override;
    std::string path(int fileId) override;
    void beginBatch() override;
    std::vector<std::string> commitBatch() override;

  private:
    // The entry points while the library is loaded, else null.
    const TvUserApi* api() const { return library_.isLoaded() ? &library_.api() : nullptr; }

    const TvUserLibrary& library_;
};

}  // namespace tv
