#pragma once
// Large buffers backed by huge pages where the system allows it. Touching fresh memory costs a
// page fault per 4 KB page, which on some virtual machines makes up most of the time taken to
// read a large file into memory or to build a large table.
#include <cstddef>

namespace tv {

// Asks for huge pages for the whole 2 MB blocks of [data, data + size). Call on memory not yet
// touched (a reserved vector or string); a no-op for small sizes or where refused.
void preferHugePages(void* data, std::size_t size);

}  // namespace tv
