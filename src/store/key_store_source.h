#pragma once
// The value source of the settings pages: declared settings through the settings accessors, so
// that scrambled and older keys are handled as everywhere else. Writes go into one key store
// batch, so that each touched file is written once at commit.
#include "store/key_store.h"
#include "store/value_source.h"

#include <string>
#include <vector>

namespace tv {

class KeyStoreSource : public ValueSource {
  public:
    explicit KeyStoreSource(KeyStore& store) : store_(store) {}
    ~KeyStoreSource() override;
    KeyStoreSource(const KeyStoreSource&) = delete;
    KeyStoreSource& operator=(const KeyStoreSource&) = delete;

    std::string read(const FieldRef& field) override;
    void write(const FieldRef& field, std::string_view value) override;
    std::string commit() override;

    KeyStore& store() { return store_; }

  private:
    KeyStore& store_;
    bool batching_ = false;
    std::vector<std::string> failed_;  // files whose writes were refused before the commit
};

}  // namespace tv
