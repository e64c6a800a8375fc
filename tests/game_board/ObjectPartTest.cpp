/*
 * These tests drive one ObjectPart with injected pointer input and direct calls, then check the
 * events it raises, the world point it reads and its lock animation. The fixture's listeners all
 * append to one shared vector, so a single comparison covers the order of the events as well as
 * the drag amounts. Pointer positions are projected from world points through the main camera,
 * which lets the cases give distances in world units. The lock cases add a renderer first, because
 * the part needs one for its fill.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PointerCallbackSystem.h"
#include "game/board/ObjectPartSettings.h"

namespace game::test {
namespace {

class ObjectPartTest : public BoardTest {
  protected:
    ObjectPartTest() {
        engine->AddSystem(std::make_unique<engine::InputSystem>());
        engine->AddSystem(std::make_unique<engine::PointerCallbackSystem>());
        auto object = engine::SceneObject::Create("Part");
        object->SetPosition({1.0f, 2.0f, 0.0f});
        object->AddComponent<engine::BoxCollider>();
        part = object->AddComponent<ObjectPart>();
        // Press and release are stored as negative marker points. The drags in these tests never
        // go below zero, so a marker cannot be mistaken for a drag.
        part->OnDown.Add([this](ObjectPart&) { events.push_back({-1.0f, -1.0f}); });
        part->OnDrag.Add([this](ObjectPart&, engine::Vector2 d) { events.push_back(d); });
        part->OnUp.Add([this](ObjectPart&) { events.push_back({-2.0f, -2.0f}); });
    }
    static engine::Vector2 Screen(const engine::Vector3& world) {
        const engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static void ExpectEvents(const std::vector<engine::Vector2>& got,
                             const std::vector<engine::Vector2>& want) {
        // The size check is fatal because the loop indexes both vectors by the length of the
        // first. It leaves only this helper, not the calling test.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            // The tolerance absorbs the rounding of going from world to screen and back to the
            // board plane.
            EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << i;
        }
    }

    engine::Handle<ObjectPart> part;
    std::vector<engine::Vector2> events;  // (-1, -1) press, (-2, -2) release, else drag delta
};

const engine::Vector2 DOWN{-1.0f, -1.0f};
const engine::Vector2 UP{-2.0f, -2.0f};

TEST_F(ObjectPartTest, PointerBecomesPressDragsOnTheBoardPlaneAndRelease) {
    auto& queue = engine::InputSystem::Inject();
    queue.PointerDown(Screen({1.0f, 2.0f, 0.0f}));
    Step();
    // Each injected event gets a frame of its own. Moving x from 1.0 to 1.5 must give a drag of
    // (0.5, 0), and moving y from 2.0 to 2.5 then gives (0, 0.5), so a drag is the change since
    // the last frame and not since the press.
    queue.PointerMove(Screen({1.5f, 2.0f, 0.0f}));
    Step();
    queue.PointerMove(Screen({1.5f, 2.5f, 0.0f}));
    Step();
    // A frame without pointer movement still raises a drag while the pointer is down, with a zero
    // delta.
    Step();  // held still
    queue.PointerUp();
    Step();
    ExpectEvents(events, {DOWN, {0.5f, 0.0f}, {0.0f, 0.5f}, {0.0f, 0.0f}, UP});
}

TEST_F(ObjectPartTest, ReleaseOrDragWithoutAPressRaisesNothing) {
    // The handlers are called directly, with no press before them, so the part itself has to
    // remember whether it was pressed.
    part->OnPointerDrag();
    part->OnPointerUp();
    EXPECT_TRUE(events.empty());
}

TEST_F(ObjectPartTest, PointerRayParallelToTheBoardReadsTheOrigin) {
    // The board lies in the plane of constant z, so a ray along x never meets it. The screen
    // centre is used because its ray is the camera's own viewing direction.
    cameraObject->SetEulerAngles({0.0f, 90.0f, 0.0f});  // looking along +x
    engine::InputSystem::Inject().PointerMove(
        {engine::Screen::Width() / 2.0f, engine::Screen::Height() / 2.0f});
    Step();
    EXPECT_EQ(part->MouseWorldPosition(), engine::Vector3(0.0f));
}

TEST_F(ObjectPartTest, LockFillsAndBouncesAndARelockRestartsBoth) {
    auto renderer = part->Owner().AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterials({std::make_shared<engine::Material>()});
    part->ResetMaterial(engine::Color(0.2f, 0.2f, 0.2f, 1.0f));
    const auto factor = [&] {
        // The fallback of -1 tells a factor that was never written from one that was reset to 0.
        // The materials are fetched again on each call, so the lambda holds no stale pointer if
        // the part swaps them.
        return renderer->SharedMaterials()[0]->GetFloat(ObjectPart::FACTOR_SHADER_ID, -1.0f);
    };
    EXPECT_EQ(factor(), 0.0f);

    part->SetIsLocked(true);
    EXPECT_TRUE(part->IsLocked());
    // The check falls in the middle of the animation: the fill must have passed 0.3 and the scale
    // must be above its resting 1.
    Run(0.05f);
    const float halfway = factor();
    const float grown = part->Owner().LocalScale().x;
    EXPECT_GT(halfway, 0.3f);
    EXPECT_GT(grown, 1.0f);

    // Locking a part that is already locked is not ignored. The fill drops back, while the scale
    // must not jump down to 1.
    part->SetIsLocked(true);
    Step();
    EXPECT_LT(factor(), halfway) << "the fill starts again from 0";
    EXPECT_GE(part->Owner().LocalScale().x, grown) << "the bounce goes on from where it was";

    // Unlocking only clears the flag; the animation plays out.
    part->SetIsLocked(false);
    EXPECT_FALSE(part->IsLocked());
    // Half a second is enough for both animations to finish, with the fill at 1 and the scale back
    // at 1.
    Run(0.5f);
    EXPECT_FLOAT_EQ(factor(), 1.0f);
    EXPECT_TRUE(engine::Math::Approximately(part->Owner().LocalScale(), engine::Vector3(1.0f)));
}

TEST_F(ObjectPartTest, MissingRendererOrSettingsIsAMissingObject) {
    EXPECT_THROW(part->ResetMaterial(engine::Color::White()), engine::MissingObjectError);
    EXPECT_THROW(part->SetIsLocked(true), engine::MissingObjectError);

    part->Owner().AddComponent<engine::MeshRenderer>();
    // The part now knows its renderer, so the next throw can only come from the settings.
    part->FindMeshRendererDebug();
    // Dropping the current instance forces a new lookup, and the temporary root has no such asset
    // to find.
    ObjectPartSettings::SetInstance(nullptr);
    engine::Resources::SetRoot(::testing::TempDir());
    std::vector<std::string> logged;
    auto previous = engine::Log::SetSink(
        [&](engine::LogLevel, std::string_view message) { logged.emplace_back(message); });
    EXPECT_THROW(part->SetIsLocked(true), engine::MissingObjectError);
    // The sink and the resource root are put back before the fatal check below. An early return
    // from it would otherwise leave a sink that refers to the destroyed local vector.
    engine::Log::SetSink(previous);
    engine::Resources::Reset();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("ObjectPartSettings"), std::string::npos);
}

}  // namespace
}  // namespace game::test
