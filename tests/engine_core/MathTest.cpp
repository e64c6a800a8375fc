/*
 * Checks the conventions that the math helpers promise: axis directions and order of Euler
 * rotations, the range of angles read back, and the edge cases of the scalar and vector helpers.
 * Results are compared with a tolerance where rounding can creep in, and exactly where a helper
 * must return a fixed value.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace engine;

TEST(Math, EulerConventions) {
    // A quarter turn about y maps +z to +x; about x it maps +y to +z (left-handed, y up).
    EXPECT_TRUE(Math::Approximately(Math::Euler({0, 90, 0}) * Vector3(0, 0, 1), {1, 0, 0}));
    EXPECT_TRUE(Math::Approximately(Math::Euler({90, 0, 0}) * Vector3(0, 1, 0), {0, 0, 1}));
    EXPECT_TRUE(Math::Approximately(Math::Euler({0, 0, 90}) * Vector3(1, 0, 0), {0, 1, 0}));
    // z is applied first, then x, then y.
    const Quaternion combined = Math::Euler({30, 40, 50});
    // A product of quaternions applies its rightmost factor first, so this reads z (50), then x
    // (30), then y (40).
    const Quaternion manual = Math::AngleAxis(40, {0, 1, 0}) * Math::AngleAxis(30, {1, 0, 0}) *
                              Math::AngleAxis(50, {0, 0, 1});
    EXPECT_TRUE(Math::Approximately(combined * Vector3(1, 2, 3), manual * Vector3(1, 2, 3)));
}

TEST(Math, EulerReadsBackIn0To360) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 450, 0}, {0, 90, 0}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Angles come back wrapped into 0 to 360: -10 returns as 350, and 450 as 450 - 360 = 90.
        const Vector3 e = Math::ToEuler(Math::Euler(c.in));
        EXPECT_NEAR(e.x, c.out.x, 1e-3f) << c.in.x << " " << c.in.y << " " << c.in.z;
        EXPECT_NEAR(e.y, c.out.y, 1e-3f);
        EXPECT_NEAR(e.z, c.out.z, 1e-3f);
    }
}

TEST(Math, ScalarHelpers) {
    EXPECT_TRUE(Math::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Math::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Math::Approximately(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(Math::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    // The factor is clamped to 1, so 2.0 gives the end value and not 20.
    EXPECT_FLOAT_EQ(Math::Lerp(0, 10, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(Math::InverseLerp(2, 4, 3), 0.5f);
    // Equal ends would mean dividing by zero; the answer is 0 instead.
    EXPECT_FLOAT_EQ(Math::InverseLerp(2, 2, 3), 0.0f);
    // Halves round to the nearest even number: 2.5 to 2, 3.5 to 4, -2.5 to -2.
    EXPECT_EQ(Math::RoundToInt(2.5f), 2);
    EXPECT_EQ(Math::RoundToInt(3.5f), 4);
    EXPECT_EQ(Math::RoundToInt(-2.5f), -2);
    // A vector this short has no usable direction and becomes exactly zero.
    EXPECT_EQ(Math::Normalized({0.000001f, 0, 0}), Vector3(0.0f));
    EXPECT_TRUE(Math::Approximately(Math::Normalized({3, 0, 4}), {0.6f, 0, 0.8f}));
}
