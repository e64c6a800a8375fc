#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/presentation/pathfinding/Grid.h"
#include "game/presentation/pathfinding/PathTypes.h"

namespace game {

// A* over the grid on the same scene object, with the open set in a heap and the route
// reduced to the cells where its direction changes.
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
    std::vector<std::uint8_t> closedSet;  // by cell, reused between searches
};

}  // namespace game
