/*
 * Item and SetItem pass the same index check, so a bad index throws std::out_of_range before the
 * vector is touched.
 */
#include "game/board/ObjectPartColumn.h"

#include <stdexcept>
#include <string>

#include "game/board/ObjectPart.h"

namespace game {

namespace {

// A column of 3 accepts 0 to 2. Testing the signed value catches -1 before the cast to size_t
// makes it huge.
void CheckIndex(int index, int count) {
    if (index < 0 || index >= count) {
        throw std::out_of_range("ObjectPartColumn: index " + std::to_string(index) +
                                " is outside a column of " + std::to_string(count) + " parts");
    }
}

}  // namespace

const engine::Handle<ObjectPart>& ObjectPartColumn::Item(int index) const {
    CheckIndex(index, Count());
    return parts[static_cast<size_t>(index)];
}

void ObjectPartColumn::SetItem(int index, engine::Handle<ObjectPart> part) {
    CheckIndex(index, Count());
    parts[static_cast<size_t>(index)] = std::move(part);
}

void ObjectPartColumn::Visit(engine::FieldVisitor& v) {
    v.Field("parts", parts);
}

}  // namespace game
