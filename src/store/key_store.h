#pragma once
// Keyed settings addressed by section, key and file id: what the settings accessors and the
// editors read and write. The program's implementation goes through the loaded user database
// library; tests may use one over plain files.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class KeyStore {
  public:
    virtual ~KeyStore() = default;

    // The value, or def when the key is absent; at most maxChars characters (0: no bound).
    virtual std::string getString(std::string_view section, std::string_view key,
                                  std::string_view def, std::size_t maxChars, int fileId) = 0;
    virtual bool getBool(std::string_view section, std::string_view key, bool def, int fileId) = 0;
    virtual int getInt(std::string_view section, std::string_view key, int def, int fileId) = 0;
    virtual std::vector<std::string> sectionNames(int fileId) = 0;
    // A list kept as numbered keys, prefix 0, 1, 2...: the values up to the first missing or
    // empty key, each cut to maxChars characters, at most maxEntries of them (0: no bound).
    virtual std::vector<std::string> getNumbered(std::string_view section, std::string_view prefix,
                                                 std::size_t maxChars, std::size_t maxEntries,
                                                 int fileId) = 0;
    // Full path of the file with that id in the work directory.
    virtual std::string path(int fileId) = 0;

    // Writers return false when the change could not be made (no library, a file that cannot
    // be written). Inside a batch they fail only for want of a library or for a file that
    // cannot be read: what cannot be written shows when the batch is committed.
    [[nodiscard]] virtual bool setString(std::string_view section, std::string_view key,
                                         std::string_view value, int fileId) = 0;
    [[nodiscard]] virtual bool setBool(std::string_view section, std::string_view key, bool value,
                                       int fileId) = 0;  // writes "Yes" or "No"
    [[nodiscard]] virtual bool deleteKey(std::string_view section, std::string_view key,
                                         int fileId) = 0;
    [[nodiscard]] virtual bool deleteSection(std::string_view section, int fileId) = 0;
    [[nodiscard]] virtual bool renameSection(std::string_view from, std::string_view to,
                                             int fileId) = 0;
    // Deletes the old run of numbered keys (empty keys included) and writes the values from 0,
    // leaving empty ones out, in one change of the file.
    [[nodiscard]] virtual bool setNumbered(std::string_view section, std::string_view prefix,
                                           std::span<const std::string> values, int fileId) = 0;

    // Writes between beginBatch and commitBatch are held in memory, where reads see them, and
    // commitBatch writes each touched file once. Batches do not nest. commitBatch returns the
    // paths of the files that could not be written: empty when all went well.
    virtual void beginBatch() = 0;
    [[nodiscard]] virtual std::vector<std::string> commitBatch() = 0;
};

}  // namespace tv
