#pragma once
// The value source of the settings pages: declared settings through the settings accessors, so
// that scrambled and older keys are handled as everywhere else, and the keys of one section
// named when the source is made (FieldSource::Section fields). Writes go into one key store
// batch, so that each touched file is written once at commit.
#include "store/key_store.h"
#include "store/value_source.h"

#include <functional>
#include <optional>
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

    // A change of one file that no single field names (a section rewritten as a whole), made in
    // the same batch as the field writes; `edit` returns false when the store refused it.
    void change(int fileId, const std::function<bool(KeyStore&)>& edit);

    KeyStore& store() { return store_; }

  private:
    void beginBatch();
    void noteFailure(bool written, int fileId);

    KeyStore& store_;
    const std::optional<KeySection> section_;
    bool batching_ = false;
    std::vector<std::string> failed_;  // files whose writes were refused before the commit
};

}  // namespace tv
