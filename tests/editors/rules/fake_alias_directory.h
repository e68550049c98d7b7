#pragma once
// An AliasDirectory for tests: the accounts and lists it is given, and a record of the
// addresses the LDAP address book was told to forget.
#include "common/strings.h"
#include "editors/rules/alias_directory.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tv::test {

class FakeAliasDirectory : public AliasDirectory {
  public:
    bool accountExists(std::string_view address) override {
        return std::any_of(accountList.begin(), accountList.end(),
                           [&](const AccountName& a) { return equalsNoCase(a.address, address); });
    }
    bool listExists(std::string_view address) override {
        return std::any_of(lists.begin(), lists.end(),
                           [&](const std::string& l) { return equalsNoCase(l, address); });
    }
    void deleteFromAddressBook(std::string_view address) override {
        forgotten.emplace_back(address);
    }
    std::vector<AccountName> accounts() override { return accountList; }

    std::vector<AccountName> accountList;
    std::vector<std::string> lists;
    std::vector<std::string> forgotten;
};

}  // namespace tv::test
