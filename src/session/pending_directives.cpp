/*
 * Queues directive lines with their line breaks stripped, and drops all account directives at
 * once, recognizing deletions by a fixed twelve-character prefix.
 */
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
    // A line shorter than twelve characters gives a shorter substring here and so never matches.
    return line.substr(0, 12) == "+DELETE USER";
}

void PendingDirectives::dropAccountDirectives() {
    std::erase_if(lines_, [](const std::string& line) {
        return line.starts_with("+ADD USER ") || line.starts_with("+CHANGE USER ") ||
               isDeletionDirective(line);
    });
}

}  // namespace tv
