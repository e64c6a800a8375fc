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

// The same tween twice over one kind of value: once with a lambda setter (kept in the
// tween), once with the setter wrapped in std::function.
template <class T>
struct SetterPair {
    SetterPair(const T& start, const T& end, Ease ease) : direct(start), wrapped(start) {
        Tweens::To([this] { return direct; }, [this](const T& v) { direct = v; }, end, 1.0f)
            .SetEase(ease);
        Tweens::To([this] { return wrapped; }, TweenSetter<T>([this](const T& v) { wrapped = v; }),
                   end, 1.0f)
            .SetEase(ease);
    }
    SetterPair(const SetterPair&) = delete;
    SetterPair& operator=(const SetterPair&) = delete;

    T direct;
    T wrapped;
};

// A lambda setter is kept in the tween and called directly; it must set exactly what the
// same tween through std::function sets, in every ease, every step and at the end.
TEST_F(TweenTest, LambdaAndFunctionSettersSetTheSameValues) {
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const auto ease = static_cast<Ease>(e);
        const Vector3 endVector(1.0f, -2.0f, 5.0f);
        const Color endColor(1.0f, 0.5f, 0.25f, 1.0f);
        SetterPair<float> number(0.0f, 3.0f, ease);
        SetterPair<Vector3> vector(Vector3(0.0f), endVector, ease);
        SetterPair<Color> color(Color(0.0f, 0.0f, 0.0f, 0.0f), endColor, ease);
        for (int step = 0; step < 70; ++step) {
            Advance(1.0f / 60.0f);
            ASSERT_EQ(number.direct, number.wrapped) << "ease " << e << " step " << step;
            ASSERT_EQ(vector.direct, vector.wrapped) << "ease " << e << " step " << step;
            ASSERT_EQ(color.direct, color.wrapped) << "ease " << e << " step " << step;
        }
        EXPECT_EQ(number.direct, 3.0f);
        EXPECT_EQ(vector.direct, endVector);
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
