#pragma once

#include <cstdint>
#include <vector>

namespace content {

// Dense voxel grid. x grows to the right, y upward (0 is the bottom), z from the front
// (0, facing the player) to the back. A cell holds a palette index; 0 is empty.
class VoxelGrid {
  public:
    VoxelGrid() = default;
    VoxelGrid(int width, int height, int depth);

    int Width() const { return width; }
    int Height() const { return height; }
    int Depth() const { return depth; }

    // Outside the grid reads as empty.
    std::uint8_t At(int x, int y, int z) const;
    bool IsFilled(int x, int y, int z) const { return At(x, y, z) != 0; }
    // Throws std::out_of_range outside the grid.
    void Set(int x, int y, int z, std::uint8_t value);

    int FilledCount() const;
    bool Contains(int x, int y, int z) const;

  private:
    int width = 0;
    int height = 0;
    int depth = 0;
    std::vector<std::uint8_t> cells;
};

}  // namespace content
