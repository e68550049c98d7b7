#pragma once
// The account record as the library keeps it in memory. Most of a record's 7320 bytes are zero,
// so each field keeps only its bytes up to the last non-zero one, behind its length; unpacking
// restores the record byte for byte, reserved bytes and bytes after a text's NUL included.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "store/user_info.h"

namespace tv::tvuser {

enum class FieldKind : std::uint8_t {
    Text,    // characters up to a NUL
    Secret,  // text that the database file keeps scrambled
    Flag,    // one byte
    Number,  // 32-bit little-endian
    Bytes,   // reserved: carried through
};

struct FieldRef {
    std::uint16_t offset;
    std::uint16_t width;
    FieldKind kind;
};

#define TV_RECORD_FIELD(name, kind)                                       \
    FieldRef {                                                            \
        offsetof(UserInfo, name), sizeof(UserInfo::name), FieldKind::kind \
    }

// Every byte of the record, field by field in record order.
inline constexpr std::array kRecordFields = {
    TV_RECORD_FIELD(Email, Text),
    TV_RECORD_FIELD(Mailbox, Text),
    TV_RECORD_FIELD(Domain, Text),
    TV_RECORD_FIELD(FullName, Text),
    TV_RECORD_FIELD(MailDir, Text),
    TV_RECORD_FIELD(Password, Secret),
    TV_RECORD_FIELD(AutoDecode, Flag),
    TV_RECORD_FIELD(IsForwarding, Flag),
    TV_RECORD_FIELD(AllowAccess, Flag),
    TV_RECORD_FIELD(AllowChangeViaEmail, Flag),
    TV_RECORD_FIELD(KeepForwardedMail, Flag),
    TV_RECORD_FIELD(HideFromEveryone, Flag),
    TV_RECORD_FIELD(EncryptMail, Flag),
    TV_RECORD_FIELD(ApplyQuotas, Flag),
    TV_RECORD_FIELD(EnableMultiFetch, Flag),
    TV_RECORD_FIELD(CanModifyGAB, Flag),
    TV_RECORD_FIELD(Reserved307, Bytes),
    TV_RECORD_FIELD(MaxMessageCount, Number),
    TV_RECORD_FIELD(MaxDiskSpace, Number),
    TV_RECORD_FIELD(WebConfigBits, Number),
    TV_RECORD_FIELD(ForwardingAddress, Text),
    TV_RECORD_FIELD(ForwardHost, Text),
    TV_RECORD_FIELD(ForwardEnvelope, Text),
    TV_RECORD_FIELD(ForwardPort, Text),
    TV_RECORD_FIELD(MailFormat, Text),
    TV_RECORD_FIELD(AutoRespScript, Text),
    TV_RECORD_FIELD(AutoRespProgram, Text),
    TV_RECORD_FIELD(AutoRespExclusions, Bytes),
    TV_RECORD_FIELD(Reserved6367, Bytes),
    TV_RECORD_FIELD(AutoRespAddToList, Text),
    TV_RECORD_FIELD(AutoRespRemoveFromList, Text),
    TV_RECORD_FIELD(AutoRespPassMessage, Flag),
    TV_RECORD_FIELD(Reserved6523, Bytes),
    TV_RECORD_FIELD(MaxUIDLCount, Number),
    TV_RECORD_FIELD(MaxMessageSize, Number),
    TV_RECORD_FIELD(RecurseIMAP, Flag),
    TV_RECORD_FIELD(IsCalendarOnly, Flag),
    TV_RECORD_FIELD(Reserved6534, Bytes),
    TV_RECORD_FIELD(MaxInactive, Number),
    TV_RECORD_FIELD(MaxMessageAge, Number),
    TV_RECORD_FIELD(MaxDeletedIMAPMessageAge, Number),
    TV_RECORD_FIELD(Comments, Text),
    TV_RECORD_FIELD(Reserved7061, Bytes),
};
#undef TV_RECORD_FIELD

// Positions in kRecordFields of the fields read without unpacking.
enum RecordField : std::size_t {
    kEmailField = 0,
    kMailboxField = 1,
    kDomainField = 2,
    kFullNameField = 3,
    kMailDirField = 4,
    kPasswordField = 5,
    kHideFromEveryoneField = 11,
    kWebConfigBitsField = 19,
    kAutoRespExclusionsField = 27,
    kAutoRespAddToListField = 29,
    kAutoRespRemoveFromListField = 30,
};
// The keys, the fields that accounts are looked up and listed by, come first.
inline constexpr std::size_t kKeyFields = kMailDirField + 1;
static_assert(kRecordFields[kPasswordField].offset == offsetof(UserInfo, Password));
static_assert(kRecordFields[kHideFromEveryoneField].offset == offsetof(UserInfo, HideFromEveryone));
static_assert(kRecordFields[kWebConfigBitsField].offset == offsetof(UserInfo, WebConfigBits));
static_assert(kRecordFields[kAutoRespExclusionsField].offset ==
              offsetof(UserInfo, AutoRespExclusions));
static_assert(kRecordFields[kAutoRespRemoveFromListField].offset ==
              offsetof(UserInfo, AutoRespRemoveFromList));

// The value of a number or flag field from its kept bytes (little-endian, zeros dropped).
inline std::uint32_t keptNumber(std::string_view bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes.size() && i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return value;
}

// A text field of a record up to its NUL (the whole width when it has none).
template <std::size_t N>
std::string_view fieldText(const char (&field)[N]) {
    return {field, strnlen(field, N)};
}

// Sets a text field, zeroing the rest of it; false, leaving it alone, when text does not fit.
template <std::size_t N>
bool setFieldText(char (&field)[N], std::string_view text) {
    if (text.size() >= N) return false;
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size());
    return true;
}

class PackedRecord {
  public:
    PackedRecord();  // the all-zero record
    explicit PackedRecord(const UserInfo& record);

    void unpack(UserInfo& record) const;

    // The kept bytes of field i (trailing zeros dropped).
    std::string_view field(std::size_t i) const;
    // Calls visit(bytes) with the kept bytes of every field, in record order.
    template <class Visit>
    void forEachField(Visit&& visit) const {
        std::size_t pos = 0;
        for (std::size_t i = 0; i < kRecordFields.size(); ++i) {
            const std::size_t length = readLength(pos);
            visit(std::string_view(bytes_.data() + pos, length));
            pos += length;
        }
    }
    // The text of field i, up to its NUL.
    std::string_view text(std::size_t i) const;

    // Replaces field i by bytes (which must fit its width).
    void setField(std::size_t i, std::string_view bytes);

    class Builder;

  private:
    explicit PackedRecord(std::string_view packed) : bytes_(packed.begin(), packed.end()) {}

    // Writes a length at out; returns where its bytes go.
    static char* putLength(char* out, std::size_t length) {
        if (length < 0x80) {
            *out++ = static_cast<char>(length);
        } else {
            *out++ = static_cast<char>(0x80u | (length & 0x7Fu));
            *out++ = static_cast<char>(length >> 7);
        }
        return out;
    }
    // Reads the length at pos and moves pos past it.
    std::size_t readLength(std::size_t& pos) const {
        const auto first = static_cast<unsigned char>(bytes_[pos++]);
        if (first < 0x80) return first;
        return (first & 0x7Fu) | static_cast<std::size_t>(static_cast<unsigned char>(bytes_[pos++]))
                                     << 7;
    }

    // Lengths take one byte below 128, else two (no field is wider than 16383 bytes).
    std::vector<char> bytes_;
};

// Builds a record field by field, in record order, in a buffer of its own: the record is then
// allocated once, at its final size.
class PackedRecord::Builder {
  public:
    // Bytes must fit the field's width; trailing zeros are dropped here.
    void append(std::string_view bytes);
    // Same, for bytes that do not end in a zero.
    void appendKept(std::string_view bytes) {
        used_ = static_cast<std::size_t>(putLength(bytes_ + used_, bytes.size()) - bytes_);
        std::memcpy(bytes_ + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    PackedRecord finish() const { return PackedRecord(std::string_view(bytes_, used_)); }

  private:
    static constexpr std::size_t kCapacity = sizeof(UserInfo) + 2 * kRecordFields.size();
    char bytes_[kCapacity];  // only the first used_ are written
    std::size_t used_ = 0;
};

}  // namespace tv::tvuser
