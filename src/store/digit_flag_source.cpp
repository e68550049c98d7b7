/*
 * Rewrites a write to a named digit flag as "1" or "0" before passing it on. Writes to any other
 * field, and every read and commit, go to the keeper unchanged.
 */
#include "store/digit_flag_source.h"

#include "platform/profile.h"

#include <algorithm>

namespace tv {

void DigitFlagSource::write(const FieldRef& field, std::string_view value) {
    if (std::find(flags_.begin(), flags_.end(), field.name) == flags_.end()) {
        keeper_.write(field, value);
        return;
    }
    keeper_.write(field, isYes(value) ? "1" : "0");
}

}  // namespace tv
