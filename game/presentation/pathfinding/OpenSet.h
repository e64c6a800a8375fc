#pragma once

#include <cstddef>
#include <vector>

#include "game/presentation/pathfinding/Node.h"

namespace game {

// The open set of the A*: a binary heap of (f, h, cell) kept in one array, so that comparing two
// entries reads no node. A node's heapIndex says where its entry is, for the cost updates.
class OpenSet {
  public:
    struct Entry {
        int f = 0;
        int h = 0;
        Node* node = nullptr;
    };

    void Clear(size_t capacity) {
        entries.clear();
        entries.reserve(capacity);
    }
    bool Empty() const { return entries.empty(); }
    bool Contains(const Node& node) const {
        const int index = node.HeapIndex();
        return index >= 0 && static_cast<size_t>(index) < entries.size() &&
               entries[static_cast<size_t>(index)].node == &node;
    }
    void Add(Node& node) {
        entries.push_back({node.fCost(), node.hCost, &node});
        Up(entries.size() - 1);
    }
    // Costs only ever fall while a node is open, so it can only move up.
    void Update(Node& node) {
        const auto index = static_cast<size_t>(node.HeapIndex());
        entries[index].f = node.fCost();
        entries[index].h = node.hCost;
        Up(index);
    }
    Node& RemoveFirst() {
        Node& first = *entries.front().node;
        entries.front() = entries.back();
        entries.pop_back();
        if (!entries.empty()) {
            Down(0);
        }
        first.SetHeapIndex(-1);
        return first;
    }

  private:
    // Lower f first, ties to lower h (the order of Node::CompareTo).
    static bool Before(const Entry& a, const Entry& b) {
        return a.f != b.f ? a.f < b.f : a.h < b.h;
    }
    void Place(size_t index, const Entry& entry) {
        entries[index] = entry;
        entry.node->SetHeapIndex(static_cast<int>(index));
    }
    void Up(size_t index) {
        const Entry moving = entries[index];
        while (index > 0) {
            const size_t parent = (index - 1) / 2;
            if (!Before(moving, entries[parent])) {
                break;
            }
            Place(index, entries[parent]);
            index = parent;
        }
        Place(index, moving);
    }
    void Down(size_t index) {
        const Entry moving = entries[index];
        const size_t count = entries.size();
        while (true) {
            size_t child = index * 2 + 1;
            if (child >= count) {
                break;
            }
            if (child + 1 < count && Before(entries[child + 1], entries[child])) {
                ++child;
            }
            if (!Before(entries[child], moving)) {
                break;
            }
            Place(index, entries[child]);
            index = child;
        }
        Place(index, moving);
    }

    std::vector<Entry> entries;
};

}  // namespace game
