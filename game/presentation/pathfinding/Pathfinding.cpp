/*
 * Answers a route request by an A* search over the grid's cells and passes a PathResult to the
 * callback whether or not a route was found. Awake must find the Grid first. The search leaves its
 * trail in the parent links of the nodes, which are then walked back from the target, thinned out
 * and reversed. Costs and parents live in the shared nodes, and the closed and open sets in the
 * component, so two searches must not overlap.
 */
#include "game/presentation/pathfinding/Pathfinding.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/SceneObject.h"
#include "game/common/CustomDebug.h"

namespace game {

void Pathfinding::Awake() {
    grid = GetComponent<Grid>();
}

void Pathfinding::FindPath(const PathRequest& request,
                           const std::function<void(PathResult)>& callback) {
    std::vector<engine::Vector3> waypoints;
    bool pathSuccess = false;
    // Checked before the lookups below, since NodeFromWorldPoint throws on a grid without cells.
    if (!grid || grid->MaxSize() == 0) {
        CustomDebug::LogError("Pathfinding '" + Owner().Name() +
                              "': there is no grid with cells on this object");
        callback(PathResult{waypoints, pathSuccess, request.callback});
        return;
    }
    Grid& cells = *grid;
    Node& startNode = cells.NodeFromWorldPoint(request.pathStart);
    Node& targetNode = cells.NodeFromWorldPoint(request.pathEnd);
    startNode.parent = &startNode;

    if (startNode.walkable && targetNode.walkable) {
        const auto cellCount = static_cast<size_t>(cells.MaxSize());
        if (closedSet.size() != cellCount) {
            closedSet.assign(cellCount, 0);
        }
        // A new stamp empties the closed set without touching its entries. When the counter wraps
        // to 0, old stamps could match again, so all are cleared and counting restarts at 1; 0
        // thus means never closed.
        if (++searchStamp == 0) {
            std::fill(closedSet.begin(), closedSet.end(), 0);
            searchStamp = 1;
        }
        openSet.Clear(cellCount);
        const int sizeY = cells.GridSizeY();
        auto closedIndex = [sizeY](const Node& node) {
            return static_cast<size_t>(node.gridX * sizeY + node.gridY);
        };
        // The start's cost is this search's, not what an earlier one left (which only grows).
        startNode.gCost = 0;
        startNode.hCost = GetDistance(startNode, targetNode);
        openSet.Add(startNode);
        while (!openSet.Empty()) {
            Node& currentNode = openSet.RemoveFirst();
            closedSet[closedIndex(currentNode)] = searchStamp;
            // Tested on removal, not on discovery: while the target is still open, a cheaper way
            // to it may turn up.
            if (&currentNode == &targetNode) {
                pathSuccess = true;
                break;
            }
            cells.ForEachNeighbour(currentNode, [&](Node& neighbour) {
                if (!neighbour.walkable || closedSet[closedIndex(neighbour)] == searchStamp) {
                    return;
                }
                // The penalty of the cell being entered is added to the step: with a penalty of 5,
                // a straight step costs 15 and a diagonal one 19.
                const int newMovementCostToNeighbour = currentNode.gCost +
                                                       GetDistance(currentNode, neighbour) +
                                                       neighbour.movementPenalty;
                const bool inOpenSet = openSet.Contains(neighbour);
                // Outside the open set gCost may be left over from an earlier search, so it is
                // compared only for cells that are in it.
                if (newMovementCostToNeighbour < neighbour.gCost || !inOpenSet) {
                    neighbour.gCost = newMovementCostToNeighbour;
                    neighbour.hCost = GetDistance(neighbour, targetNode);
                    neighbour.parent = &currentNode;
                    if (!inOpenSet) {
                        openSet.Add(neighbour);
                    } else {
                        openSet.Update(neighbour);
                    }
                }
            });
        }
    }
    if (pathSuccess) {
        waypoints = RetracePath(startNode, targetNode);
        // Start and target in the same cell leave no waypoints, which is reported as no route.
        pathSuccess = !waypoints.empty();
    }
    callback(PathResult{std::move(waypoints), pathSuccess, request.callback});
}

// Counts 10 per straight step and 14 per diagonal, about 10 times the square root of 2. For
// offsets of 5 and 2 that is 14 * 2 + 10 * 3 = 58.
int Pathfinding::GetDistance(const Node& nodeA, const Node& nodeB) {
    const int dstX = std::abs(nodeA.gridX - nodeB.gridX);
    const int dstY = std::abs(nodeA.gridY - nodeB.gridY);
    if (dstY < dstX) {
        return 14 * dstY + 10 * (dstX - dstY);
    }
    return 14 * dstX + 10 * (dstY - dstX);
}

std::vector<engine::Vector3> Pathfinding::RetracePath(const Node& startNode, const Node& endNode) {
    std::vector<const Node*> path;
    const Node* currentNode = &endNode;
    while (currentNode != &startNode) {
        path.push_back(currentNode);
        currentNode = currentNode->parent;
        if (!currentNode) {
            // A broken chain of parents: no route rather than a walk through freed links.
            return {};
        }
    }
    std::vector<engine::Vector3> waypoints = SimplifyPath(path);
    std::reverse(waypoints.begin(), waypoints.end());
    return waypoints;
}

std::vector<engine::Vector3> Pathfinding::SimplifyPath(const std::vector<const Node*>& path) {
    std::vector<engine::Vector3> waypoints;
    // Neighbouring cells never differ by (0, 0), so the first step always counts as a change.
    int oldX = 0;
    int oldY = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        const int newX = path[i - 1]->gridX - path[i]->gridX;
        const int newY = path[i - 1]->gridY - path[i]->gridY;
        if (newX != oldX || newY != oldY) {
            waypoints.push_back(path[i]->worldPosition);
        }
        oldX = newX;
        oldY = newY;
    }
    return waypoints;
}

}  // namespace game
