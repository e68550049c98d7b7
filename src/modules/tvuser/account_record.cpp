#include "modules/tvuser/account_record.h"

#include <algorithm>
#include <cstring>

namespace tv::tvuser {
namespace {

std::string_view trimZeros(std::string_view bytes) {
    const std::size_t last = bytes.find_last_not_of('\0');
    return last == std::string_view::npos ? std::string_view() : bytes.substr(0, last + 1);
}

}  // namespace

PackedRecord::PackedRecord() : bytes_(kRecordFields.size(), '\0') {}

PackedRecord::PackedRecord(const UserInfo& record) {
    const auto* raw = reinterpret_cast<const char*>(&record);
    for (const FieldSpec& f : kRecordFields) appendField({raw + f.offset, f.width});
}

void PackedRecord::appendField(std::string_view bytes) {
    bytes = trimZeros(bytes);
    if (bytes.size() < 0x80) {
        bytes_.push_back(static_cast<char>(bytes.size()));
    } else {
        bytes_.push_back(static_cast<char>(0x80u | (bytes.size() & 0x7Fu)));
        bytes_.push_back(static_cast<char>(bytes.size() >> 7));
    }
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void PackedRecord::unpack(UserInfo& record) const {
    std::memset(&record, 0, sizeof record);
    auto* raw = reinterpret_cast<char*>(&record);
    const FieldSpec* f = kRecordFields.data();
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
