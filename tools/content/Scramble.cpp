/*
 * Draws a reproducible shuffled board and checks finished arrangements. ScrambleBoard shuffles a
 * flat list of slot numbers with draws from SplitMix64, then writes the list out as columns of
 * home slots. The result depends on the exact sequence of draws, so a change to Next, Below or the
 * shuffle loop changes the board that a given seed produces. The checks compare the home stored in
 * a slot with the slot's own position.
 */
#include "tools/content/Scramble.h"

#include <numeric>
#include <set>
#include <stdexcept>

namespace content {

// The state only steps by a fixed constant; the mixing works on a copy and never feeds back into
// it. Unsigned arithmetic wraps by definition, so the sequence is the same on every platform.
std::uint64_t SplitMix64::Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t SplitMix64::Below(std::uint32_t bound) {
    // Rejection keeps the draw unbiased.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    std::uint64_t value;
    // The limit is a multiple of bound. If draws ran from 0 to 255 and bound were 10, it would be
    // 250: 250 to 255 are drawn again, and each remainder keeps 25 sources.
    do {
        value = Next();
    } while (value >= limit);
    return static_cast<std::uint32_t>(value % bound);
}

Arrangement SolvedArrangement(int columns, int rows) {
    Arrangement arrangement(columns, std::vector<Slot>(rows));
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            arrangement[c][r] = {c, r};
        }
    }
    return arrangement;
}

int CountOffHome(const Arrangement& arrangement) {
    int off = 0;
    for (int c = 0; c < static_cast<int>(arrangement.size()); ++c) {
        for (int r = 0; r < static_cast<int>(arrangement[c].size()); ++r) {
            if (!(arrangement[c][r] == Slot{c, r})) {
                ++off;
            }
        }
    }
    return off;
}

bool IsSolved(const Arrangement& arrangement) {
    return CountOffHome(arrangement) == 0;
}

bool IsPermutation(const Arrangement& arrangement) {
    if (arrangement.empty()) {
        return false;
    }
    const int columns = static_cast<int>(arrangement.size());
    const int rows = static_cast<int>(arrangement.front().size());
    // Distinct homes within range, as many as there are slots, must cover every slot, so no second
    // pass looks for missing ones.
    std::set<std::pair<int, int>> seen;
    for (const auto& column : arrangement) {
        if (static_cast<int>(column.size()) != rows) {
            return false;
        }
        for (const Slot& slot : column) {
            if (slot.column < 0 || slot.column >= columns || slot.row < 0 || slot.row >= rows ||
                !seen.insert({slot.column, slot.row}).second) {
                return false;
            }
        }
    }
    return true;
}

Arrangement ScrambleBoard(int columns, int rows, std::uint64_t seed) {
    if (columns < 1 || rows < 1 || columns * rows < 2) {
        throw std::invalid_argument("a scramble needs at least two slots");
    }
    const int count = columns * rows;
    SplitMix64 random(seed);
    std::vector<int> order(count);
    // Moves along rows and columns reach every permutation, so any shuffle is solvable.
    // Redraw until at least half the parts are away from home; a near-identity shuffle
    // would be no puzzle. The odds of a redraw are small, so this ends quickly.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::iota(order.begin(), order.end(), 0);
        for (int i = count - 1; i > 0; --i) {
            std::swap(order[i], order[random.Below(static_cast<std::uint32_t>(i + 1))]);
        }
        int off = 0;
        for (int i = 0; i < count; ++i) {
            off += order[i] != i ? 1 : 0;
        }
        if (off * 2 >= count && off > 0) {
            break;
        }
        if (attempt == 999) {
            // Unreachable in practice; a rotation by one moves every part.
            for (int i = 0; i < count; ++i) {
                order[i] = (i + 1) % count;
            }
        }
    }
    Arrangement arrangement(columns, std::vector<Slot>(rows));
    for (int i = 0; i < count; ++i) {
        // Slots are numbered up each column first: with 3 rows, number 5 is column 1, row 2.
        arrangement[i / rows][i % rows] = {order[i] / rows, order[i] % rows};
    }
    return arrangement;
}

}  // namespace content
