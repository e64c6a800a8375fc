#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/assets/Sprite.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "game/common/AnimationInfo.h"

namespace game {

// A level's background picture; may be none.
using BackgroundSprite = std::shared_ptr<engine::Sprite>;
// Templates of a level's background decorations: prefabs whose root carries a
// BackgroundObject.
using BackgroundObjectList = std::vector<std::shared_ptr<engine::Prefab>>;

// Per-chunk settings of the board and its finish animation, stored in the chunk asset.
struct ChunkInfo {
    // When true the board uses distanceBetweenParts instead of the level's own gaps.
    bool isOverrideDistanceBetweenParts = false;
    engine::Vector2 distanceBetweenParts{0.0f, 0.0f};
    BackgroundSprite backgroundSprite;
    BackgroundObjectList backgroundObjects;
    // x and z tilt of the whole object after a win, Euler degrees.
    engine::Vector3 winRotation{0.0f};
    AnimationInfo winRotationAnimationInfo;
    // How far the whole object rises after a win.
    float yOffset = 0.0f;
    AnimationInfo winYOffsetAnimationInfo;

    void Visit(engine::FieldVisitor& v) {
        v.Field("isOverrideDistanceBetweenParts", isOverrideDistanceBetweenParts);
        v.Field("distanceBetweenParts", distanceBetweenParts);
        v.Field("backgroundSprite", backgroundSprite);
        v.Field("backgroundObjects", backgroundObjects);
        v.Field("winRotation", winRotation);
        v.Field("winRotationAnimationInfo", winRotationAnimationInfo);
        v.Field("yOffset", yOffset);
        v.Field("winYOffsetAnimationInfo", winYOffsetAnimationInfo);
    }
};

}  // namespace game
