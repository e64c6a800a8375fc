/*
 * Keeps voxels in one flat array; reads outside the box give 0, while writes there throw.
 */
#include "tools/content/VoxelGrid.h"

#include <algorithm>
#include <stdexcept>

namespace content {

VoxelGrid::VoxelGrid(int width, int height, int depth)
    : width(std::max(width, 0)), height(std::max(height, 0)), depth(std::max(depth, 0)) {
    // Widening the first factor makes the whole product std::size_t, so it is not computed in int.
    cells.assign(static_cast<std::size_t>(this->width) * this->height * this->depth, 0);
}

bool VoxelGrid::Contains(int x, int y, int z) const {
    return x >= 0 && y >= 0 && z >= 0 && x < width && y < height && z < depth;
}

std::uint8_t VoxelGrid::At(int x, int y, int z) const {
    if (!Contains(x, y, z)) {
        return 0;
    }
    // x runs fastest, then y, then z: with width 4 and height 3, cell (1, 2, 1) is (1 * 3 + 2) * 4
    // + 1 = 21.
    return cells[(static_cast<std::size_t>(z) * height + y) * width + x];
}

void VoxelGrid::Set(int x, int y, int z, std::uint8_t value) {
    if (!Contains(x, y, z)) {
        throw std::out_of_range("voxel outside the grid");
    }
    cells[(static_cast<std::size_t>(z) * height + y) * width + x] = value;
}

int VoxelGrid::FilledCount() const {
    return static_cast<int>(
        std::count_if(cells.begin(), cells.end(), [](auto c) { return c != 0; }));
}

}  // namespace content
