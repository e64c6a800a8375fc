/*
 * Holds the slot access, the press areas and the tweens that the moves rely on. Slots are read and
 * written through the small accessors, and writing one also refits the collider of its new part. A
 * travel is keyed by its part and listed in movedObjectParts until it ends or is stopped, while
 * scale feedback is kept apart in scaleTweenByPart, so a part can travel and change size at the
 * same time.
 */
#include <algorithm>
#include <optional>
#include <utility>

#include "engine/physics/BoxCollider.h"

#include "engine/tween/Tweens.h"
#include "game/board/Level.h"
#include "game/board/ObjectPart.h"
#include "game/common/ObjectTweens.h"
#include "game/flow/services/AbTestController.h"

namespace game {

engine::Handle<ObjectPart> Level::PartAt(int column, int row) const {
    // A negative column becomes a huge unsigned value and throws; the row is left to the column's
    // own operator.
    return currentObjectParts.at(static_cast<size_t>(column))[row];
}

void Level::SetPartAt(int column, int row, engine::Handle<ObjectPart> part) {
    currentObjectParts.at(static_cast<size_t>(column)).SetItem(row, std::move(part));
    // The box is relative to the part, so a part entering a slot needs the cell of that slot,
    // which may be uneven.
    FitPressArea(column, row);
}

void Level::SlotCell(int column, int row, engine::Vector2& center, engine::Vector2& size) const {
    const engine::Vector3& slot = SlotPosition(column, row);
    const int columns = static_cast<int>(objectPartsStartPositions.size());
    const int rows = static_cast<int>(objectPartsStartPositions.at(column).size());
    // Half the distance to the neighbour on each side; an edge takes its inner half again.
    auto halves = [](std::optional<float> before, float here, std::optional<float> after) {
        // -1 marks a side without a neighbour, which then copies the other side; with neither,
        // both end at 0. For a slot at 0 with neighbours at -1 and 2 the halves are 0.5 and 1,
        // giving a centre of 0.25 and a size of 1.5.
        float low = before ? (here - *before) / 2.0f : -1.0f;
        float high = after ? (*after - here) / 2.0f : -1.0f;
        if (low < 0.0f) {
            low = high;
        }
        if (high < 0.0f) {
            high = low;
        }
        return std::pair{std::max(low, 0.0f), std::max(high, 0.0f)};
    };
    auto xAt = [&](int c) -> std::optional<float> {
        if (c < 0 || c >= columns) {
            return std::nullopt;
        }
        const auto& line = objectPartsStartPositions[static_cast<size_t>(c)];
        // A shorter neighbouring column answers with its last row.
        return line.at(std::min(static_cast<size_t>(row), line.size() - 1)).x;
    };
    auto yAt = [&](int r) -> std::optional<float> {
        if (r < 0 || r >= rows) {
            return std::nullopt;
        }
        return objectPartsStartPositions[static_cast<size_t>(column)][static_cast<size_t>(r)].y;
    };
    const auto [left, right] = halves(xAt(column - 1), slot.x, xAt(column + 1));
    const auto [below, above] = halves(yAt(row - 1), slot.y, yAt(row + 1));
    center = {slot.x + (right - left) / 2.0f, slot.y + (above - below) / 2.0f};
    size = {left + right, below + above};
}

void Level::FitPressArea(int column, int row) {
    const engine::Handle<ObjectPart> part = PartAt(column, row);
    const auto collider = part ? part->GetComponent<engine::BoxCollider>() : nullptr;
    if (!collider) {
        return;
    }
    engine::Vector2 center;
    engine::Vector2 size;
    SlotCell(column, row, center, size);
    // A single slot has no neighbours: it keeps the box it was made with.
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    const engine::Vector3& slot = SlotPosition(column, row);
    // The box is stored in the part's local units: at a scale of 0.5 a cell 1.3 wide needs a box
    // of 2.6. The absolute value keeps sizes positive under mirroring, and the floor prevents a
    // division by zero.
    const engine::Vector3 scale = glm::max(glm::abs(partsScale), engine::Vector3(1e-6f));
    collider->center.x = (center.x - slot.x) / scale.x;
    collider->center.y = (center.y - slot.y) / scale.y;
    collider->size.x = size.x / scale.x;
    collider->size.y = size.y / scale.y;
}

const engine::Vector3& Level::SlotPosition(int column, int row) const {
    return objectPartsStartPositions.at(static_cast<size_t>(column)).at(static_cast<size_t>(row));
}

bool Level::IsPartLocked(int column, int row) const {
    return PartAt(column, row)->IsLocked();
}

void Level::FindIndexOfObjectPart(const engine::Handle<ObjectPart>& objectPart,
                                  const PartColumns& parts, int& x, int& y) {
    x = -1;
    y = -1;
    // The scan does not stop at a match, so a part held in two slots would report the later one.
    for (size_t i = 0; i < parts.size(); ++i) {
        for (int j = 0; j < parts[i].Count(); ++j) {
            if (parts[i][j] == objectPart) {
                x = static_cast<int>(i);
                y = j;
            }
        }
    }
}

void Level::MoveToNewIndex(const Coordinate& objectCoordinates,
                           const Coordinate& positionCoordinate) {
    const engine::Handle<ObjectPart> part = PartAt(objectCoordinates.x, objectCoordinates.y);
    const engine::Vector3 target = SlotPosition(positionCoordinate.x, positionCoordinate.y);
    const float distance = glm::distance(part->Owner().Position(), target);
    // The old travel goes before the new one starts: both carry the part as their id, so stopping
    // later would kill the new one. It also keeps the part from being listed twice.
    StopMoving(part);

    const engine::Handle<Level> self(this);
    // The duration follows from the distance: 1.3 units at a speed of 6.5 take 0.2 seconds.
    TweenPosition(part->Owner(), target, distance / changeObjectsSpeed)
        .SetEase(changeObjectCurve)
        .SetId(part.Get())
        .OnComplete([self, part] {
            if (Level* level = self.Get()) {
                level->StopMoving(part);
            }
        });
    movedObjectParts.push_back(part);
}

void Level::StopMoving(const engine::Handle<ObjectPart>& objectPart) {
    engine::Tweens::Kill(objectPart.Get());
    std::erase(movedObjectParts, objectPart);
}

void Level::ChangeObjectScale(const engine::Handle<ObjectPart>& objectPart,
                              const AnimationInfo& animationInfo, float endScale) {
    auto [entry, added] = scaleTweenByPart.try_emplace(objectPart);
    // A part has one scale tween at a time; a release during the press feedback replaces it, and
    // the two do not pull against each other.
    if (!added) {
        entry->second.Kill();
    }
    auto tween =
        TweenLocalScale(objectPart->Owner(), engine::Vector3(endScale), animationInfo.duration);
    entry->second = animationInfo.Setup(tween, this);
}

void Level::ObjectPartOnUp(ObjectPart& objectPart) {
    if (IsLevelEnded() || currentLevelState != LevelState::Game) {
        return;
    }
    const engine::Handle<ObjectPart> part(&objectPart);
    int x = 0;
    int y = 0;
    FindIndexOfObjectPart(part, currentObjectParts, x, y);
    // The slot is looked up afresh because the drag may have changed it; a part that was not moved
    // on returns to its old slot.
    MoveToNewIndex(Coordinate(x, y), Coordinate(x, y));
    if (!(objectPart.IsLocked() && AbTestController::IsFixedControl())) {
        ChangeObjectScale(part, downScaleAnimationInfo, endDownScale);
    }
}

}  // namespace game
