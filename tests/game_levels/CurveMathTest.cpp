/*
 * Checks the curve, path, heading, list, screen and random-range helpers against small inputs
 * whose results can be worked out by hand. Vector results go through the two ExpectNear overloads,
 * where the list version hands each sample to the single one. Tests that need scene objects build
 * an engine first, and tests on random draws set the seed first, so a run is repeatable. The seed
 * and the screen size are set through static calls, not on an object the test owns.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/Screen.h"
#include "game/common/BezieCurve.h"
#include "game/common/CustomMath.h"
#include "game/common/Extentions.h"
#include "game/common/LinearMovement.h"
#include "game/common/MinMaxValue.h"

using engine::Vector3;
using game::BezieCurve;
using game::Extentions;
using game::LinearMovement;

namespace {

using Points = std::vector<Vector3>;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// The size assertion leaves this helper before any indexing when the lengths differ, but the
// calling test goes on with its next line.
void ExpectNear(const Points& actual, const Points& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("sample " + std::to_string(i));
        ExpectNear(actual[i], expected[i]);
    }
}

}  // namespace

// Row n holds the weights for a curve of n + 1 control points, so twelve rows go with the limit of
// twelve points that ControlPointCountLimits checks.
TEST(BezieCurveTest, CoefficientRowsArePascalsTriangleUpToEleven) {
    const auto& rows = BezieCurve::BinomicalCoefficients();
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows.at(0), (std::vector<int>{1}));
    EXPECT_EQ(rows.at(3), (std::vector<int>{1, 3, 3, 1}));
    EXPECT_EQ(rows.at(11), (std::vector<int>{1, 11, 55, 165, 330, 462, 462, 330, 165, 55, 11, 1}));
}

// Times above 1 stop at the last point, while negative ones are not clamped: at -1 the line gives
// 2 * P0 - P1 = (-4, -8, 4). The arch at 0.5 weighs its points 0.25, 0.5 and 0.25, which gives (1,
// 1, 0).
TEST(BezieCurveTest, PositionForTime) {
    const Points line{{0, 0, 0}, {4, 8, -4}};
    const Points arch{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
    struct Case {
        float time;
        const Points* points;
        Vector3 expected;
    };
    const Case cases[] = {
        {0.0f, &arch, {0, 0, 0}},    {1.0f, &arch, {2, 0, 0}},  {0.5f, &arch, {1, 1, 0}},
        {0.25f, &line, {1, 2, -1}},  {3.0f, &line, {4, 8, -4}}, {1.5f, &arch, {2, 0, 0}},
        {-1.0f, &line, {-4, -8, 4}},  // negative times extrapolate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("time " + std::to_string(c.time));
        ExpectNear(BezieCurve::GetBezierPositionForTime(c.time, *c.points), c.expected);
    }
}

// No points give the origin instead of an error. Twelve points still work, and the thirteenth is
// refused because there is no coefficient row for it.
TEST(BezieCurveTest, ControlPointCountLimits) {
    ExpectNear(BezieCurve::GetBezierPositionForTime(0.5f, {}), {0, 0, 0});
    ExpectNear(BezieCurve::GetBezierPositionForTime(1.0f, Points(12, {1, 2, 3})), {1, 2, 3});
    EXPECT_THROW(BezieCurve::GetBezierPositionForTime(0.5f, Points(13)), std::out_of_range);
}

// Both ends belong to the samples, so a step of 0.25 gives five points and not four.
TEST(BezieCurveTest, SamplesReachTheEndPoint) {
    const Points line{{0, 0, 0}, {4, 0, 0}};
    ExpectNear(BezieCurve::GetPositionsByBeziePoints(line, 0.25f),
               {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    ExpectNear(BezieCurve::GetPositionsByBeziePoints(line, 0.5f),
               {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}});
    // Tenths do not add up to exactly 1 in floats; the end point is reached all the same.
    const Points tenths = BezieCurve::GetPositionsByBeziePoints(line, 0.1f);
    // Ten steps plus the start. This has to be an assertion, because back() on an empty list is
    // undefined.
    ASSERT_EQ(tenths.size(), 11u);
    ExpectNear(tenths.back(), {4, 0, 0});
}

// Zero and negative steps do not move towards 1. 1e-9f is positive but gets lost on the way:
// floats just below 1 lie about 6e-8 apart, so adding it changes nothing and a sampling loop would
// not end.
TEST(BezieCurveTest, StepsThatNeverGetThereAreRefused) {
    const Points line{{0, 0, 0}, {1, 0, 0}};
    for (float step : {0.0f, -0.5f, 1e-9f}) {
        SCOPED_TRACE(step);
        EXPECT_THROW(BezieCurve::GetPositionsByBeziePoints(line, step), std::invalid_argument);
        EXPECT_THROW(BezieCurve::RoundLine({1, 0, 0}, {1, 0, 1}, {0, 0, 0}, 0.1f, step),
                     std::invalid_argument);
    }
}

// The corner is the first argument, reached from the third and left towards the second. The curve
// starts 2 before the corner, at (8, 0, 0), and ends 2 before the second point, at (10, 0, 8).
// Halfway it is 0.25 * (8, 0, 0) + 0.5 * (10, 0, 0) + 0.25 * (10, 0, 8) = (9.5, 0, 2).
TEST(BezieCurveTest, RoundLineReplacesTheCorner) {
    ExpectNear(BezieCurve::RoundLine({10, 0, 0}, {10, 0, 10}, {0, 0, 0}, 2.0f, 0.5f),
               {{8, 0, 0}, {9.5f, 0, 2}, {10, 0, 8}});
}

// The last argument is a speed: 1.5 at speed 10 covers 15 units, 10 on the first leg and 5 on the
// second. Times before the start or past the 20 units of path stay on the nearest end.
TEST(LinearMovementTest, PositionByTime) {
    const Points path{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    EXPECT_FLOAT_EQ(LinearMovement::AllPositionDistance(path), 20.0f);
    EXPECT_FLOAT_EQ(LinearMovement::AllPositionDistance({{1, 1, 1}}), 0.0f);
    struct Case {
        float time;
        Vector3 expected;
    };
    for (const Case& c : {Case{1.5f, {10, 0, 5}}, Case{0.5f, {5, 0, 0}}, Case{5.0f, {10, 0, 10}},
                          Case{0.0f, {0, 0, 0}}, Case{-2.0f, {0, 0, 0}}}) {
        SCOPED_TRACE("time " + std::to_string(c.time));
        ExpectNear(LinearMovement::PositionBytTime(path, c.time, 10.0f), c.expected);
    }
    // A single point is a valid path of length 0, but an empty one has no position to return and
    // throws.
    EXPECT_THROW(LinearMovement::PositionBytTime({}, 1.0f, 1.0f), std::out_of_range);
    EXPECT_THROW(LinearMovement::GizmosDrawFigure({}, engine::Color::White(), true),
                 std::out_of_range);
}

// Headings are in degrees from +z, positive towards +x and negative towards -x. Height plays no
// part, so (0, 5, 1) still gives 0.
TEST(CustomMathTest, HeadingsOnTheGroundPlane) {
    EXPECT_NEAR(game::CustomMath::YAngle({1, 0, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(game::CustomMath::YAngle({0, 0, -1}), 180.0f, 1e-4f);
    EXPECT_NEAR(game::CustomMath::YAngle({-1, 0, 0}), -90.0f, 1e-4f);
    EXPECT_NEAR(game::CustomMath::YAngle({0, 5, 1}), 0.0f, 1e-4f);
    EXPECT_NEAR(game::CustomMath::YAngleBetweenPoints({2, 0, 2}, {3, 0, 3}), 45.0f, 1e-4f);
}

// Each requested value takes out one match at most, so the second "a" stays, and "d", which is not
// there, is missing from the result. AddSequence appends, so the values come back but not their
// old places.
TEST(ExtentionsTest, RemoveSequenceTakesOutFirstMatchesAndAddSequencePutsThemBack) {
    std::vector<std::string> list{"a", "b", "a", "c"};
    const std::vector<std::string> removed = Extentions::RemoveSequence(list, {"a", "d", "c"});
    EXPECT_EQ(list, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(removed, (std::vector<std::string>{"a", "c"}));
    Extentions::AddSequence(list, removed);
    EXPECT_EQ(list, (std::vector<std::string>{"b", "a", "a", "c"}));
}

// Comparing the set of drawn values checks two things at once: each element turns up, and nothing
// else does.
TEST(ExtentionsTest, RandomValueDrawsEveryElementAndFailsOnEmpty) {
    engine::Random::InitState(7);
    const std::vector<int> list{1, 2, 3};
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) {
        seen.insert(Extentions::RandomValue(list));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    std::vector<int> empty;
    EXPECT_THROW(Extentions::RandomValue(empty), std::out_of_range);
}

TEST(ExtentionsTest, ContainsIsFalseWhenTheFirstMatchIsNull) {
    // Declared before the handles, so it is destroyed after them.
    engine::Engine engine;
    auto a = engine::SceneObject::Create("a");
    auto b = engine::SceneObject::Create("b");
    std::vector<engine::Handle<engine::SceneObject>> list{a, b};
    EXPECT_TRUE(Extentions::Contains(list, [](const auto& h) { return h && h->Name() == "b"; }));
    EXPECT_FALSE(Extentions::Contains(list, [](const auto& h) { return h && h->Name() == "c"; }));
    // The list keeps its handle to a, which tests false from here on.
    engine::DestroyImmediate(a);
    // The first match is the destroyed one.
    EXPECT_FALSE(Extentions::Contains(list, [](const auto&) { return true; }));
    // Plain values have no null state, so a found 0 still counts as contained.
    EXPECT_TRUE(Extentions::Contains(std::vector<int>{0, 1}, [](int v) { return v == 0; }));
}

// The list is emptied at once, but the objects live until the frame ends in Step. What goes is the
// owning object, not just the MeshFilter in the list.
TEST(ExtentionsTest, RemoveAllFromSceneDestroysAtTheEndOfTheFrame) {
    engine::Engine engine;
    std::vector<engine::Handle<engine::SceneObject>> objects;
    std::vector<engine::Handle<engine::MeshFilter>> list;
    for (const char* name : {"a", "b", "c"}) {
        auto object = engine::SceneObject::Create(name);
        objects.push_back(object);
        list.push_back(object->AddComponent<engine::MeshFilter>());
    }
    engine::DestroyImmediate(objects[1]);  // already gone: passed over

    Extentions::RemoveAllFromScene(list);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(objects[0] && objects[2]);
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(objects[0] || objects[2]);
}

TEST(ExtentionsTest, ScreenToPointIsAFractionOfTheScreen) {
    engine::Screen::SetSize(500, 1000);
    const engine::Vector2 point = Extentions::ScreenToPoint({50.0f, -250.0f});
    // The size is put back as soon as the result is taken, so the tests that follow do not run
    // with 500 by 1000. The point is 50 / 500 = 0.1 and -250 / 1000 = -0.25, with the sign kept.
    engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    EXPECT_FLOAT_EQ(point.x, 0.1f);
    EXPECT_FLOAT_EQ(point.y, -0.25f);
}

// Equal ends must give back exactly that value, hence the exact comparison for 2.5.
TEST(MinMaxValueTest, DrawsInsideTheRangeWithBothEnds) {
    engine::Random::InitState(3);
    const game::MinMaxValue same{2.5f, 2.5f};
    const game::MinMaxValue range{-1.0f, 1.0f};
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(same.RandomValue(), 2.5f);
        const float value = range.RandomValue();
        EXPECT_GE(value, -1.0f);
        EXPECT_LE(value, 1.0f);
    }
}
