/*
 * Moves one coin in two stages. Initialize() resets its state, scatters it around a point and
 * starts tweens for a short hop and for growing; StartAnimation() then sets up a curve to the end
 * point, which Update() follows until the time is up and the end callback runs. The order matters:
 * StartAnimation() appends to points and does not reset the clock, so each flight needs an
 * Initialize() before it.
 */
#include "game/ui/coins/CoinAnimation.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/common/BezieCurve.h"
#include "game/common/ObjectTweens.h"

namespace game {

namespace {

engine::Vector3 RandomOffset(const engine::Vector2& min, const engine::Vector2& max) {
    const float x = engine::Random::Range(min.x, max.x);
    const float y = engine::Random::Range(min.y, max.y);
    return {x, y, 0.0f};
}

}  // namespace

void CoinAnimation::Initialize(const engine::Vector3& position,
                               engine::Handle<engine::SceneObject> parent,
                               const CoinAnimationInfo& coinAnimationInfo, int coinCount) {
    info = coinAnimationInfo;
    // Scattered around the given position, not around the coin's own scattered start.
    const engine::Vector3 hopTarget = position + RandomOffset(minOffset, maxOffset);
    points.clear();
    isMoveAvailable = false;
    bezierTime = 0.0f;
    currentTime = 0.0f;
    endMoveCallback = nullptr;
    Owner().SetPosition(position + RandomOffset(minPositionOffset, maxPositionOffset));
    Owner().SetParent(parent, true);
    coinsCount = coinCount;
    Owner().SetLocalScale(engine::Vector3(0.001f));
    TweenPosition(Owner(), hopTarget, info.startMoveAnimationInfo.duration)
        .SetEase(info.startMoveAnimationInfo.curve)
        .SetId(this);
    TweenLocalScale(Owner(), engine::Vector3(1.0f), scaleAnimationInfo.duration)
        .SetEase(scaleAnimationInfo.curve)
        .SetId(this);
}

void CoinAnimation::StartAnimation(const engine::Vector3& endPosition,
                                   std::function<void(int)> onStartFly,
                                   std::function<void(int)> onEndFly) {
    if (onStartFly) {
        onStartFly(coinsCount);
    }
    endMoveCallback = [this, onEndFly = std::move(onEndFly)] {
        if (onEndFly) {
            onEndFly(coinsCount);
        }
    };
    const engine::Vector3 current = Owner().Position();
    points.push_back(current);
    // The curve's middle point is halfway plus a random offset: from (0, 0) to (4, 2) with an
    // offset of (1, 0) it is (3, 1).
    points.push_back((current + endPosition) * 0.5f +
                     RandomOffset(info.minBezieOffset, info.maxBezieOffset));
    points.push_back(endPosition);
    isMoveAvailable = true;
}

void CoinAnimation::Update() {
    if (!isMoveAvailable) {
        return;
    }
    currentTime += engine::Time::DeltaTime();
    const float duration = info.moveAnimationInfo.duration;
    // 0.2 s of 0.8 s gives 0.25. A zero duration must not divide, so p stays 0 and the flight ends
    // in this same step.
    const float p = duration > 0.0f ? engine::Math::Clamp01(currentTime / duration) : 0.0f;
    bezierTime = info.moveAnimationInfo.curve.Evaluate(p);
    Owner().SetPosition(BezieCurve::GetBezierPositionForTime(bezierTime, points));
    if (currentTime >= duration) {
        // Cleared before the callback runs, so that a flight started from within it is not
        // switched off.
        isMoveAvailable = false;
        // The callback may destroy this coin; take it out first.
        std::function<void()> callback = std::move(endMoveCallback);
        endMoveCallback = nullptr;
        if (callback) {
            callback();
        }
    }
}

void CoinAnimation::OnDestroy() {
    // The hop and the growth carry this as their id; they act on the coin's object and must not
    // outlive it.
    engine::Tweens::Kill(this);
}

void CoinAnimation::Visit(engine::FieldVisitor& v) {
    // The flight settings in info are not listed here, since Initialize() hands them in.
    v.Field("maxOffset", maxOffset);
    v.Field("minOffset", minOffset);
    v.Field("maxPositionOffset", maxPositionOffset);
    v.Field("minPositionOffset", minPositionOffset);
    v.Field("scaleAnimationInfo", scaleAnimationInfo);
}

}  // namespace game
