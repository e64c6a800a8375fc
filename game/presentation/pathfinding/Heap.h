#pragma once

#include <stdexcept>
#include <vector>

#include "game/presentation/pathfinding/IHeapItem.h"

namespace game {

// Array-backed heap of fixed capacity over items it does not own: item i has its children
// at 2i + 1 and 2i + 2 and comes before both.
template <class T>
class Heap {
  public:
    explicit Heap(int maxHeapSize)
        : items(static_cast<size_t>(maxHeapSize > 0 ? maxHeapSize : 0)) {}

    // Throws std::length_error when the heap is full.
    void Add(T& item) {
        if (currentItemCount >= static_cast<int>(items.size())) {
            throw std::length_error("Heap: the heap is full");
        }
        item.SetHeapIndex(currentItemCount);
        items[static_cast<size_t>(currentItemCount)] = &item;
        SortUp(item);
        currentItemCount += 1;
    }

    // Throws std::out_of_range when the heap is empty. The vacated slot is not cleared.
    T& RemoveFirst() {
        if (currentItemCount <= 0) {
            throw std::out_of_range("Heap: the heap is empty");
        }
        T& first = *items[0];
        currentItemCount -= 1;
        items[0] = items[static_cast<size_t>(currentItemCount)];
        items[0]->SetHeapIndex(0);
        SortDown(*items[0]);
        return first;
    }

    // Costs only ever fall while an item is in the heap, so it can only move up.
    void UpdateItem(T& item) { SortUp(item); }

    bool Contains(const T& item) const {
        const int index = item.HeapIndex();
        return index >= 0 && index < currentItemCount && items[static_cast<size_t>(index)] == &item;
    }

    int Count() const { return currentItemCount; }

  private:
    void SortUp(T& item) {
        int parentIndex = (item.HeapIndex() - 1) / 2;
        while (item.HeapIndex() > 0) {
            T& parent = *items[static_cast<size_t>(parentIndex)];
            if (item.CompareTo(parent) > 0) {
                Swap(item, parent);
            } else {
                break;
            }
            parentIndex = (item.HeapIndex() - 1) / 2;
        }
    }

    void SortDown(T& item) {
        while (true) {
            const int left = item.HeapIndex() * 2 + 1;
            const int right = left + 1;
            if (left >= currentItemCount) {
                return;
            }
            int swapIndex = left;
            if (right < currentItemCount && items[static_cast<size_t>(left)]->CompareTo(
                                                *items[static_cast<size_t>(right)]) < 0) {
                swapIndex = right;
            }
            T& candidate = *items[static_cast<size_t>(swapIndex)];
            if (item.CompareTo(candidate) < 0) {
                Swap(item, candidate);
            } else {
                return;
            }
        }
    }

    void Swap(T& a, T& b) {
        items[static_cast<size_t>(a.HeapIndex())] = &b;
        items[static_cast<size_t>(b.HeapIndex())] = &a;
        const int indexA = a.HeapIndex();
        a.SetHeapIndex(b.HeapIndex());
        b.SetHeapIndex(indexA);
    }

    std::vector<T*> items;  // not owned
    int currentItemCount = 0;
};

}  // namespace game
