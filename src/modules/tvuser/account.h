#pragma once
// One account of the database: its record and what the library keeps beside it.
//
// A record read from the database file and unchanged since may be held as the text of its
// line's record fields, inside the database's copy of the file (which must outlive it): reading
// the file then only checks each line and notes where its key fields end, and the rest of the
// record is decoded when asked for. The line reader decides which records are held so (see
// account_line.h); every other record is held packed.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "modules/tvuser/account_record.h"

namespace tv::tvuser {

inline constexpr std::string_view kDefaultRestrictionAction = "Refused";
inline constexpr std::size_t kMaxRestrictionActionChars = 256;

// Mail to (inbound) or from (outbound) the outside world.
enum Direction : std::size_t { kInbound = 0, kOutbound = 1 };

struct MailRestriction {
    bool on = false;
    std::string action;      // empty: kDefaultRestrictionAction
    std::string exceptions;  // entries, each ended by NUL (the closing empty entry is not kept)

    bool isDefault() const { return !on && action.empty() && exceptions.empty(); }
};
using MailRestrictions = std::array<MailRestriction, 2>;  // by Direction

// A record held as the text it was read from (kept small: a database holds many accounts).
struct RecordText {
    const char* fields;  // the record's fields as its line holds them
    std::uint32_t size;
    std::array<std::uint16_t, kKeyFields> keyEnds;  // where each key field ends in fields
    bool hiddenFromEveryone;  // the one other field that listing every account asks for
};

class Account {
  public:
    std::unique_ptr<MailRestrictions> restrictions;  // null while both are the default
    bool useDefaultPruning = true;

    explicit Account(PackedRecord r) : record_(std::move(r)) {}
    explicit Account(const RecordText& text) : record_(text) {}
    Account(const Account& other);
    Account& operator=(const Account& other);
    Account(Account&&) noexcept = default;
    Account& operator=(Account&&) noexcept = default;

    // The text of key field i (kEmailField to kMailDirField), up to its NUL.
    std::string_view key(std::size_t i) const;
    std::string_view email() const { return key(kEmailField); }
    bool hiddenFromEveryone() const;
    // The kept bytes of field i, a text or reserved field, without decoding the whole record.
    std::string_view field(std::size_t i) const;
    // The whole record, decoded when it is held as text.
    PackedRecord record() const;
    void setRecord(PackedRecord r) { record_ = std::move(r); }
    // The record when it is held packed; nullptr when it is held as the text it was read from,
    // which is then fieldsText().
    const PackedRecord* packed() const { return std::get_if<PackedRecord>(&record_); }
    std::string_view fieldsText() const;

    const MailRestriction& restriction(Direction d) const;
    // Drops the restrictions' storage when both are back to the default.
    void setRestriction(Direction d, MailRestriction r);

  private:
    std::variant<PackedRecord, RecordText> record_;
};

}  // namespace tv::tvuser
