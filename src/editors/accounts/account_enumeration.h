#pragma once
// The account manager's walk through the user database: one library enumeration that stays open
// between batches, so that each batch goes on where the last one stopped.
#include "editors/accounts/account_filter.h"
#include "store/tvuser_loader.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace tv {

class AccountEnumeration {
  public:
    explicit AccountEnumeration(const TvUserApi& api) : api_(api) {}
    ~AccountEnumeration() { close(); }
    AccountEnumeration(const AccountEnumeration&) = delete;
    AccountEnumeration& operator=(const AccountEnumeration&) = delete;

    // Closes the enumeration in progress and starts again from the first account.
    void restart();
    void close();
    bool ended() const { return search_ == 0; }

    // Appends the next accounts the filter shows until `size` were added or the enumeration
    // ends; `looked` runs after each account looked at, with the number looked at so far.
    // Returns how many rows were added.
    std::size_t nextBatch(const AccountFilter& filter, std::size_t size,
                          std::vector<AccountRow>& rows,
                          const std::function<void(std::size_t)>& looked = {});

  private:
    const TvUserApi& api_;
    int search_ = 0;  // 0: no enumeration open
    int account_ = -1;
};

// The row of an account as the library holds it now.
AccountRow readAccountRow(const TvUserApi& api, int account);

}  // namespace tv
