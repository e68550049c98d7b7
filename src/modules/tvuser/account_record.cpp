/*
 * Packs a UserInfo into one byte vector, field by field in kRecordFields order, and unpacks it
 * back. Each field is stored as a one- or two-byte length followed by its bytes, with trailing
 * zeros dropped. There is no index, so field, setField and forEachField reach field i by reading
 * every length before it. setField rebuilds the whole vector around the new field.
 */
#include "modules/tvuser/account_record.h"

#include <algorithm>
#include <cstring>

namespace tv::tvuser {
namespace {

// Without its trailing zeros. Records are mostly zeros: look at eight bytes at a time.
std::string_view trimZeros(std::string_view bytes) {
    // Example: a 20-byte field holding "ab" drops two zero words (end goes 20, 12, 4); then the
    // byte loop takes end from 4 to 2.
    std::size_t end = bytes.size();
    while (end >= 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + end - 8, 8);
        if (word != 0) break;
        end -= 8;
    }
    while (end > 0 && bytes[end - 1] == '\0') --end;
    return bytes.substr(0, end);
}

}  // namespace

void PackedRecord::Builder::append(std::string_view bytes) {
    appendKept(trimZeros(bytes));
}

// One zero length byte per field makes every field empty, so unpacking gives the all-zero record.
PackedRecord::PackedRecord() : bytes_(kRecordFields.size(), '\0') {}

PackedRecord::PackedRecord(const UserInfo& record) {
    Builder packed;
    const auto* raw = reinterpret_cast<const char*>(&record);
    for (const FieldRef& f : kRecordFields) packed.append({raw + f.offset, f.width});
    *this = packed.finish();
}

void PackedRecord::setField(std::size_t i, std::string_view bytes) {
    bytes = trimZeros(bytes);
    std::size_t begin = 0;
    for (std::size_t k = 0; k < i; ++k) {
        const std::size_t skipped = readLength(begin);
        begin += skipped;
    }
    // The range from begin to end covers both the field's old length bytes and its data, so both
    // are replaced. The new length may take a different number of bytes than the old one.
    std::size_t end = begin;
    const std::size_t length = readLength(end);
    end += length;
    char lengthBytes[2];
    std::vector<char> out;
    out.reserve(bytes_.size() - (end - begin) + bytes.size() + 2);
    out.insert(out.end(), bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(begin));
    out.insert(out.end(), lengthBytes, putLength(lengthBytes, bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
    out.insert(out.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(end), bytes_.end());
    bytes_.swap(out);
}

void PackedRecord::unpack(UserInfo& record) const {
    // Zeroing first puts back the trailing zeros that packing dropped; min keeps each copy inside
    // its field's width.
    std::memset(&record, 0, sizeof record);
    auto* raw = reinterpret_cast<char*>(&record);
    const FieldRef* f = kRecordFields.data();
    forEachField([&](std::string_view bytes) {
        std::memcpy(raw + f->offset, bytes.data(), std::min<std::size_t>(bytes.size(), f->width));
        ++f;
    });
}

std::string_view PackedRecord::field(std::size_t i) const {
    std::size_t pos = 0;
    for (std::size_t k = 0; k < i; ++k) {
        const std::size_t skipped = readLength(pos);
        pos += skipped;
    }
    const std::size_t length = readLength(pos);
    return {bytes_.data() + pos, length};
}

std::string_view PackedRecord::text(std::size_t i) const {
    const std::string_view bytes = field(i);
    return bytes.substr(0, bytes.find('\0'));
}

}  // namespace tv::tvuser
