#pragma once
// Where a page's bound values are read and written: the key store, an account record or a
// mailing list. Values travel as text; a flag reads "Yes" or "No" unless the keeper stores
// another spelling, which is kept as it is until the value changes.
#include "store/field_ref.h"

#include <string>
#include <string_view>

namespace tv {

class ValueSource {
  public:
    virtual ~ValueSource() = default;

    // The stored text, or the field's default when nothing is stored.
    virtual std::string read(const FieldRef& field) = 0;
    // Held until commit; reads in between see the new value.
    virtual void write(const FieldRef& field, std::string_view value) = 0;
    // Makes the writes since the last commit lasting. Returns what went wrong, empty when
    // everything was stored.
    [[nodiscard]] virtual std::string commit() = 0;
};

}  // namespace tv
