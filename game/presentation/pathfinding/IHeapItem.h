#pragma once

namespace game {

// What the path finding heap keeps: items that order themselves against each other and
// remember their own slot, so membership and priority updates need no search.
template <class T>
class IHeapItem {
  public:
    virtual ~IHeapItem() = default;
    // Positive when this item comes before the other.
    virtual int CompareTo(const T& other) const = 0;
    virtual int HeapIndex() const = 0;
    virtual void SetHeapIndex(int index) = 0;
};

}  // namespace game
