#pragma once
// A hash index from one text field of the accounts (compared ignoring case) to their slots;
// several accounts may share a key. Open addressing keeps an entry to eight bytes and needs no
// allocation per account: a database of 100,000 accounts is indexed four ways in a few MB.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "common/strings.h"
#include "modules/tvuser/account.h"

namespace tv::tvuser {

using AccountSlots = std::vector<std::optional<Account>>;

class AccountIndex {
  public:
    // Keys are the text of key field `field` of the accounts in `slots`.
    AccountIndex(const AccountSlots& slots, std::size_t field) : slots_(slots), field_(field) {}

    void clear();
    // Room for count accounts, noted or indexed, without growing.
    void reserve(std::size_t count);
    // The account must hold its key: call before its content changes.
    void insert(std::uint32_t slot);
    // Indexing a database as it is read: note() each account while its line is still in the
    // cache, then insertNoted() indexes them all in slot order, fetching the table's entries
    // ahead of use (the table is larger than the caches). Accounts dropped since they were
    // noted are passed over. With `unique`, an account whose key an account before it already
    // holds is left out; the slots left out are returned.
    void note(std::uint32_t slot);
    std::vector<std::uint32_t> insertNoted(bool unique);
    void erase(std::uint32_t slot);

    // The first account in slot order under the key that `accept` takes.
    template <class Accept>
    std::optional<std::uint32_t> first(std::string_view key, Accept accept) const {
        std::optional<std::uint32_t> best;
        if (table_.empty() || key.empty()) return best;
        const std::uint32_t hash = hashOf(key);
        for (std::size_t i = hash & mask(); table_[i].slot != kEmpty; i = (i + 1) & mask()) {
            const Entry& e = table_[i];
            if (e.slot == kErased || e.hash != hash || (best && *best < e.slot)) continue;
            if (equalsNoCase(keyOf(e.slot), key) && accept(e.slot)) best = e.slot;
        }
        return best;
    }

  private:
    struct Entry {
        std::uint32_t hash;
        std::uint32_t slot;
    };
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    static constexpr std::uint32_t kErased = UINT32_MAX - 1;

    static std::uint32_t hashOf(std::string_view key);
    std::string_view keyOf(std::uint32_t slot) const { return slots_[slot]->key(field_); }
    std::size_t mask() const { return table_.size() - 1; }
    void reserveTable(std::size_t count);
    void rebuild(std::size_t capacity);
    void place(std::uint32_t hash, std::uint32_t slot);
    // Places the entry at the first free place from i on, which must leave it where probing
    // from its hash would; returns the place. The table must have room.
    std::size_t placeFrom(std::size_t i, std::uint32_t hash, std::uint32_t slot);
    bool holds(std::uint32_t hash, std::string_view key) const;

    const AccountSlots& slots_;
    std::size_t field_;
    std::vector<Entry> table_;  // a power of two in size, at most half in use
    std::size_t live_ = 0;
    std::size_t erased_ = 0;
    std::vector<Entry> noted_;  // the accounts noted, with the hashes of their keys
};

}  // namespace tv::tvuser
