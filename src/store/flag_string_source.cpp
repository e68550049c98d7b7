/*
 * Caches the flag string read from the keeper on first use, then reads and changes single letters
 * of it. The string goes back to the keeper only at commit, and only when a letter changed. Each
 * commit drops the cache, so the next access reads the string afresh.
 */
#include "store/flag_string_source.h"

#include "platform/profile.h"

namespace tv {

bool holdsYes(std::string_view text, std::size_t position) {
    return position < text.size() && (text[position] == 'Y' || text[position] == 'y');
}

std::string& FlagStringSource::text() {
    if (!text_) {
        text_ = keeper_.read(string_);
        // An empty stored string falls back to the field's default before any letter is read.
        if (text_->empty()) text_ = std::string(string_.def);
    }
    return *text_;
}

std::string FlagStringSource::read(const FieldRef& flag) {
    return holdsYes(text(), positionOf_(flag)) ? "Yes" : "No";
}

void FlagStringSource::write(const FieldRef& flag, std::string_view value) {
    const std::size_t position = positionOf_(flag);
    const bool on = isYes(value);
    std::string& letters = text();
    if (holdsYes(letters, position) == on) return;
    // For example, writing Yes at position 5 of "YN" pads the string to "YNNNNN" and then gives
    // "YNNNNY".
    if (position >= letters.size()) letters.resize(position + 1, 'N');
    letters[position] = on ? 'Y' : 'N';
    changed_ = true;
}

std::string FlagStringSource::commit() {
    if (changed_) {
        keeper_.write(string_, *text_);
        changed_ = false;
    }
    text_.reset();
    return keeper_.commit();
}

}  // namespace tv
