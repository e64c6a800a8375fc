#include <array>
#include <memory>
#include <type_traits>

#include "TweenFixture.h"

namespace engine::test {
namespace {

static_assert(
    InlineSetter<decltype([p = static_cast<float*>(nullptr)](float v) { *p = v; }), float>);
static_assert(!InlineSetter<TweenSetter<float>, float>);
static_assert(!InlineSetter<decltype([p = std::shared_ptr<float>()](float v) { *p = v; }), float>);

// A lambda setter is kept in the tween and called directly; it must set exactly what the
// same tween through std::function sets, in every ease, every step and at the end.
TEST_F(TweenTest, LambdaAndFunctionSettersSetTheSameValues) {
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const auto ease = static_cast<Ease>(e);
        float direct = 0.0f;
        float wrapped = 0.0f;
        Vector3 directVector(0.0f);
        Vector3 wrappedVector(0.0f);
        Color directColor(0.0f, 0.0f, 0.0f, 0.0f);
        Color wrappedColor(0.0f, 0.0f, 0.0f, 0.0f);
        Tweens::To([&] { return direct; }, [&](float v) { direct = v; }, 3.0f, 1.0f).SetEase(ease);
        Tweens::To([&] { return wrapped; }, TweenSetter<float>([&](float v) { wrapped = v; }), 3.0f,
                   1.0f)
            .SetEase(ease);
        const Vector3 endVector(1.0f, -2.0f, 5.0f);
        Tweens::To([&] { return directVector; }, [&](const Vector3& v) { directVector = v; },
                   endVector, 1.0f)
            .SetEase(ease);
        Tweens::To([&] { return wrappedVector; },
                   TweenSetter<Vector3>([&](const Vector3& v) { wrappedVector = v; }), endVector,
                   1.0f)
            .SetEase(ease);
        const Color endColor(1.0f, 0.5f, 0.25f, 1.0f);
        Tweens::To([&] { return directColor; }, [&](const Color& c) { directColor = c; }, endColor,
                   1.0f)
            .SetEase(ease);
        Tweens::To([&] { return wrappedColor; },
                   TweenSetter<Color>([&](const Color& c) { wrappedColor = c; }), endColor, 1.0f)
            .SetEase(ease);
        for (int step = 0; step < 70; ++step) {
            Advance(1.0f / 60.0f);
            ASSERT_EQ(direct, wrapped) << "ease " << e << " step " << step;
            ASSERT_EQ(directVector, wrappedVector) << "ease " << e << " step " << step;
            ASSERT_EQ(directColor.r, wrappedColor.r) << "ease " << e << " step " << step;
            ASSERT_EQ(directColor.a, wrappedColor.a) << "ease " << e << " step " << step;
        }
        EXPECT_EQ(direct, 3.0f);
        EXPECT_EQ(directVector, endVector);
        EXPECT_EQ(manager.ActiveCount(), 0u);
    }
}

// The step inlines some eases; it must agree with Evaluate to the bit.
TEST_F(TweenTest, StepSetsExactlyTheEasedValue) {
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const auto ease = static_cast<Ease>(e);
        for (int k = 1; k < 16; ++k) {
            const float t = static_cast<float>(k) / 16.0f;
            float value = 0.0f;
            Tweens::To([&] { return value; }, [&](float v) { value = v; }, 3.0f, 1.0f)
                .SetEase(ease);
            Advance(0.0f);  // reads the start value
            Advance(t);
            ASSERT_EQ(value, 3.0f * Evaluate(ease, t)) << "ease " << e << " at " << t;
            manager.KillAll();
        }
    }
}

TEST_F(TweenTest, SetterTooBigToKeepInlineStillWorks) {
    auto target = std::make_shared<std::array<float, 8>>();
    Tweens::To([] { return 0.0f; }, [target](float v) { (*target)[7] = v; }, 2.0f, 1.0f)
        .SetEase(Ease::Linear);
    Advance(0.5f);
    EXPECT_FLOAT_EQ((*target)[7], 1.0f);
}

}  // namespace
}  // namespace engine::test
