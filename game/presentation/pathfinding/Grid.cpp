/*
 * Divides a rectangle of the x/z plane into square cells and asks the physics scene what each one
 * is like. Awake turns the editor values into cell counts and a layer-to-penalty table, then
 * CreateGrid probes each cell and BlurPenaltyMap smooths the penalties. The lookups afterwards
 * read that snapshot, so later changes in the scene do not show until CreateGrid runs again. Cells
 * lie in one flat vector, with y running fastest.
 */
#include "game/presentation/pathfinding/Grid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/common/CustomDebug.h"

namespace game {

void Grid::Visit(engine::FieldVisitor& v) {
    v.Field("displayGridGizmos", displayGridGizmos);
    v.Field("unwalkableMask", unwalkableMask);
    v.Field("gridWorldSize", gridWorldSize);
    v.Field("nodeRadius", nodeRadius);
    v.Field("walkableRegions", walkableRegions);
    v.Field("obstacleProximityPenalty", obstacleProximityPenalty);
}

void Grid::Awake() {
    nodeDiameter = nodeRadius * 2.0f;
    // Written as negated comparisons so that NaN fails them too and ends in an empty grid.
    if (!(nodeDiameter > 0.0f) || !(gridWorldSize.x >= 0.0f) || !(gridWorldSize.y >= 0.0f)) {
        CustomDebug::LogError("Grid '" + Owner().Name() +
                              "': nodeRadius must be above 0 and gridWorldSize not negative; "
                              "the grid has no cells");
        gridSizeX = gridSizeY = 0;
    } else {
        // Rounded to whole cells: a side of 10 with nodeRadius 0.6 gives 8.33, so 8 cells covering
        // 9.6 units.
        gridSizeX = engine::Math::RoundToInt(gridWorldSize.x / nodeDiameter);
        gridSizeY = engine::Math::RoundToInt(gridWorldSize.y / nodeDiameter);
    }
    for (const TerrainType& region : walkableRegions) {
        walkableMask |= region.terrainMask;
        const auto bits = static_cast<unsigned>(region.terrainMask);
        // Turns a single-bit mask into its layer number, 256 into 8. An empty mask is filed under
        // -1, since log2 of 0 has no finite value. If two regions name the same layer, the later
        // penalty wins.
        const int layer = bits == 0 ? -1 : static_cast<int>(std::log2(static_cast<double>(bits)));
        walkableRegionsDictionary[layer] = region.terrainPenalty;
    }
    CreateGrid();
}

void Grid::CreateGrid() {
    // Replaces every Node, so pointers and references given out earlier must not be kept across
    // this call.
    grid.assign(static_cast<size_t>(MaxSize()), Node());
    const engine::Vector3 worldBottomLeft = Owner().Position() -
                                            engine::Vector3(1, 0, 0) * gridWorldSize.x / 2.0f -
                                            engine::Vector3(0, 0, 1) * gridWorldSize.y / 2.0f;
    for (int x = 0; x < gridSizeX; ++x) {
        for (int y = 0; y < gridSizeY; ++y) {
            // The extra nodeRadius gives the cell's centre, not its corner. With the owner at x 0,
            // a width of 10 and radius 0.5, cell 0 is centred at -4.5.
            const engine::Vector3 worldPoint =
                worldBottomLeft + engine::Vector3(1, 0, 0) * (x * nodeDiameter + nodeRadius) +
                engine::Vector3(0, 0, 1) * (y * nodeDiameter + nodeRadius);
            const bool blocked =
                engine::Physics::CheckSphere(worldPoint, nodeRadius, unwalkableMask);
            int movementPenalty = 0;
            engine::RaycastHit hit;
            // The ray covers 50 units above to 50 below the cell. A miss, or a layer without an
            // entry in the table, leaves the penalty at 0.
            if (engine::Physics::Raycast(worldPoint + engine::Vector3(0, 50, 0),
                                         engine::Vector3(0, -1, 0), hit, 100.0f, walkableMask)) {
                const auto object = hit.GameObject();
                if (object) {
                    auto found = walkableRegionsDictionary.find(object->Layer());
                    if (found != walkableRegionsDictionary.end()) {
                        movementPenalty = found->second;
                    }
                }
            }
            // The blur spreads this extra cost into the walkable cells around an obstacle, which
            // makes passing close to it dearer.
            if (blocked) {
                movementPenalty += obstacleProximityPenalty;
            }
            grid[static_cast<size_t>(x * gridSizeY + y)] =
                Node(!blocked, worldPoint, x, y, movementPenalty);
        }
    }
    // The blur reads neighbouring cells, so it can only run once they are all filled.
    BlurPenaltyMap(3);
}

// Box blur in two passes, rows into a scratch buffer and then columns back into the nodes. Each
// window sum comes from the previous one by dropping one cell and adding one, so the cost per cell
// does not grow with blurSize. Cells beyond the border count as the border cell.
void Grid::BlurPenaltyMap(int blurSize) {
    if (gridSizeX <= 0 || gridSizeY <= 0 || blurSize < 0) {
        return;
    }
    const int kernelSize = blurSize * 2 + 1;
    const int kernelExtents = blurSize;
    std::vector<int> horizontal(grid.size(), 0);
    auto h = [&](int x, int y) -> int& {
        return horizontal[static_cast<size_t>(x * gridSizeY + y)];
    };
    auto penalty = [&](int x, int y) { return GetNode(x, y).movementPenalty; };
    // The first window is clamped to the grid too, so grids narrower than the blur work.
    const int firstX = std::min(kernelExtents, gridSizeX - 1);
    const int firstY = std::min(kernelExtents, gridSizeY - 1);

    for (int y = 0; y < gridSizeY; ++y) {
        for (int x = -kernelExtents; x <= kernelExtents; ++x) {
            h(0, y) += penalty(std::clamp(x, 0, firstX), y);
        }
        for (int x = 1; x < gridSizeX; ++x) {
            // For x = 1 and an extent of 3 the window moves from -3..3 to -2..4: index -3, clamped
            // to 0, drops out and 4 comes in.
            const int removeIndex = std::clamp(x - kernelExtents - 1, 0, gridSizeX - 1);
            const int addIndex = std::clamp(x + kernelExtents, 0, gridSizeX - 1);
            h(x, y) = h(x - 1, y) - penalty(removeIndex, y) + penalty(addIndex, y);
        }
    }

    // Both passes keep plain sums and divide once here, so rounding happens once. With blurSize 3
    // the area is 49; a straight wall of penalty 10 puts 70 in the window, and 70 / 49 rounds to
    // 1.
    const float area = static_cast<float>(kernelSize * kernelSize);
    for (int x = 0; x < gridSizeX; ++x) {
        int sum = 0;
        for (int y = -kernelExtents; y <= kernelExtents; ++y) {
            sum += h(x, std::clamp(y, 0, firstY));
        }
        // Overwriting the nodes is possible because this pass reads only the scratch buffer.
        GetNode(x, 0).movementPenalty = engine::Math::RoundToInt(static_cast<float>(sum) / area);
        for (int y = 1; y < gridSizeY; ++y) {
            const int removeIndex = std::clamp(y - kernelExtents - 1, 0, gridSizeY - 1);
            const int addIndex = std::clamp(y + kernelExtents, 0, gridSizeY - 1);
            sum = sum - h(x, removeIndex) + h(x, addIndex);
            const int blurred = engine::Math::RoundToInt(static_cast<float>(sum) / area);
            GetNode(x, y).movementPenalty = blurred;
            penaltyMax = std::max(penaltyMax, blurred);
            penaltyMin = std::min(penaltyMin, blurred);
        }
    }
}

std::vector<Node*> Grid::GetNeighbours(const Node& node) {
    std::vector<Node*> neighbours;
    neighbours.reserve(8);
    ForEachNeighbour(node, [&](Node& neighbour) { neighbours.push_back(&neighbour); });
    return neighbours;
}

Node& Grid::NodeFromWorldPoint(const engine::Vector3& worldPosition) {
    // This also guards the divisions below: a side of length 0 has 0 cells, so the grid is empty.
    if (grid.empty()) {
        throw std::out_of_range("Grid '" + Owner().Name() + "' has no cells");
    }
    const float percentX =
        engine::Math::Clamp01((worldPosition.x + gridWorldSize.x / 2.0f) / gridWorldSize.x);
    const float percentY =
        engine::Math::Clamp01((worldPosition.z + gridWorldSize.y / 2.0f) / gridWorldSize.y);
    const int x = engine::Math::RoundToInt(static_cast<float>(gridSizeX - 1) * percentX);
    const int y = engine::Math::RoundToInt(static_cast<float>(gridSizeY - 1) * percentY);
    return GetNode(x, y);
}

Node& Grid::GetNode(int x, int y) {
    // Each coordinate is checked on its own, since a bad y could still be a valid flat index: with
    // gridSizeY 10, [0, 10] would land on cell [1, 0].
    if (x < 0 || x >= gridSizeX || y < 0 || y >= gridSizeY) {
        throw std::out_of_range("Grid: no cell [" + std::to_string(x) + ", " + std::to_string(y) +
                                "]");
    }
    return grid[static_cast<size_t>(x * gridSizeY + y)];
}

const Node& Grid::GetNode(int x, int y) const {
    // The other overload only checks and indexes, so dropping const here modifies nothing and
    // keeps the range check in one place.
    return const_cast<Grid*>(this)->GetNode(x, y);
}

}  // namespace game
