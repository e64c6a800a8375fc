#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made through operator new on this thread so far (the bench program
// replaces the global operator new to count them).
std::uint64_t AllocationCount();

}  // namespace bench
