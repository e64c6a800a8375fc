#pragma once

#include <cstdint>

namespace testing_support {

// Heap allocations made through operator new on this thread so far. A program that links
// AllocationCount.cpp (the benches, the frame allocation test) has its global operator new
// replaced to count them.
std::uint64_t AllocationCount();

}  // namespace testing_support
