#pragma once
// What crossing the C interface needs: no exception leaves an entry point, and results reach
// the caller's buffers with the conventions stated in tvuser_api.h.
#include <string_view>
#include <utility>

namespace tv::tvuser {

// Runs body and returns its result; any exception yields `failure` instead.
template <class R, class Body>
R guarded(R failure, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return failure;
    }
}

template <class Body>
void guarded(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
    } catch (...) {
    }
}

// Copies as much of text as fits into buffer (size bytes, terminator included) and returns the
// whole text's length. Nothing is written when buffer is null or size is below 1.
int copyOut(std::string_view text, char* buffer, int size) noexcept;

// A caller's optional text argument: null reads as empty.
inline std::string_view optionalText(const char* text) {
    return text ? text : "";
}

}  // namespace tv::tvuser
