/*
 * Reads and writes the declared account fields directly in the bytes of the working UserInfo
 * record, finding each field by the offset, width and kind of its table entry. read renders those
 * bytes as text according to the kind. write first compares the value with what read gives, so an
 * unchanged value leaves the bytes alone. It then either stores the value or records a refusal in
 * refused_, which commit hands over.
 */
#include "store/account_source.h"

#include "common/strings.h"
#include "platform/profile.h"
#include "store/account_fields.h"
#include "store/multi_string.h"

#include <cassert>
#include <charconv>
#include <cstring>

namespace tv {

namespace {

// Disk space is kept in bytes and shown in KB of 1000: 2,500,000 bytes reads as 2500.
constexpr std::uint32_t kBytesPerKilobyte = 1000;

// memcpy reads the four bytes in host byte order and needs no alignment of the field inside the
// record.
std::uint32_t loadNumber(const unsigned char* bytes) {
    std::uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

void storeNumber(unsigned char* bytes, std::uint32_t value) {
    std::memcpy(bytes, &value, sizeof value);
}

// Digits only, at most maxLen of them, blanks around allowed; an empty field is 0. The declared
// lengths keep every such number within 32 bits, scaled or not.
bool parseNumber(std::string_view text, std::size_t maxLen, std::uint32_t& value) {
    // After trimming, from_chars must consume every character, so a sign or a letter fails. For
    // example, " 42 " gives 42, while "4x" stops at the x and is refused.
    const std::string digits = trim(text);
    if (digits.size() > maxLen) return false;
    value = 0;
    if (digits.empty()) return true;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() && end == digits.data() + digits.size();
}

}  // namespace

std::string AccountSource::read(const FieldRef& field) {
    assert(field.source == FieldSource::Account);
    const AccountFieldDef& def = accountFieldDef(field.accountField());
    // The field's bytes start at its declared offset from the start of the record.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record_) + def.offset;
    switch (def.kind) {
        case AccountFieldKind::Text:
            // strnlen keeps the read within the field's width when the text fills it without a
            // terminator.
            return std::string(reinterpret_cast<const char*>(bytes),
                               strnlen(reinterpret_cast<const char*>(bytes), def.width));
        case AccountFieldKind::Flag:
            return bytes[0] != 0 ? "Yes" : "No";
        case AccountFieldKind::Right:
            return (loadNumber(bytes) & def.bit) != 0 ? "Yes" : "No";
        case AccountFieldKind::Number:
            return std::to_string(loadNumber(bytes));
        case AccountFieldKind::Kilobytes:
            // Integer division drops the part below a whole KB: 1,999 bytes reads as 1.
            return std::to_string(loadNumber(bytes) / kBytesPerKilobyte);
        case AccountFieldKind::MultiString:
            // The whole width is handed to the split, and the list comes back re-joined from its
            // entries. This is the same form write builds, so the two can be compared.
            return joinMultiString(splitMultiString(
                std::string_view(reinterpret_cast<const char*>(bytes), def.width)));
    }
    // Reached only for a kind outside the enum; such a field reads as empty.
    return {};
}

void AccountSource::write(const FieldRef& field, std::string_view value) {
    assert(field.source == FieldSource::Account);
    // The comparison comes before any check, so a value that already reads this way is never
    // refused, even one the checks below would reject.
    if (read(field) == value) return;
    const AccountFieldDef& def = accountFieldDef(field.accountField());
    auto* bytes = reinterpret_cast<unsigned char*>(&record_) + def.offset;
    switch (def.kind) {
        case AccountFieldKind::Text:
            // A refused value leaves the record's bytes as they were; the refusal names the field
            // and its limit.
            if (value.size() > def.maxLen) {
                refused_.tooLong(def.name, def.maxLen);
                return;
            }
            if (value.find('\0') != std::string_view::npos) {
                refused_.refuse(def.name, "cannot hold a NUL character");
                return;
            }
            // The old text's tail goes too: no remnant of a longer password stays behind.
            std::memset(bytes, 0, def.width);
            std::memcpy(bytes, value.data(), value.size());
            return;
        case AccountFieldKind::Flag:
            // The byte is written only when the state changes.
            if (isYes(value) != (bytes[0] != 0)) bytes[0] = isYes(value) ? 1 : 0;
            return;
        case AccountFieldKind::Right: {
            const std::uint32_t bits = loadNumber(bytes);
            // Only this field's bit is set or cleared; the other rights in the same word stay as
            // they were.
            storeNumber(bytes, isYes(value) ? bits | def.bit : bits & ~def.bit);
            return;
        }
        case AccountFieldKind::Number:
        case AccountFieldKind::Kilobytes: {
            std::uint32_t number = 0;
            if (!parseNumber(value, def.maxLen, number)) {
                refused_.notANumber(def.name, def.maxLen);
                return;
            }
            const bool kilobytes = def.kind == AccountFieldKind::Kilobytes;
            // The same number written back keeps what lies below a whole KB.
            if (kilobytes && loadNumber(bytes) / kBytesPerKilobyte == number) return;
            // A KB value is stored as whole bytes: 2500 becomes 2,500,000.
            storeNumber(bytes, kilobytes ? number * kBytesPerKilobyte : number);
            return;
        }
        case AccountFieldKind::MultiString: {
            // Read back as the record will hold it: entries each ended by NUL, then the end.
            const std::string list = joinMultiString(splitMultiString(value));
            // The joined form includes the NULs, so it is measured against the whole width, while
            // the message gives the maxLen of entries.
            if (list.size() > def.width) {
                refused_.refuse(
                    def.name, "takes at most " + std::to_string(def.maxLen) + " bytes of entries");
                return;
            }
            // A shorter list leaves nothing of the longer one behind its end.
            std::memset(bytes, 0, def.width);
            std::memcpy(bytes, list.data(), list.size());
            return;
        }
    }
}

// Nothing is written out here: the record already holds every accepted write.
std::string AccountSource::commit() {
    return refused_.take();
}

}  // namespace tv
