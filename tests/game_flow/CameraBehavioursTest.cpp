/*
 * Checks four camera and movement components in a real engine that is stepped by hand. A shared
 * fixture sets up the engine systems, and two derived fixtures add a rigidbody with an angle
 * component, or a walker whose child carries an animator. The tests change the screen size or an
 * object's position, step the engine, then read back the field of view, heading or animator speed.
 * The screen size outlives a single test, so the base fixture restores it on teardown.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Screen.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/EngineSetup.h"
#include "engine/tween/Tweens.h"
#include "game/levels/LevelManager.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/camera/CameraScaler.h"
#include "game/presentation/camera/UpdateAngleByPosition.h"
#include "game/presentation/camera/UpdateAnimatorSpeedByPosition.h"

namespace game::test {
namespace {

constexpr float STEP = 1.0f / 60.0f;

class CameraBehavioursTest : public ::testing::Test {
  protected:
    // The engine member is fully built before this body runs, so systems can be added to it here.
    // Derived fixtures create their objects later still, with the systems already in place.
    CameraBehavioursTest() { engine::AddStandardSystems(engine); }
    ~CameraBehavioursTest() override {
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    }

    // Made inactive, filled in and then activated, as content is.
    engine::Handle<CameraScaler> MakeScaler(engine::Handle<engine::Camera> camera) {
        auto object = engine::SceneObject::Create("Scaler");
        object->SetActive(false);
        auto scaler = object->AddComponent<CameraScaler>();
        // The camera list has to be filled before activation, because the scaling is expected as
        // soon as this function returns, with no engine step in between.
        scaler->mainCameras = {camera};
        object->SetActive(true);
        return scaler;
    }

    engine::Engine engine;
};

TEST_F(CameraBehavioursTest, ScalerFollowsTheScreenShapeOnce) {
    struct Case {
        int width, height;
        float factor;
    };
    // The factor compares height over width with that of 1080x1920. For 1080x2340 it is 2340 /
    // 1920 = 1.21875, and for 1536x2048 it is (4/3) / (16/9) = 0.75. Both landscape sizes would
    // come out lower by that formula but are expected to stop at 0.75.
    for (const Case& c :
         {Case{1080, 1920, 1.0f}, Case{1080, 2340, 1.21875f}, Case{1536, 2048, 0.75f},
          // A landscape desktop window keeps the tablet's view, the board's height in sight.
          Case{1920, 1080, 0.75f}, Case{2048, 1536, 0.75f}}) {
        engine::Screen::SetSize(c.width, c.height);
        // Each case gets a new camera and scaler, made after the size is set, because a scaler
        // applies the shape just once.
        auto camera = engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>();
        camera->fieldOfView = 40.0f;
        MakeScaler(camera);
        EXPECT_NEAR(camera->fieldOfView, 40.0f * c.factor, 1e-4f) << c.width << "x" << c.height;
        // A square screen would call for another factor, so an unchanged value after the step
        // shows that the scaler does not react to later size changes.
        engine::Screen::SetSize(1000, 1000);
        engine.Step(STEP);
        EXPECT_NEAR(camera->fieldOfView, 40.0f * c.factor, 1e-4f) << "not followed later";
    }
}

TEST_F(CameraBehavioursTest, ControllerKeepsTheScaledFieldOfViewAndClearsItsTweensOnANewLevel) {
    engine::Screen::SetSize(1080, 2340);
    auto camera = engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->fieldOfView = 40.0f;
    MakeScaler(camera);
    auto controller = engine::SceneObject::Create("Cameras")->AddComponent<CameraController>();
    controller->cameras = {camera};
    // The controller receives its cameras only after it was added to an active object, so a frame
    // runs before its default is read. That default must be the scaled 40 * 1.21875 = 48.75, not
    // the raw 40.
    engine.Step(STEP);
    EXPECT_NEAR(controller->DefaultFieldOfView(), 48.75f, 1e-4f);

    float value = 0;
    // The tween lasts 5 seconds and no time passes before the check, so it cannot have finished by
    // itself. The controller's pointer is its id, which is how the level event finds it.
    engine::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 5.0f)
        .SetId(controller.Get());
    LevelManager::OnLevelInitialized.Raise(ChunkType::Game);
    EXPECT_FALSE(engine::Tweens::IsTweening(controller.Get()));
}

class AngleTest : public CameraBehavioursTest {
  protected:
    AngleTest() {
        auto object = engine::SceneObject::Create("Body");
        body = object->AddComponent<engine::Rigidbody>();
        angle = object->AddComponent<UpdateAngleByPosition>();
        angle->mainRigidbody = body;
    }
    // The turn about the vertical axis in degrees: movement along +X reads 90, along -Z 180.
    float Heading() const { return engine::Math::ToEuler(body->Rotation()).y; }

    engine::Handle<engine::Rigidbody> body;
    engine::Handle<UpdateAngleByPosition> angle;
};

TEST_F(AngleTest, StartWhileSamplingKeepsTheFirstPosition) {
    angle->StartUpdateAngle();
    // The body has moved by the second start. Had that start sampled again, the previous position
    // would be (1, 0, 0) instead of the origin.
    body->SetPosition({1, 0, 0});
    angle->StartUpdateAngle();
    EXPECT_EQ(angle->PreviousPosition(), engine::Vector3(0.0f));
}

TEST_F(AngleTest, MovingAlongMinusZTurnsToHalfARound) {
    angle->StartUpdateAngle();
    // Thirty frames of 0.1 cover 3 units in half a second. The body moves on every frame, so each
    // sample sees the same direction.
    for (int i = 0; i < 30; ++i) {
        body->SetPosition(body->Position() + engine::Vector3(0, 0, -0.1f));
        engine.Step(STEP);
    }
    EXPECT_NEAR(std::abs(Heading() - 180.0f), 0.0f, 0.5f);
}

TEST_F(AngleTest, StandingStillKeepsTheHeadingAndStopEndsSampling) {
    angle->StartUpdateAngle();
    body->SetPosition({1, 0, 0});
    // Only the first of these frames can see the move along +X. The rest sample a body at rest,
    // whose zero displacement must not reset the heading of 90.
    for (int i = 0; i < 20; ++i) {
        engine.Step(STEP);
    }
    EXPECT_NEAR(Heading(), 90.0f, 0.5f);
    angle->StopUpdateAngle();
    // From (1, 0, 0) this is a move along -Z, which would turn the body to 180 if sampling were
    // still on.
    body->SetPosition({1, 0, -5});
    for (int i = 0; i < 20; ++i) {
        engine.Step(STEP);
    }
    EXPECT_NEAR(Heading(), 90.0f, 0.5f);
}

class SpeedTest : public CameraBehavioursTest {
  protected:
    SpeedTest() {
        auto object = engine::SceneObject::Create("Walker");
        // The player moves a child: the walker's own placement is the sampled one.
        auto model = engine::SceneObject::Create("Model");
        model->SetParent(object, false);
        animator = model->AddComponent<engine::Animator>();
        // The first key leaves its position at the default, so the track lifts the model from 0 to
        // 1 in y over one second.
        animator->keys = {engine::AnimationKey{.time = 0.0f},
                          engine::AnimationKey{.time = 1.0f, .position = {0, 1, 0}}};
        speed = object->AddComponent<UpdateAnimatorSpeedByPosition>();
        speed->animator = animator;
        // Sampling begins with the walker at its starting place, so the first Move in a test is
        // measured from there.
        speed->StartUpdateSpeed();
    }
    void Move(const engine::Vector3& by) {
        // One displacement is followed by exactly one step, so each call is the movement of a
        // single frame.
        speed->Owner().SetPosition(speed->Owner().Position() + by);
        engine.Step(STEP);
    }

    engine::Handle<engine::Animator> animator;
    engine::Handle<UpdateAnimatorSpeedByPosition> speed;
};

TEST_F(SpeedTest, SpeedIsTheGroundDistanceOfOneFrame) {
    // The ground distance is sqrt(3*3 + 4*4) = 5, for which a speed of 0.5 is expected.
    Move({3, 0, 4});
    EXPECT_FLOAT_EQ(animator->speed, 0.5f);
    Move({0, 0, 0});
    Move({0, 0, 0});
    EXPECT_FLOAT_EQ(animator->speed, 0.5f) << "standing still keeps the last speed";
    Move({0, 7, 0});
    EXPECT_FLOAT_EQ(animator->speed, 0.5f) << "height alone is not ground movement";
    speed->StopUpdateSpeed();
    Move({10, 0, 0});
    EXPECT_FLOAT_EQ(animator->speed, 0.5f);
}

TEST_F(SpeedTest, ThePlayerAdvancesByItsSpeed) {
    animator->speed = 0.0f;
    // The fixture has already started sampling. It is stopped so that the speeds set by hand here
    // are not overwritten.
    speed->StopUpdateSpeed();
    engine.Step(0.5f);
    EXPECT_FLOAT_EQ(animator->PlaybackTime(), 0.0f);
    // A quarter of a second at speed 2 advances playback by 0.5, while the half second at speed 0
    // before it added nothing.
    animator->speed = 2.0f;
    engine.Step(0.25f);
    EXPECT_FLOAT_EQ(animator->PlaybackTime(), 0.5f);
    // Halfway between the keys, but the object was moved: the track sets local placement.
    EXPECT_NEAR(animator->Owner().LocalPosition().y, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace game::test
