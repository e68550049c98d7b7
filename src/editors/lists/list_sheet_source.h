#pragma once
// What the pages of the list editor read and write: the list's properties (ListSource) and the
// one server setting they show, the expiry time of authentication requests. Nothing is stored
// when a page is applied; the editor stores everything at once when the sheet closes with OK.
#include "store/key_store_source.h"
#include "store/list_source.h"
#include "store/value_source.h"

#include <string>

namespace tv {

class ListSheetSource : public ValueSource {
  public:
    ListSheetSource(const TvListApi& library, KeyStore& store, std::filesystem::path workDir,
                    std::string address);

    // The archive catalog is shown by name: a stored path reads as its file name without
    // extension, and that name written back keeps the stored path.
    std::string read(const FieldRef& field) override;
    void write(const FieldRef& field, std::string_view value) override;
    // Stores nothing: see store().
    std::string commit() override { return {}; }

    // Writes the list file and the server setting; what went wrong, empty when all was stored.
    std::string store();

    ListSource& list() { return list_; }

  private:
    ListSource list_;
    KeyStoreSource settings_;
};

// The name a catalog value is selected by: the part after the last backslash, without extension.
std::string catalogName(std::string_view value);

}  // namespace tv
