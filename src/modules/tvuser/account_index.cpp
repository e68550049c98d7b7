#include "modules/tvuser/account_index.h"

#include <cstring>

#include "common/huge_pages.h"
#include "modules/tvuser/byte_words.h"

namespace tv::tvuser {
namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * 0x9E3779B97F4A7C15u;
    return h ^ (h >> 29);
}

}  // namespace

// Eight bytes at a time, letters folded, so that keys equal ignoring case hash alike.
std::uint32_t AccountIndex::hashOf(std::string_view key) {
    std::uint64_t h = key.size();
    std::size_t i = 0;
    for (; i + 8 <= key.size(); i += 8) {
        h = mix(h, words::foldCase(words::load(key.data() + i)));
    }
    if (const std::size_t rest = key.size() - i; rest >= 4) {
        // Two loads that may overlap, each folded before they are combined.
        std::uint32_t low;
        std::uint32_t high;
        std::memcpy(&low, key.data() + i, 4);
        std::memcpy(&high, key.data() + key.size() - 4, 4);
        h = mix(h, words::foldCase(low) | words::foldCase(high) << (8 * (rest - 4)));
    } else if (rest > 0) {
        std::uint64_t tail = 0;
        for (std::size_t k = 0; k < rest; ++k)
            tail |= std::uint64_t{static_cast<unsigned char>(key[i + k])} << (8 * k);
        h = mix(h, words::foldCase(tail));
    }
    h = mix(h, h >> 32);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

void AccountIndex::clear() {
    table_.clear();
    live_ = 0;
    erased_ = 0;
    noted_.clear();
}

void AccountIndex::reserve(std::size_t count) {
    reserveTable(count);
    reserveInHugePages(noted_, count);
}

void AccountIndex::reserveTable(std::size_t count) {
    if (count * 2 > table_.size()) rebuild(count * 2);
}

void AccountIndex::rebuild(std::size_t capacity) {
    std::size_t size = 16;
    while (size < capacity) size *= 2;
    std::vector<Entry> old;
    reserveInHugePages(old, size);
    old.assign(size, Entry{0, kEmpty});
    old.swap(table_);
    erased_ = 0;
    for (const Entry& e : old) {
        if (e.slot == kEmpty || e.slot == kErased) continue;
        std::size_t i = e.hash & mask();
        while (table_[i].slot != kEmpty) i = (i + 1) & mask();
        table_[i] = e;
    }
}

void AccountIndex::insert(std::uint32_t slot) {
    const std::string_view key = keyOf(slot);
    if (!key.empty()) place(hashOf(key), slot);
}

void AccountIndex::note(std::uint32_t slot) {
    const std::string_view key = keyOf(slot);
    if (!key.empty()) noted_.push_back(Entry{hashOf(key), slot});
}

std::vector<std::uint32_t> AccountIndex::insertNoted(bool unique) {
    std::vector<Entry> noted;
    noted.swap(noted_);
    std::erase_if(noted, [&](const Entry& n) { return !slots_[n.slot]; });
    reserveTable(live_ + erased_ + noted.size());
    constexpr std::size_t kAhead = 16;  // entries being fetched while one is placed
    // A key many accounts share (a common full name) makes one long run of entries, which
    // linear probing would walk from its start for each of them. Where the last entry of the
    // same hash went is remembered instead: every place up to it is taken, and stays taken, as
    // nothing is erased and the table does not grow meanwhile. The entries land where probing
    // from the start would put them.
    constexpr std::size_t kRecent = 4096;
    std::vector<Entry> recent(kRecent, Entry{0, kEmpty});  // hash, and where it was placed
    std::vector<std::uint32_t> leftOut;
    for (std::size_t i = 0; i < noted.size(); ++i) {
        if (i + kAhead < noted.size()) __builtin_prefetch(&table_[noted[i + kAhead].hash & mask()]);
        const Entry& n = noted[i];
        if (unique && holds(n.hash, keyOf(n.slot))) {
            leftOut.push_back(n.slot);
            continue;
        }
        Entry& last = recent[n.hash % kRecent];
        const std::size_t from =
            last.slot != kEmpty && last.hash == n.hash ? (last.slot + 1) & mask() : n.hash & mask();
        last = Entry{n.hash, static_cast<std::uint32_t>(placeFrom(from, n.hash, n.slot))};
    }
    return leftOut;
}

bool AccountIndex::holds(std::uint32_t hash, std::string_view key) const {
    if (table_.empty()) return false;
    for (std::size_t i = hash & mask(); table_[i].slot != kEmpty; i = (i + 1) & mask()) {
        const Entry& e = table_[i];
        if (e.slot != kErased && e.hash == hash && equalsNoCase(keyOf(e.slot), key)) return true;
    }
    return false;
}

void AccountIndex::place(std::uint32_t hash, std::uint32_t slot) {
    if ((live_ + erased_ + 1) * 2 > table_.size()) rebuild((live_ + 1) * 4);
    placeFrom(hash & mask(), hash, slot);
}

std::size_t AccountIndex::placeFrom(std::size_t i, std::uint32_t hash, std::uint32_t slot) {
    while (table_[i].slot != kEmpty && table_[i].slot != kErased) i = (i + 1) & mask();
    if (table_[i].slot == kErased) --erased_;
    table_[i] = Entry{hash, slot};
    ++live_;
    return i;
}

void AccountIndex::erase(std::uint32_t slot) {
    const std::string_view key = keyOf(slot);
    if (key.empty() || table_.empty()) return;
    const std::uint32_t hash = hashOf(key);
    for (std::size_t i = hash & mask(); table_[i].slot != kEmpty; i = (i + 1) & mask()) {
        if (table_[i].slot == slot && table_[i].hash == hash) {
            table_[i].slot = kErased;
            --live_;
            ++erased_;
            return;
        }
    }
}

}  // namespace tv::tvuser
