/*
 * These tests feed pointer events straight into DragController and check the steps it publishes.
 * In the usual mode a step comes from the event's delta, while in the under-finger mode it is the
 * movement of the point where the pointer's ray meets the ground. The fixture builds a camera and
 * a ground box for those rays and records the published steps in order. The mode flag and screen
 * size are global, so the destructor resets both.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/graphics/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/EngineSetup.h"
#include "game/board/DragController.h"

namespace game::test {
namespace {

class DragControllerTest : public ::testing::Test {
  protected:
    DragControllerTest() {
        engine::Screen::SetSize(1000, 2000);
        auto cameraObject = engine::SceneObject::Create("Camera");
        // From ten units up and ten back, a 45 degree pitch aims at the origin, so the screen
        // centre (500, 1000) lands there.
        cameraObject->SetPosition({0, 10, -10});
        cameraObject->SetEulerAngles({45, 0, 0});
        camera = cameraObject->AddComponent<engine::Camera>();
        ground = engine::SceneObject::Create("Ground");
        auto box = ground->AddComponent<engine::BoxCollider>();
        box->size = {100, 1, 100};
        // The box is one unit high, so lowering it by half a unit puts its top at y = 0.
        ground->SetPosition({0, -0.5f, 0});

        auto object = engine::SceneObject::Create("Drag");
        // The fields are filled in before activation, which is when the component first sees them.
        object->SetActive(false);
        drag = object->AddComponent<DragController>();
        drag->usualSensor = {2, 3};
        drag->minDragForActive = 0.01f;
        // A mask of -1 has all bits set, so no layer is left out.
        drag->layerMask = -1;
        drag->mainCamera = camera;
        drag->dragGroundObject = ground;
        drag->defaultZOffset = 0.5f;
        object->SetActive(true);
        steps = engine::Subscription<engine::Vector2>(
            DragController::OnProcessDrag, [this](engine::Vector2 v) { published.push_back(v); });
    }
    ~DragControllerTest() override {
        DragController::SetUseUnderFingerDrag(false);
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    }

    engine::PointerEventData Event(engine::Vector2 position, engine::Vector2 delta) {
        engine::PointerEventData data;
        data.position = position;
        data.delta = delta;
        return data;
    }

    engine::Engine engine;
    engine::Handle<engine::Camera> camera;
    engine::Handle<engine::SceneObject> ground;
    engine::Handle<DragController> drag;
    std::vector<engine::Vector2> published;
    // Declared after the vector it fills, so it unsubscribes before that vector is destroyed.
    engine::Subscription<engine::Vector2> steps;
};

TEST_F(DragControllerTest, StepsInsideTheDeadZoneAreDropped) {
    EXPECT_EQ(drag->Sensor(), engine::Vector2(2, 3));
    // Deltas are measured as a share of the screen: 5 / 1000 = 0.005 is below the 0.01 limit and
    // is dropped, while 20 / 1000 = 0.02 passes and is multiplied by the sensor's 2 to give 0.04.
    drag->OnDrag(Event({500, 1000}, {5, 0}));
    EXPECT_TRUE(published.empty()) << "0.005 of the screen";
    drag->OnDrag(Event({500, 1000}, {20, 0}));
    ASSERT_EQ(published.size(), 1u);
    EXPECT_NEAR(published[0].x, 0.02f * 2, 1e-6f);
    EXPECT_FLOAT_EQ(published[0].y, 0.0f);
}

TEST_F(DragControllerTest, BeginPublishesTheUnitDirectionTimesTheOffset) {
    int begun = 0, ended = 0;
    engine::Subscription<> b(DragController::OnDragBegin, [&] { ++begun; });
    engine::Subscription<> e(DragController::OnDragEnd, [&] { ++ended; });
    // The delta (3, 4) has length 5, so its direction is (0.6, 0.8), and the offset of 0.5 makes
    // it (0.3, 0.4). The sensor plays no part here.
    drag->OnBeginDrag(Event({500, 1000}, {3, 4}));
    // A zero delta has no direction to normalize. It still publishes a step and raises the begin
    // event, while the end publishes no step.
    drag->OnBeginDrag(Event({500, 1000}, {0, 0}));
    drag->OnEndDrag(Event({500, 1000}, {0, 0}));
    ASSERT_EQ(published.size(), 2u);
    EXPECT_NEAR(published[0].x, 0.3f, 1e-6f);
    EXPECT_NEAR(published[0].y, 0.4f, 1e-6f);
    EXPECT_EQ(published[1], engine::Vector2(0.0f)) << "a zero delta stays zero";
    EXPECT_EQ(begun, 2);
    EXPECT_EQ(ended, 1);
}

TEST_F(DragControllerTest, UnderFingerStepsFollowTheGroundPoint) {
    DragController::SetUseUnderFingerDrag(true);
    // Beginning records the ground point that later steps are measured from. It also publishes a
    // step of its own, so the drag's step is at index 1.
    drag->OnBeginDrag(Event({500, 1000}, {0, 0}));
    const engine::Vector3 start = drag->LastMousePosition();
    EXPECT_NEAR(start.y, 0.0f, 1e-4f) << "on the ground top";
    drag->OnDrag(Event({700, 1000}, {200, 0}));
    ASSERT_EQ(published.size(), 2u);
    EXPECT_GT(published[1].x, 0.0f) << "dragging right moves right on the ground";
    // The step is two-dimensional, and its y carries the movement along the world's z axis.
    EXPECT_NEAR(published[1].y, drag->LastMousePosition().z - start.z, 1e-5f);
}

TEST_F(DragControllerTest, AMissedGroundRayPublishesAZeroStep) {
    DragController::SetUseUnderFingerDrag(true);
    drag->OnBeginDrag(Event({500, 1000}, {0, 0}));
    const engine::Vector3 before = drag->LastMousePosition();
    ground->SetActive(false);  // nothing under the finger any more
    // The delta is far outside the dead zone, so the zero comes from the missed ray. The last
    // ground point is kept, and a step is published all the same.
    drag->OnDrag(Event({500, 1300}, {0, 300}));
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[1], engine::Vector2(0.0f));
    EXPECT_EQ(drag->LastMousePosition(), before);
}

TEST_F(DragControllerTest, PressKeepsTheTapAndSensorsSwitch) {
    drag->OnPointerDown(Event({12, 34}, {0, 0}));
    EXPECT_EQ(drag->TapPosition(), engine::Vector2(12, 34));
    // The new sensor replaces the active one but leaves usualSensor as it was, so the default can
    // be restored below.
    drag->SetNewSensor({5, 6});
    EXPECT_EQ(drag->Sensor(), engine::Vector2(5, 6));
    drag->SetDefaultSensor();
    EXPECT_EQ(drag->Sensor(), engine::Vector2(2, 3));
}

}  // namespace
}  // namespace game::test
