#include "modules/tvuser/c_boundary.h"

#include <algorithm>
#include <climits>

namespace tv::tvuser {

int copyOut(std::string_view text, char* buffer, int size) noexcept {
    if (buffer && size > 0) {
        const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size) - 1);
        // Not memcpy: an empty text may have no storage at all.
        text.copy(buffer, n);
        buffer[n] = '\0';
    }
    return static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
}

}  // namespace tv::tvuser
