#pragma once

namespace game {

// A board slot: column x, row y (row 0 at the bottom).
struct Coordinate {
    int x = 0;
    int y = 0;

    Coordinate() = default;
    Coordinate(int x, int y) : x(x), y(y) {}

    // False for none.
    bool IsEquals(const Coordinate* other) const {
        return other != nullptr && other->x == x && other->y == y;
    }
};

}  // namespace game
