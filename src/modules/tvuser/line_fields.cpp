/*
 * Cuts a line at each '|'. It scans whole 64-bit words first and then the remaining tail byte by
 * byte, recording where each field ends in ends_. Along the way it notes whether any byte that
 * needs escaping appeared.
 */
#include "modules/tvuser/line_fields.h"

#include <bit>
#include <cstdint>

#include "modules/tvuser/byte_words.h"

namespace tv::tvuser {
namespace {

// Not zero when word holds a byte that is not plain: '%', '#' or a control byte.
std::uint64_t anySpecial(std::uint64_t word) {
    // anyBelow may also mark bytes after the first low one, but only whether the result is zero
    // matters here.
    return words::anyBelow(word, 0x20) | words::anyEqual(word, 0x7F) | words::anyEqual(word, '%') |
           words::anyEqual(word, '#');
}

bool isSpecial(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '%' || c == '#';
}

}  // namespace

bool LineFields::split(std::string_view text, std::size_t count) {
    if (count == 0 || count > kMaxFields) return false;
    text_ = text;
    std::size_t found = 0;
    std::uint64_t special = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        const std::uint64_t word = words::load(text.data() + i);
        special |= anySpecial(word);
        // at holds one high bit per separator, and at &= at - 1 drops the lowest each round.
        // Separators are thus recorded in text order, and the bit index divided by 8 gives the
        // byte's offset within the word.
        for (std::uint64_t at = words::bytesEqual(word, kSeparator); at != 0; at &= at - 1) {
            // One separator too many rejects the line before ends_ could run past kMaxFields.
            if (found == count - 1) return false;
            ends_[found++] = i + static_cast<std::size_t>(std::countr_zero(at)) / 8;
        }
    }
    for (; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == kSeparator) {
            if (found == count - 1) return false;
            ends_[found++] = i;
        }
        if (isSpecial(c)) special = 1;
    }
    if (found != count - 1) return false;
    ends_[found] = text.size();
    plain_ = special == 0;
    return true;
}

}  // namespace tv::tvuser
