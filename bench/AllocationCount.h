#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made through operator new in this process so far (the bench replaces the
// global operator new to count them).
std::uint64_t AllocationCount();

}  // namespace bench
