#pragma once
// Reads as a socket may deliver them: the input's first byte chooses the split of the bytes
// after it into reads of one byte up to some length, so that mutating that byte tries another
// split of the same stream.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace tv::fuzz {

struct SplitStream {
    std::string_view stream;
    std::vector<std::string_view> reads;
};

inline SplitStream splitReads(const std::uint8_t* data, std::size_t size) {
    SplitStream out;
    if (size == 0) return out;
    out.stream = std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);
    const unsigned longest = 1 + data[0] % 64u;
    std::minstd_rand rng(data[0] + 1u);
    for (std::size_t at = 0; at < out.stream.size();) {
        const std::size_t length = 1 + rng() % longest;
        out.reads.push_back(out.stream.substr(at, length));
        at += out.reads.back().size();
    }
    return out;
}

}  // namespace tv::fuzz
