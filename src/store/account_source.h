#pragma once
// The value source of the account editor's pages: the declared fields of the working account
// record, which the caller holds for the whole edit and stores through the user database library
// itself when the sheet closes with OK. Writes change the record at once; a value the field
// cannot hold leaves it as it was and is reported by the next commit. Bytes of the record that
// no declared field covers (the reserved bytes, the right no page offers) are never touched.
#include "store/refusals.h"
#include "store/user_info.h"
#include "store/value_source.h"

#include <string>

namespace tv {

class AccountSource : public ValueSource {
  public:
    explicit AccountSource(UserInfo& record) : record_(record) {}

    // Text up to its terminator; flags "Yes" or "No"; numbers in decimal, the disk space in KB
    // of 1000 bytes; a list as its entries, each ended by NUL, and the closing NUL.
    std::string read(const FieldRef& field) override;
    // A value that reads as the field already does changes nothing, so that a flag stored as
    // another nonzero byte and bytes below 1000 of the disk space stay as they are.
    void write(const FieldRef& field, std::string_view value) override;
    // The refusals since the last commit, one line each; empty when every write was taken.
    std::string commit() override;

  private:
    UserInfo& record_;
    Refusals refused_;
};

}  // namespace tv
