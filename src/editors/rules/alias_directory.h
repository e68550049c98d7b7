#pragma once
// What the alias rules need to know about the rest of the configuration: which addresses
// belong to accounts and mailing lists, the accounts for the address drop-down, and the LDAP
// address book that forgets a removed alias.
#include "store/account_names.h"
#include "store/tvlist_loader.h"
#include "store/tvuser_loader.h"

#include <string>
#include <string_view>
#include <vector>

namespace tv {

class AliasDirectory {
  public:
    virtual ~AliasDirectory() = default;

    virtual bool accountExists(std::string_view address) = 0;
    virtual bool listExists(std::string_view address) = 0;
    virtual void deleteFromAddressBook(std::string_view address) = 0;
    // Every account in database order.
    virtual std::vector<AccountName> accounts() = 0;
};

// Over the loaded user and list database libraries; while one is not loaded, it knows no
// address and changes nothing.
class LibraryAliasDirectory : public AliasDirectory {
  public:
    LibraryAliasDirectory(const TvUserLibrary& users, const TvListLibrary& lists)
        : users_(users), lists_(lists) {}

    bool accountExists(std::string_view address) override;
    bool listExists(std::string_view address) override;
    void deleteFromAddressBook(std::string_view address) override;
    std::vector<AccountName> accounts() override;

  private:
    const TvUserLibrary& users_;
    const TvListLibrary& lists_;
};

}  // namespace tv
