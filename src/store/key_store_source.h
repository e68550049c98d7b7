#pragma once
// The value source of the settings pages: declared settings through the settings accessors, so
// that scrambled and older keys are handled as everywhere else, and the keys of one section
// named when the source is made (FieldSource::Section fields), which may be renamed and may hold
// numbered lists. Writes go into one key store batch, so that each touched file is written once
// at commit.
#include "store/key_store.h"
#include "store/value_source.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tv {

// The section whose keys the Section fields name, and its file.
struct KeySection {
    std::string name;
    int fileId;
};

class KeyStoreSource : public ValueSource {
  public:
    explicit KeyStoreSource(KeyStore& store, std::optional<KeySection> section = std::nullopt)
        : store_(store), section_(std::move(section)) {}
    ~KeyStoreSource() override;
    KeyStoreSource(const KeyStoreSource&) = delete;
    KeyStoreSource& operator=(const KeyStoreSource&) = delete;

    std::string read(const FieldRef& field) override;
    void write(const FieldRef& field, std::string_view value) override;
    std::string commit() override;

    // Writes that a page makes through the store itself (a list kept as a section of numbered
    // keys) join the source's batch, so that each touched file is still written once at commit.
    // `change` returns false when a write failed; the commit then names that file.
    void writeKeys(int fileId, const std::function<bool(KeyStore&)>& change);

    KeyStore& store() { return store_; }

    // Of the section the source was made with.
    const std::string& sectionName() const { return section_->name; }
    // The section takes that name: a named section is renamed with its keys unless only the
    // letter case differs; an unnamed one (something new) is named.
    void renameSection(std::string to);
    // A list kept as numbered keys of the section (KeyStore::getNumbered, setNumbered).
    std::vector<std::string> readNumbered(std::string_view prefix, std::size_t maxChars,
                                          std::size_t maxEntries);
    void writeNumbered(std::string_view prefix, std::span<const std::string> values);

  private:
    void beginBatch();
    void noteFailure(bool written, int fileId);

    KeyStore& store_;
    std::optional<KeySection> section_;
    bool batching_ = false;
    std::vector<std::string> failed_;  // files whose writes were refused before the commit
};

}  // namespace tv
