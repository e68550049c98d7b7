#pragma once
// A broken invariant ends the run as a crash: libFuzzer keeps the input, and the sanitizer's
// stack trace names the check.
#include <cstdlib>

namespace tv::fuzz {

inline void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace tv::fuzz
