#pragma once

#include "engine/core/Math.h"
#include "game/presentation/pathfinding/IHeapItem.h"

namespace game {

// One grid cell. Nodes live as long as their grid; a search overwrites the costs and parents
// of the nodes it touches.
class Node final : public IHeapItem<Node> {
  public:
    Node() = default;
    Node(bool _walkable, const engine::Vector3& _worldPos, int _gridX, int _gridY, int _penalty)
        : walkable(_walkable),
          worldPosition(_worldPos),
          gridX(_gridX),
          gridY(_gridY),
          movementPenalty(_penalty) {}

    int fCost() const { return gCost + hCost; }

    // Lower f cost first, ties broken by lower h cost.
    int CompareTo(const Node& nodeToCompare) const override {
        int compare = Compare(fCost(), nodeToCompare.fCost());
        if (compare == 0) {
            compare = Compare(hCost, nodeToCompare.hCost);
        }
        return -compare;
    }
    int HeapIndex() const override { return heapIndex; }
    void SetHeapIndex(int index) override { heapIndex = index; }

    bool walkable = false;
    engine::Vector3 worldPosition{0.0f};
    int gridX = 0;
    int gridY = 0;
    int movementPenalty = 0;
    int gCost = 0;
    int hCost = 0;
    Node* parent = nullptr;  // the predecessor on the best known path; owned by the grid

  private:
    static int Compare(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

    int heapIndex = 0;
};

}  // namespace game
