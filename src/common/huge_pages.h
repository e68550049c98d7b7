#pragma once
// Large buffers backed by huge pages where the system allows it. Touching fresh memory costs a
// page fault per 4 KB page, which on some virtual machines makes up most of the time taken to
// read a large file into memory or to build a large table.
#include <cstddef>
#include <vector>

namespace tv {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Asks for huge pages for the whole 2 MB blocks of [data, data + size). Call on memory not yet
// touched (a reserved vector or string); a no-op for small sizes or where refused.
void preferHugePages(void* data, std::size_t size);

// Reserves room for count elements, in huge pages when that is at least one: the vector gets
// an extra huge page of address space, left untouched, so that an aligned block fits inside.
template <class T>
void reserveInHugePages(std::vector<T>& v, std::size_t count) {
    const std::size_t extra = count * sizeof(T) >= kHugePageBytes ? kHugePageBytes / sizeof(T) : 0;
    v.reserve(count + extra);
    preferHugePages(v.data(), v.capacity() * sizeof(T));
}

}  // namespace tv
