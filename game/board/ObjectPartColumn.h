#pragma once

#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"

namespace game {

class ObjectPart;

// One column of object parts, in row order. It holds references: the same part may stand in
// the columns of several arrangements at once.
struct ObjectPartColumn {
    std::vector<engine::Handle<ObjectPart>> parts;

    // Both throw std::out_of_range outside 0 .. Count() - 1.
    const engine::Handle<ObjectPart>& Item(int index) const;
    void SetItem(int index, engine::Handle<ObjectPart> part);
    const engine::Handle<ObjectPart>& operator[](int index) const { return Item(index); }

    int Count() const { return static_cast<int>(parts.size()); }
    void Add(engine::Handle<ObjectPart> part) { parts.push_back(std::move(part)); }

    void Visit(engine::FieldVisitor& v);
};

}  // namespace game
