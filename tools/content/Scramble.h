#pragma once

#include <cstdint>
#include <vector>

namespace content {

struct Slot {
    int column = 0;
    int row = 0;
    friend bool operator==(const Slot&, const Slot&) = default;
};

// A board arrangement: arrangement[c][r] is the home slot of the part that stands in slot
// (c, r). Row 0 is the bottom row. The solved arrangement maps every slot to itself.
using Arrangement = std::vector<std::vector<Slot>>;

Arrangement SolvedArrangement(int columns, int rows);
bool IsSolved(const Arrangement& arrangement);
int CountOffHome(const Arrangement& arrangement);
// True when every home slot occurs exactly once and the shape is a rectangle.
bool IsPermutation(const Arrangement& arrangement);

// A starting arrangement drawn from `seed`: a permutation of the parts that is never the
// solved one and leaves at least half the parts off their home slot. The same seed gives
// the same arrangement on every machine. Needs at least two slots (std::invalid_argument).
Arrangement ScrambleBoard(int columns, int rows, std::uint64_t seed);

// Small portable generator (SplitMix64): the standard distributions differ between
// library implementations, so draws here are done by hand.
class SplitMix64 {
  public:
    explicit SplitMix64(std::uint64_t seed) : state(seed) {}
    std::uint64_t Next();
    // Uniform in [0, bound), bound > 0.
    std::uint32_t Below(std::uint32_t bound);

  private:
    std::uint64_t state;
};

}  // namespace content
