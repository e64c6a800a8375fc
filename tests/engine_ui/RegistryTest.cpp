#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/graphics/Camera.h"

namespace engine::testing {
namespace {

using RegistryTest = UiFixture;

// The current event system is the first in scene order on an active object, switched on or
// off, whatever order the systems were made in.
TEST_F(RegistryTest, CurrentEventSystemFollowsSceneOrder) {
    EXPECT_FALSE(EventSystem::Current());
    auto late = MakeEventSystem();
    auto early = MakeEventSystem();
    early->Owner().SetAsFirstSibling();
    EXPECT_EQ(EventSystem::Current(), early);
    early->SetEnabled(false);
    EXPECT_EQ(EventSystem::Current(), early);
    early->Owner().SetActive(false);
    EXPECT_EQ(EventSystem::Current(), late);

    // Below a parent, after the parent's own components but before later roots.
    auto holder = SceneObject::Create("Holder");
    holder->SetAsFirstSibling();
    auto nested = SceneObject::Create("Nested", holder)->AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::Current(), nested);
    engine.DestroyImmediate(*holder);
    EXPECT_EQ(EventSystem::Current(), late);

    // A system outside every scene (a template) never counts.
    SceneObject detached("Detached");
    detached.AddComponentInstance(std::make_unique<EventSystem>());
    engine.DestroyImmediate(*late);
    EXPECT_FALSE(EventSystem::Current());
}

TEST_F(RegistryTest, RootCanvasesBySortOrderThenSceneOrder) {
    auto second = SceneObject::Create("Second")->AddComponent<Canvas>();
    auto first = SceneObject::Create("First")->AddComponent<Canvas>();
    first->Owner().SetAsFirstSibling();
    auto top = SceneObject::Create("Top")->AddComponent<Canvas>();
    top->Owner().SetAsFirstSibling();
    top->sortOrder = 5;
    // Nested canvases are not roots; disabled ones are not drawn.
    SceneObject::Create("Inner", canvasObject)->AddComponent<Canvas>();
    auto off = SceneObject::Create("Off")->AddComponent<Canvas>();
    off->SetEnabled(false);

    const auto order = Canvas::RootCanvasesInDrawOrder();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], first.Get());
    EXPECT_EQ(order[1], canvas.Get());
    EXPECT_EQ(order[2], second.Get());
    EXPECT_EQ(order[3], top.Get());

    engine.DestroyImmediate(*first->GameObject());
    EXPECT_EQ(Canvas::RootCanvasesInDrawOrder().size(), 3u);

    // Objects kept across scene loads are searched too.
    auto kept = SceneObject::Create("Kept")->AddComponent<Canvas>();
    kept->sortOrder = 9;
    engine.DontDestroyOnLoad(kept->Owner());
    ASSERT_EQ(Canvas::RootCanvasesInDrawOrder().size(), 4u);
    EXPECT_EQ(Canvas::RootCanvasesInDrawOrder().back(), kept.Get());
}

TEST_F(RegistryTest, MainCameraIsTheFirstFlaggedInSceneOrder) {
    auto later = SceneObject::Create("Later")->AddComponent<Camera>();
    auto earlier = SceneObject::Create("Earlier")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), later);
    earlier->Owner().SetAsFirstSibling();
    EXPECT_EQ(Camera::Main(), earlier);
    later->isMainCamera = true;
    EXPECT_EQ(Camera::Main(), later);
    engine.Destroy(later->GameObject());
    Step();
    EXPECT_EQ(Camera::Main(), earlier);
}

}  // namespace
}  // namespace engine::testing
