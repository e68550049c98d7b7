#pragma once
// A value source that adds the account's use-domain-pruning flag to the record's fields. The
// flag is not in the record: the user database library keeps it on the stored account and
// gives it through a handle. It is read when a page first asks for it and written only by
// store(), so that a page writes it once its own check has passed; every other field goes to
// the record's source as it is.
#include "store/field_ref.h"
#include "store/tvuser_loader.h"
#include "store/value_source.h"

#include <optional>
#include <string>
#include <utility>

namespace tv {

// The flag's binding name; "Yes" (the library's answer for an account it does not hold) when
// nothing is stored.
inline constexpr FieldRef kUseDefaultPruning{FieldSource::Account, -1, "UseDefaultPruning", "Yes",
                                             3};

class DomainPruningSource : public ValueSource {
  public:
    // `address` names the account as the library holds it.
    DomainPruningSource(ValueSource& record, TvUserLibrary& users, std::string address)
        : record_(record), users_(users), address_(std::move(address)) {}

    std::string read(const FieldRef& field) override;
    // The flag is held until store().
    void write(const FieldRef& field, std::string_view value) override;
    // Commits the record's source; the flag waits for store().
    std::string commit() override;

    // Hands a flag that differs from the one read to the library. Returns why it could not,
    // empty when it was stored or nothing had changed.
    [[nodiscard]] std::string store();

  private:
    bool stored();

    ValueSource& record_;
    TvUserLibrary& users_;
    const std::string address_;
    std::optional<bool> read_;
    std::optional<bool> written_;
};

}  // namespace tv
