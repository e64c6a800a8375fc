/*
 * Compares animation curves and easing functions with values worked out by hand. Both groups of
 * parameterized tests run one check over many inputs, curves with an expected value per row and
 * eases with the rules they share at the ends of their range. Plain tests add the order of curve
 * keys and a few exact points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine::test {
namespace {

struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};

class CurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveTest, Evaluates) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-6f) << c.name << " at " << c.time;
}

const float INF = std::numeric_limits<float>::infinity();

// A key is time, value, in-tangent, out-tangent. Tangents are slopes, so they are multiplied by
// the length of the segment. Halfway through the in-tangent row that gives 0.5 * (0 + 1) + 0.125 *
// (0 - 4) = 0. Outside the keys the nearest key's value holds, and a curve without keys gives 0.
INSTANTIATE_TEST_SUITE_P(
    Curves, CurveTest,
    ::testing::Values(
        CurveCase{"linear", AnimationCurve::Linear(), 0.3f, 0.3f},
        CurveCase{"linear", AnimationCurve::Linear(), 0.75f, 0.75f},
        CurveCase{"linear before", AnimationCurve::Linear(), -2.0f, 0.0f},
        CurveCase{"linear after", AnimationCurve::Linear(), 3.0f, 1.0f},
        CurveCase{"ease in-out middle", AnimationCurve::EaseInOut(), 0.5f, 0.5f},
        // smoothstep: 3s^2 - 2s^3
        CurveCase{"ease in-out quarter", AnimationCurve::EaseInOut(), 0.25f, 0.15625f},
        CurveCase{"constant", AnimationCurve::Constant(0.4f), 0.6f, 0.4f},
        // 0.5 * (0 + 1) + 0.125 * (m0 - m1) with m0 = 2 * 2, m1 = 0 * 2
        CurveCase{"hermite middle", AnimationCurve{{0, 0, 0, 2}, {2, 1, 0, 0}}, 1.0f, 1.0f},
        CurveCase{"hermite in-tangent", AnimationCurve{{0, 0, 0, 0}, {1, 1, 4, 0}}, 0.5f, 0.0f},
        CurveCase{"three keys", AnimationCurve{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}, 0.75f,
                  0.5f},
        CurveCase{"keys given out of order", AnimationCurve{{1, 1, 1, 1}, {0, 0, 1, 1}}, 0.25f,
                  0.25f},
        CurveCase{"infinite tangent holds", AnimationCurve{{0, 2, 0, INF}, {1, 5, 0, 0}}, 0.9f,
                  2.0f},
        CurveCase{"empty", AnimationCurve{}, 0.5f, 0.0f},
        CurveCase{"single key", AnimationCurve{{0.5f, 7, 0, 0}}, 0.0f, 7.0f},
        CurveCase{"single key after", AnimationCurve{{0.5f, 7, 0, 0}}, 1.0f, 7.0f}));

// The keys are added at times 1, 0 and 0.5, so the second goes to the front and the third into the
// middle.
TEST(CurveKeysTest, AddKeyKeepsTimeOrder) {
    AnimationCurve curve;
    curve.AddKey({1, 1, 0, 0});
    curve.AddKey({0, 0, 0, 0});
    curve.AddKey({0.5f, 3, 0, 0});
    ASSERT_EQ(curve.keys.size(), 3u);
    EXPECT_EQ(curve.keys[0].time, 0.0f);
    EXPECT_EQ(curve.keys[1].time, 0.5f);
    EXPECT_EQ(curve.Evaluate(0.5f), 3.0f);
}

class EaseTest : public ::testing::TestWithParam<int> {};

TEST_P(EaseTest, StartsAtZeroAndEndsAtOne) {
    const auto ease = static_cast<Ease>(GetParam());
    EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(ease, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(ease, -1.0f), 0.0f, 1e-6f);  // input is clamped
    EXPECT_NEAR(Evaluate(ease, 2.0f), 1.0f, 1e-6f);
    // A point inside the range, where a formula could still divide by zero or leave its domain.
    EXPECT_TRUE(std::isfinite(Evaluate(ease, 0.37f)));
}

// The end of Range is exclusive, hence the + 1. This relies on Linear being the first value and
// InOutBounce the last; an ease placed after it would go untested.
INSTANTIATE_TEST_SUITE_P(AllEases, EaseTest,
                         ::testing::Range(static_cast<int>(Ease::Linear),
                                          static_cast<int>(Ease::InOutBounce) + 1));

// The quadratics at work: in is 0.5^2 = 0.25, out is 1 - 0.5^2 = 0.75, and in-out at a quarter is
// 2 * 0.25^2 = 0.125. OutCubic gives 1 - 0.5^3 = 0.875.
TEST(EaseValuesTest, KnownPoints) {
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutCubic, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutCubic, 0.5f), 0.875f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InSine, 0.5f), 1.0f - std::cos(0.25f * 3.14159265f));
    // The two back eases overshoot, so results may leave the range 0 to 1 even though the input is
    // clamped.
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
    // The first bounce follows 7.5625 * t^2 and touches 1 at t = 1 / 2.75, because 2.75^2 =
    // 7.5625.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutBounce, 1.0f / 2.75f), 1.0f);
}

}  // namespace
}  // namespace engine::test
