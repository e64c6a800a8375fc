/*
 * Tests drawing by hand with LineDrawer and computing guide lines with Lines. The drawer is fed a
 * start through Initialize and then relative moves through AddToPosition; a line's last point is a
 * live tip that follows the moves, and it is committed once it is far enough from the point before
 * it. Marker and pen follow that tip, and ResetLine hands the lines over to tweens that fade and
 * destroy them, so those tests must step the engine. Lines needs no stepping: it samples an
 * ellipse, a curve or a ray in percent steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/scene_render/LineRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "game/presentation/lines/LineDrawer.h"
#include "game/presentation/lines/Lines.h"

namespace game::test {
namespace {

using engine::Vector3;
constexpr float STEP = 0.05f;

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class LineDrawerTest : public ::testing::Test {
  protected:
    // The drawer's object stays inactive while its fields are filled in, so the component first
    // becomes active with its prefab, marker and pen in place. The numbers are powers of two where
    // points are compared exactly: 0.5, 0.25 and 0.125 have no rounding error as floats.
    LineDrawerTest() {
        engine->AddSystem(std::make_unique<engine::TweenSystem>());
        auto lineRoot = std::make_unique<engine::SceneObject>("Line");
        auto line = lineRoot->AddComponent<engine::LineRenderer>();
        line->material = std::make_shared<engine::Material>();
        line->material->SetColor("_Color", {0.1f, 0.2f, 0.9f, 1.0f});
        template_ = std::make_shared<engine::Prefab>(std::move(lineRoot));

        auto object = engine::SceneObject::Create("Drawer");
        object->SetActive(false);
        marker = engine::SceneObject::Create("Marker", object);
        marker->SetActive(false);
        pen = engine::SceneObject::Create("Pen", object);
        drawer = object->AddComponent<LineDrawer>();
        drawer->lineRendererPrefab = template_;
        drawer->maxUnionSize = 0.5f;
        drawer->yPosition = 0.25f;
        drawer->hideLineAnimationInfo.duration = 0.5f;
        drawer->roundDistance = 0.125f;
        drawer->roundStep = 0.5f;
        drawer->lastObject = marker;
        drawer->offset = 0.5f;
        drawer->feltPenObject = pen;
        drawer->feltPenOffset = {0.0f, 1.0f, 0.0f};
        object->SetActive(true);
    }

    size_t Count(int line = 0) const { return drawer->GetPositions(line).size(); }

    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    std::shared_ptr<engine::Prefab> template_;
    engine::Handle<engine::SceneObject> marker;
    engine::Handle<engine::SceneObject> pen;
    engine::Handle<LineDrawer> drawer;
};

TEST_F(LineDrawerTest, StartsEmptyWithThePenHidden) {
    EXPECT_EQ(drawer->LineDrawerNumber(), -1);
    EXPECT_TRUE(drawer->LineRenders().empty());
    // The fixture leaves the pen switched on, so it is the drawer that hides it on activation.
    EXPECT_FALSE(pen->ActiveSelf());
}

TEST_F(LineDrawerTest, InitializeStartsALineOfTwoPointsAtTheDrawingHeight) {
    drawer->Initialize({1.0f, 9.0f, 2.0f});
    EXPECT_EQ(drawer->LineDrawerNumber(), 0);
    // The height 9 is replaced by yPosition. The second point is the live tip, which starts on top
    // of the first.
    EXPECT_EQ(drawer->GetPositions(0), (std::vector<Vector3>{{1, 0.25f, 2}, {1, 0.25f, 2}}));
    EXPECT_EQ(drawer->BeginPosition(), Vector3(1, 0.25f, 2));
    EXPECT_EQ(drawer->LastPosition(), Vector3(1, 0.25f, 2));
}

TEST_F(LineDrawerTest, AShortStepOnlyMovesTheLivePoint) {
    drawer->Initialize({0, 0, 0});
    // The argument is a move, not a position. Its length on the ground is about 0.22, below
    // maxUnionSize 0.5, so nothing is committed.
    drawer->AddToPosition({0.2f, 5.0f, 0.1f});
    EXPECT_EQ(Count(), 2u);
    EXPECT_EQ(drawer->GetPositions(0).back(), Vector3(0.2f, 0.25f, 0.1f)) << "y is ignored";
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_TRUE(pen->ActiveSelf()) << "the line has two points";
    ExpectNear(pen->Position(), Vector3(0.2f, 1.25f, 0.1f), "pen at the tip plus its offset");
}

TEST_F(LineDrawerTest, StepsOfExactlyTheUnionSizeCommitEachTime) {
    drawer->Initialize({0, 0, 0});
    // The limit is inclusive: a tip exactly 0.5 from the last committed point commits, and a new
    // live point starts on the same spot.
    for (int i = 1; i <= 3; ++i) {
        drawer->AddToPosition({0.5f, 0, 0});
        // Straight on, so rounding adds arc points on the line itself; the live point is new.
        EXPECT_EQ(drawer->GetPositions(0).back(), Vector3(0.5f * static_cast<float>(i), 0.25f, 0));
    }
    EXPECT_GT(Count(), 4u);
    // Just below the size: no commit.
    const size_t before = Count();
    drawer->AddToPosition({0.49f, 0, 0});
    EXPECT_EQ(Count(), before);
}

TEST_F(LineDrawerTest, TheFirstCommitDoesNoRoundingAndTheNextRoundsItsCorner) {
    drawer->Initialize({0, 0, 0});
    drawer->AddToPosition({0.5f, 0, 0});
    EXPECT_EQ(drawer->GetPositions(0),
              (std::vector<Vector3>{{0, 0.25f, 0}, {0.5f, 0.25f, 0}, {0.5f, 0.25f, 0}}));
    drawer->AddToPosition({0, 0, 0.5f});
    const std::vector<Vector3> points = drawer->GetPositions(0);
    // p0, the arc at t = 0, 0.5, 1 around the corner (0.5, 0), the corner's far end, and the
    // new live point.
    ASSERT_EQ(points.size(), 6u);
    ExpectNear(points[0], {0, 0.25f, 0});
    ExpectNear(points[1], {0.375f, 0.25f, 0});
    ExpectNear(points[2], {0.46875f, 0.25f, 0.09375f});
    ExpectNear(points[3], {0.5f, 0.25f, 0.375f});
    ExpectNear(points[4], {0.5f, 0.25f, 0.5f});
    ExpectNear(points[5], {0.5f, 0.25f, 0.5f});
}

TEST_F(LineDrawerTest, WithoutARoundingStepCornersStaySharp) {
    // A step of zero turns rounding off, leaving the start, the corner, the far end and the live
    // point.
    drawer->roundStep = 0.0f;
    drawer->Initialize({0, 0, 0});
    drawer->AddToPosition({0.5f, 0, 0});
    drawer->AddToPosition({0, 0, 0.5f});
    EXPECT_EQ(Count(), 4u);
}

TEST_F(LineDrawerTest, TheMarkerFacesTheDrawingDirectionAheadOfTheTip) {
    drawer->Initialize({0, 0, 0});
    drawer->AddToPosition({0.3f, 0, 0});
    // The tip is at 0.3 and the marker sits offset 0.5 further along the direction, at 0.8. Yaw
    // counts from +z towards +x, so drawing along +x gives 90 degrees.
    ExpectNear(marker->Position(), {0.8f, 0.25f, 0});
    EXPECT_NEAR(marker->EulerAngles().y, 90.0f, 1e-3f);
    drawer->AddToPosition({0, 0, -0.2f});
    // From the second-last point (0, 0) to (0.3, -0.2).
    EXPECT_NEAR(marker->EulerAngles().y, 360.0f + std::atan2(0.3f, -0.2f) * 57.29578f - 360.0f,
                1e-2f);
}

TEST_F(LineDrawerTest, ResetLineFadesEveryLineAndDestroysThemWhenTheFadesEnd) {
    std::vector<engine::Handle<engine::LineRenderer>> lines;
    for (int i = 0; i < 3; ++i) {
        drawer->Initialize({static_cast<float>(i), 0, 0});
        drawer->AddToPosition({0.2f, 0, 0});
        lines.push_back(drawer->LineRenders().back());
    }
    ASSERT_EQ(drawer->LineDrawerNumber(), 2);
    drawer->ResetLine();
    EXPECT_TRUE(drawer->LineRenders().empty()) << "the list is empty at once";
    EXPECT_EQ(drawer->LineDrawerNumber(), -1);
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_EQ(drawer->LastPosition(), Vector3(0.0f));
    // One step of 0.25 s is half of the 0.5 s fade, so alpha must lie strictly between its two
    // ends.
    engine->Step(STEP * 5);
    for (const auto& line : lines) {
        ASSERT_TRUE(line);
        const float alpha = line->DrawColor().a;
        EXPECT_GT(alpha, 0.0f);
        EXPECT_LT(alpha, 1.0f);
    }
    EXPECT_EQ(
        template_->Root().GetComponent<engine::LineRenderer>()->material->GetColor("_Color").a,
        1.0f)
        << "each line fades its own copy of the material";
    // Six more steps bring the total to 0.55 s, just past the end of the fade, after which the
    // handles no longer point to anything.
    for (int i = 0; i < 6; ++i) {
        engine->Step(STEP);
    }
    for (const auto& line : lines) {
        EXPECT_FALSE(line);
    }
}

TEST_F(LineDrawerTest, ChangeFirstPositionMovesOnlyTheFirstLineAndNotForAHeightChange) {
    drawer->Initialize({0, 0, 0});
    drawer->AddToPosition({0.2f, 0, 0});
    drawer->Initialize({5, 0, 5});
    const auto first = drawer->GetPositions(0);
    const auto second = drawer->GetPositions(1);
    drawer->ChangeFirstPosition({0, 7, 0});
    EXPECT_EQ(drawer->GetPositions(0), first);
    // The whole line shifts, not just its start: (0, 0) becomes (1, -1) and the tip (0.2, 0)
    // becomes (1.2, -1). The height keeps coming from yPosition.
    drawer->ChangeFirstPosition({1, 0, -1});
    EXPECT_EQ(drawer->GetPositions(0), (std::vector<Vector3>{{1, 0.25f, -1}, {1.2f, 0.25f, -1}}));
    EXPECT_EQ(drawer->GetPositions(1), second);
    EXPECT_EQ(drawer->BeginPosition(), Vector3(1, 0.25f, -1));
}

TEST_F(LineDrawerTest, CallsBeforeAnyLineAreRefusedWithoutHarm) {
    // Without a line a move is ignored, while asking for the points of a line that does not exist
    // throws.
    drawer->AddToPosition({1, 0, 0});
    EXPECT_EQ(drawer->LastPosition(), Vector3(0.0f));
    EXPECT_THROW(drawer->GetPositions(0), std::out_of_range);
    drawer->ResetLine();
    EXPECT_EQ(drawer->LineDrawerNumber(), -1);
}

TEST(LineDrawer, PasteStretchesAnObjectBetweenTwoPoints) {
    engine::Engine engine;
    auto object = engine::SceneObject::Create("Bar");
    object->SetLocalScale({0.1f, 0.2f, 1.0f});
    // The distance is 5 by the 3-4-5 triangle and becomes the z scale; x and y scale stay as they
    // were. The object sits at the midpoint, with the last argument as its height.
    LineDrawer::PasteObjectBetweenPositions(*object, {0, 0, 0}, {3, 0, 4}, 0.5f);
    ExpectNear(object->Position(), {1.5f, 0.5f, 2.0f});
    ExpectNear(object->LocalScale(), {0.1f, 0.2f, 5.0f});
    ExpectNear(object->Forward(), Vector3(0.6f, 0.0f, 0.8f), "z runs from one point to the other");
}

TEST(Lines, AnEllipseClosesOnItsFirstPoint) {
    Lines lines;
    lines.isEllipse = true;
    lines.ellipsePosition = {1, 0, 2};
    lines.a = 3;
    lines.b = 1;
    lines.yPosition = 0.5f;
    // Steps of 10 percent from 0 to 100 inclusive give 11 points. Point 5 is half a turn from the
    // start, so x = 1 - 3 = -2.
    lines.step = 10;
    const auto points = lines.GetPositions();
    ASSERT_EQ(points.size(), 11u);
    ExpectNear(points.front(), {4, 0.5f, 2});
    ExpectNear(points.back(), points.front());
    ExpectNear(points[5], {-2, 0.5f, 2});
}

TEST(Lines, ACurveAndARayAreSampledByPercentSteps) {
    Lines curve;
    // At t = 0.5 the quadratic curve gives x = 0.5 * 1 + 0.25 * 2 = 1 and z = 0.5 * 2 = 1. The
    // control points' height 9 is dropped in favour of yPosition.
    curve.beziePoints = {{0, 9, 0}, {1, 9, 2}, {2, 9, 0}};
    curve.step = 50;
    curve.yPosition = 1.0f;
    EXPECT_EQ(curve.GetPositions(), (std::vector<Vector3>{{0, 1, 0}, {1, 1, 1}, {2, 1, 0}}));

    Lines ray;
    ray.useAngle = true;
    ray.beziePoints = {{1, 0, 1}};
    ray.magnitude = 4.0f;
    // The angle counts from +x towards +z, so 90 degrees with length 4 leads from (1, 1) to (1,
    // 5).
    ray.angle = 90.0f;
    ray.step = 25;
    const auto points = ray.GetPositions();
    ASSERT_EQ(points.size(), 5u);
    ExpectNear(points.back(), {1, 0, 5});

    Lines none;
    EXPECT_TRUE(none.GetPositions().empty()) << "step 0 never ends";
    engine::Engine engine;
    auto line = engine::SceneObject::Create("Guide")->AddComponent<engine::LineRenderer>();
    none.beziePoints = {{0, 0, 0}, {1, 0, 0}};
    // DrawLine raises a step of 0 to 1 and keeps that value in the object, so 0 to 100 percent
    // gives 101 points.
    none.DrawLine(*line);
    EXPECT_EQ(none.step, 1);
    EXPECT_EQ(line->PositionCount(), 101);
}

}  // namespace
}  // namespace game::test
