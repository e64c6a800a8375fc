#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/presentation/pathfinding/Grid.h"
#include "game/presentation/pathfinding/OpenSet.h"
#include "game/presentation/pathfinding/PathTypes.h"

namespace game {

// A* over the grid on the same scene object, with the open set in a heap and the route
// reduced to the cells where its direction changes. Every search starts from a cost of 0
// at the start cell, whatever earlier searches left in the nodes.
class Pathfinding : public engine::Component {
    PW_COMPONENT(Pathfinding)
  public:
    // Answers through callback before returning, on the caller's thread.
    void FindPath(const PathRequest& request, const std::function<void(PathResult)>& callback);

    static int GetDistance(const Node& nodeA, const Node& nodeB);
    // From the start (excluded) to the end, simplified.
    static std::vector<engine::Vector3> RetracePath(const Node& startNode, const Node& endNode);
    // path runs from the target backwards; gives the cells where the direction changes.
    static std::vector<engine::Vector3> SimplifyPath(const std::vector<const Node*>& path);

    engine::Handle<Grid> grid;

  protected:
    void Awake() override;

  private:
    // Reused between searches: a cell is closed when it holds this search's stamp.
    std::vector<std::uint32_t> closedSet;
    std::uint32_t searchStamp = 0;
    OpenSet openSet;
};

}  // namespace game
