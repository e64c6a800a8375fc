/*
 * This test checks the default timing of AnimationInfo and that Setup passes its delay, curve and
 * id on to a tween.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "game/common/AnimationInfo.h"

TEST(AnimationInfo, DefaultsAndSetupGiveDelayCurveAndId) {
    game::AnimationInfo info;
    EXPECT_FLOAT_EQ(info.delay, 0.0f);
    EXPECT_FLOAT_EQ(info.duration, 0.2f);
    EXPECT_FLOAT_EQ(info.curve.Evaluate(0.25f), 0.25f) << "the default curve is the straight line";

    engine::Engine engine;
    engine.AddSystem(std::make_unique<engine::TweenSystem>());
    info.delay = 0.1f;
    info.duration = 0.4f;
    int id = 0;
    float value = 0.0f;
    info.Setup(
        engine::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, info.duration),
        &id);
    engine.Step(0.1f);
    EXPECT_FLOAT_EQ(value, 0.0f) << "still in its delay";
    // At 0.3 seconds in all, 0.1 went to the delay, so 0.2 of the 0.4 seconds have run and the
    // value is 0.5.
    engine.Step(0.2f);
    EXPECT_NEAR(value, 0.5f, 1e-4f) << "linear: half way after half the duration";
    // One tween is killed, which proves that Setup attached the id.
    EXPECT_EQ(engine::Tweens::Kill(&id), 1);
}
