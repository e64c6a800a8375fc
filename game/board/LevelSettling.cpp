#include <algorithm>

#include "engine/tween/Tweens.h"
#include "game/board/Level.h"
#include "game/board/ObjectPart.h"
#include "game/common/ObjectTweens.h"
#include "game/flow/services/AbTestController.h"

namespace game {

engine::Handle<ObjectPart> Level::PartAt(int column, int row) const {
    return currentObjectParts.at(static_cast<size_t>(column))[row];
}

void Level::SetPartAt(int column, int row, engine::Handle<ObjectPart> part) {
    currentObjectParts.at(static_cast<size_t>(column)).SetItem(row, std::move(part));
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
    StopMoving(part);

    const engine::Handle<Level> self(this);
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
    MoveToNewIndex(Coordinate(x, y), Coordinate(x, y));
    if (!(objectPart.IsLocked() && AbTestController::IsFixedControl())) {
        ChangeObjectScale(part, downScaleAnimationInfo, endDownScale);
    }
}

}  // namespace game
