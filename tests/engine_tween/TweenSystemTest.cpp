/*
 * Runs the tween system inside an engine's own frame loop and checks that a time scale of zero
 * holds a scaled tween still while an unscaled one moves on.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

using namespace engine;

TEST(TweenSystem, StepsTweensInTheFrameLoopOnScaledAndUnscaledTime) {
    Engine engine;
    engine.AddSystem(std::make_unique<TweenSystem>());
    float scaled = 0.0f;
    float unscaled = 0.0f;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Time::SetTimeScale(0.0f);
    engine.Step(0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    Time::SetTimeScale(1.0f);
    // The unscaled tween reaches 0.5 + 0.5 = 1 s here, the scaled one half.
    engine.Step(0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.5f);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
}
