#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "game/common/AnimationInfo.h"

namespace game {

// The settings of a coin flight.
struct CoinAnimationInfo {
    // Flying coins per flight.
    int animationsCoinsCount = 10;
    // Corners of the random displacement of the curve's middle control point.
    engine::Vector2 minBezieOffset{0.0f, 0.0f};
    engine::Vector2 maxBezieOffset{0.0f, 0.0f};
    // Duration and progress curve of the curved flight (delay unused).
    AnimationInfo moveAnimationInfo;
    // Duration and ease of the first hop (delay unused).
    AnimationInfo startMoveAnimationInfo;
    // Pause between the last landing and animationEnded.
    float delayAfterAnimation = 0.0f;
    // Pause between a coin's creation and its curved flight.
    float delayForStartFly = 0.4f;
    // Pause between the creation of two coins.
    float delayBetweenCoins = 0.0f;

    void Visit(engine::FieldVisitor& v) {
        v.Field("animationsCoinsCount", animationsCoinsCount);
        v.Field("minBezieOffset", minBezieOffset);
        v.Field("maxBezieOffset", maxBezieOffset);
        v.Field("moveAnimationInfo", moveAnimationInfo);
        v.Field("startMoveAnimationInfo", startMoveAnimationInfo);
        v.Field("delayAfterAnimation", delayAfterAnimation);
        v.Field("delayForStartFly", delayForStartFly);
        v.Field("delayBetweenCoins", delayBetweenCoins);
    }
};

}  // namespace game
