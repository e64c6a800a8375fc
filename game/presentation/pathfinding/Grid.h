#pragma once

#include <climits>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/presentation/pathfinding/Node.h"

namespace game {

// The walkable cells of an area of the ground plane, read once from the scene's physics
// layers when the component is created: cells whose sphere touches a blocking collider are
// blocked, and a ray down onto the ground layers gives each cell its movement penalty,
// smoothed by a box blur.
class Grid : public engine::Component {
    PW_COMPONENT(Grid)
  public:
    struct TerrainType {
        int terrainMask = 0;  // one layer
        int terrainPenalty = 0;

        void Visit(engine::FieldVisitor& v) {
            v.Field("terrainMask", terrainMask);
            v.Field("terrainPenalty", terrainPenalty);
        }
    };

    void Visit(engine::FieldVisitor& v) override;

    int MaxSize() const { return gridSizeX * gridSizeY; }
    int GridSizeX() const { return gridSizeX; }
    int GridSizeY() const { return gridSizeY; }
    int PenaltyMin() const { return penaltyMin; }
    int PenaltyMax() const { return penaltyMax; }

    void CreateGrid();
    void BlurPenaltyMap(int blurSize);
    // Up to eight cells around the node: dx = -1, 0, 1 outer, dy = -1, 0, 1 inner.
    std::vector<Node*> GetNeighbours(const Node& node);
    // The same cells in the same order, without building a list.
    template <class F>
    void ForEachNeighbour(const Node& node, F&& visit) {
        for (int x = -1; x <= 1; ++x) {
            for (int y = -1; y <= 1; ++y) {
                const int checkX = node.gridX + x;
                const int checkY = node.gridY + y;
                if ((x != 0 || y != 0) && checkX >= 0 && checkX < gridSizeX && checkY >= 0 &&
                    checkY < gridSizeY) {
                    visit(grid[static_cast<size_t>(checkX * gridSizeY + checkY)]);
                }
            }
        }
    }
    // Measured from the world origin; points outside the area give the nearest border cell.
    // Throws std::out_of_range on a grid without cells.
    Node& NodeFromWorldPoint(const engine::Vector3& worldPosition);
    // Throws std::out_of_range outside the grid.
    Node& GetNode(int x, int y);
    const Node& GetNode(int x, int y) const;

    // Editor-set.
    bool displayGridGizmos = false;
    int unwalkableMask = 0;
    engine::Vector2 gridWorldSize{0.0f};
    float nodeRadius = 0.0f;
    std::vector<TerrainType> walkableRegions;
    int obstacleProximityPenalty = 10;

  protected:
    void Awake() override;

  private:
    std::map<int, int> walkableRegionsDictionary;
    int walkableMask = 0;
    std::vector<Node> grid;  // [x * gridSizeY + y]; never resized after CreateGrid
    float nodeDiameter = 0.0f;
    int gridSizeX = 0;
    int gridSizeY = 0;
    int penaltyMin = INT_MAX;
    int penaltyMax = INT_MIN;
};

}  // namespace game
