/*
 * Feeds pointer input to the engine and checks which callbacks reach which component. A test turns
 * a world point into a pixel with At, queues a press, move or release through InputSystem::Inject,
 * and calls Step so that the systems handle it. PointerCallbackSystem finds the object under the
 * press and keeps it until the release, so drags and the release go to that object wherever the
 * pointer is. Every PointerTest case runs twice, once for each order of the two systems.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PointerCallbackSystem.h"
#include "engine/physics/PointerHandler.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// Notes every callback with the pointer's world point on the board plane.
class Listener : public Component, public PointerHandler {
    PW_COMPONENT(Listener)
  public:
    std::vector<std::string> calls;
    // Runs after "down" is noted, so the call stays on record even when this function throws.
    std::function<void()> onDown;

    void OnPointerDown() override {
        calls.push_back("down");
        if (onDown) {
            onDown();
        }
    }
    void OnPointerDrag() override { calls.push_back("drag"); }
    void OnPointerUp() override { calls.push_back("up"); }
};

using Calls = std::vector<std::string>;

// A camera 10 in front of the board plane z = 0, boxes on the plane.
class PointerTest : public test::WorldTest, public ::testing::WithParamInterface<bool> {
  protected:
    // GetParam() is true for input first. Both systems are added before any test body runs, so no
    // frame passes with just one of them.
    PointerTest() {
        // Either order of the two systems gives the same frames.
        if (GetParam()) {
            engine.AddSystem(std::make_unique<InputSystem>());
            engine.AddSystem(std::make_unique<PointerCallbackSystem>());
        } else {
            engine.AddSystem(std::make_unique<PointerCallbackSystem>());
            engine.AddSystem(std::make_unique<InputSystem>());
        }
        camera = MakeCamera({0, 0, -10});
    }

    // The collider is what the press finds, and the listener sits on the same object to receive
    // the callbacks.
    Handle<Listener> Part(const Vector3& position) {
        auto object = MakeObject("part", position);
        object->AddComponent<BoxCollider>();
        return object->AddComponent<Listener>();
    }

    // The screen pixel of a point on the board.
    Vector2 At(const Vector3& world) const { return Vector2(camera->WorldToScreenPoint(world)); }

    void Step() { engine.Step(1 / 60.f); }

    Handle<Camera> camera;
};

}  // namespace

TEST_P(PointerTest, PressDragAndReleaseReachThePressedObject) {
    auto part = Part({0, 0, 0});
    auto other = Part({3, 0, 0});
    auto& input = InputSystem::Inject();
    input.PointerDown(At({0, 0, 0}));
    Step();
    EXPECT_EQ(part->calls, (Calls{"down"}));
    Step();  // held without moving
    // The first frame gives "down", and each of the next three gives one "drag": held still, moved
    // away, and held there. The drag does not depend on movement.
    input.PointerMove(At({3, 0, 0}));
    Step();  // now over the other part
    Step();
    EXPECT_EQ(part->calls, (Calls{"down", "drag", "drag", "drag"}));
    input.PointerUp();
    Step();
    // The second step shows that "up" comes once and that no drag follows it.
    Step();
    EXPECT_EQ(part->calls, (Calls{"down", "drag", "drag", "drag", "up"}));
    EXPECT_TRUE(other->calls.empty());
}

TEST_P(PointerTest, PressAndReleaseInOneFrame) {
    auto part = Part({0, 0, 0});
    auto& input = InputSystem::Inject();
    input.PointerDown(At({0, 0, 0}));
    // Press and release arrive before the same step. The release is held back to the next frame,
    // so a quick tap still gives "down" first and "up" one frame later.
    input.PointerUp();
    Step();
    EXPECT_EQ(part->calls, (Calls{"down"}));
    Step();
    EXPECT_EQ(part->calls, (Calls{"down", "up"}));
}

TEST_P(PointerTest, PressOnNothingGivesNothing) {
    auto part = Part({0, 0, 0});
    auto& input = InputSystem::Inject();
    input.PointerDown(At({2, 2, 0}));
    Step();
    input.PointerMove(At({0, 0, 0}));  // moving onto the part while held does not press it
    Step();
    input.PointerUp();
    Step();
    EXPECT_TRUE(part->calls.empty());
    // A press that found nothing must not leave an object behind as pressed.
    EXPECT_FALSE(engine.GetSystem<PointerCallbackSystem>()->PressedObject());
}

TEST_P(PointerTest, IgnoredLayersAndMissingCameraGiveNothing) {
    auto part = Part({0, 0, 0});
    part->Owner().SetLayer(LayerMask::IGNORE_RAYCAST_LAYER);
    auto& input = InputSystem::Inject();
    input.PointerDown(At({0, 0, 0}));
    input.PointerUp();
    // Two steps, because a press and release in one frame take two frames to play out. The second
    // press then starts from a released pointer.
    Step();
    Step();
    part->Owner().SetLayer(LayerMask::DEFAULT_LAYER);
    // The part is back on a layer that rays can hit, so the missing camera alone has to stop this
    // press.
    camera->SetEnabled(false);
    input.PointerDown({270, 480});
    Step();
    EXPECT_TRUE(part->calls.empty());
}

TEST_P(PointerTest, NearestObjectIsPressedAndOnlyItsEnabledHandlers) {
    // Made first but farther from the camera at z = -10, so the nearest object has to win over the
    // first one made.
    auto back = Part({0, 0, 2});
    auto front = Part({0, 0, 0});
    auto second = front->Owner().AddComponent<Listener>();
    auto disabled = front->Owner().AddComponent<Listener>();
    disabled->SetEnabled(false);
    InputSystem::Inject().PointerDown(At({0, 0, 0}));
    Step();
    EXPECT_EQ(front->calls, (Calls{"down"}));
    EXPECT_EQ(second->calls, (Calls{"down"}));
    EXPECT_TRUE(disabled->calls.empty());
    EXPECT_TRUE(back->calls.empty());
    // The pressed object is the scene object and not a single listener, which is why both enabled
    // listeners on it were called.
    EXPECT_EQ(engine.GetSystem<PointerCallbackSystem>()->PressedObject(), front->GameObject());
}

TEST_P(PointerTest, ObjectDestroyedWhileHeldGetsNothingMore) {
    auto part = Part({0, 0, 0});
    auto& input = InputSystem::Inject();
    input.PointerDown(At({0, 0, 0}));
    Step();
    // The object goes between press and release, so the system is left holding something that no
    // longer exists when the next two frames run.
    DestroyImmediate(part->GameObject());
    Step();
    input.PointerUp();
    Step();  // nothing to reach, and no crash
    // A handler that destroys its object during the press stops the other handlers.
    auto victim = Part({0, 0, 0});
    auto after = victim->Owner().AddComponent<Listener>();
    // Destroys the object from inside its own callback, while the system is still going through
    // the handlers on it.
    victim->onDown = [&] { DestroyImmediate(victim->GameObject()); };
    input.PointerDown(At({0, 0, 0}));
    Step();
    // The handle turns false once its component is destroyed, so this listener can no longer be
    // asked for its calls.
    EXPECT_FALSE(after);
    input.PointerUp();
    Step();
}

TEST_P(PointerTest, AThrowingHandlerEndsOnlyItsOwnCall) {
    auto part = Part({0, 0, 0});
    // A second handler on the same object, and one that throws first.
    auto second = part->Owner().AddComponent<Listener>();
    // Throws on the press alone. The later release succeeds, so exactly one error is expected.
    part->onDown = [] { throw std::runtime_error("handler broke"); };
    // Kept outside the block so that the messages outlive the LogCapture, which ends before the
    // checks run.
    std::vector<std::string> errors;
    {
        testing_support::LogCapture log;
        auto& input = InputSystem::Inject();
        input.PointerDown(At({0, 0, 0}));
        Step();
        input.PointerUp();
        Step();
        errors = log.errors;
    }
    EXPECT_EQ(second->calls, (Calls{"down", "up"})) << "the other handler had its calls";
    EXPECT_EQ(part->calls, (Calls{"down", "up"})) << "the press is still released";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Listener.OnPointerDown on \"part\": handler broke"),
              std::string::npos)
        << errors[0];
}

// Names the two runs by system order, so a failure shows which order broke.
INSTANTIATE_TEST_SUITE_P(SystemOrder, PointerTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "InputFirst" : "PointerFirst";
});
