/*
 * Keeps the indexes of matching lines in ascending order so position() can binary-search them.
 * setText filters the current matches when the new text contains the old one; otherwise it rescans
 * every line.
 */
#include "shell/line_filter.h"

#include "common/strings.h"

#include <algorithm>

namespace tv {

void LineFilter::setText(std::string text) {
    // Every line holding the new text also holds the old one it contains.
    const bool narrows = active() && searchNoCase(text, text_) != std::string::npos;
    text_ = std::move(text);
    if (!active()) {
        shown_ = {};
        return;
    }
    // For example, "ab" then "abc" filters only the rows already shown, while going from "abc"
    // back to "ab" needs a full rescan.
    if (!narrows) {
        rescan();
        return;
    }
    std::erase_if(shown_, [&](std::size_t line) {
        return searchNoCase(lines_[line], text_) == std::string::npos;
    });
}

void LineFilter::rescan() {
    shown_.clear();
    if (!active()) return;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (searchNoCase(lines_[i], text_) != std::string::npos) shown_.push_back(i);
}

std::optional<std::size_t> LineFilter::position(std::size_t line) const {
    if (!active()) return line < lines_.size() ? std::optional(line) : std::nullopt;
    const auto it = std::lower_bound(shown_.begin(), shown_.end(), line);
    if (it == shown_.end() || *it != line) return std::nullopt;
    return static_cast<std::size_t>(it - shown_.begin());
}

}  // namespace tv
