#include "session/pending_directives.h"

namespace tv {

void PendingDirectives::append(std::string_view line) {
    std::string clean;
    clean.reserve(line.size());
    for (char c : line)
        if (c != '\r' && c != '\n') clean += c;
    lines_.push_back(std::move(clean));
}

bool isDeletionDirective(std::string_view line) {
    return line.substr(0, 12) == "+DELETE USER";
}

}  // namespace tv
