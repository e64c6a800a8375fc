#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "game/board/TouchManager.h"

namespace game::test {
namespace {

class TouchManagerTest : public ::testing::Test {
  protected:
    TouchManagerTest() {
        eventSystem =
            engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    bool InputOn() const { return eventSystem->Enabled(); }

    engine::Engine engine;
    engine::Handle<engine::EventSystem> eventSystem;
    const int a = 0;
    const int b = 0;
};

TEST_F(TouchManagerTest, InputStaysOffUntilEveryHolderEnables) {
    TouchManager::DisableInput(&a);
    TouchManager::DisableInput(&b);
    EXPECT_FALSE(InputOn());
    TouchManager::EnableInput(&a);
    EXPECT_FALSE(InputOn());
    TouchManager::EnableInput(&b);
    EXPECT_TRUE(InputOn());
}

TEST_F(TouchManagerTest, OneEntryPerHolder) {
    TouchManager::DisableInput(&a);
    TouchManager::DisableInput(&a);
    TouchManager::EnableInput(&a);
    EXPECT_TRUE(InputOn());
    EXPECT_FALSE(TouchManager::IsInputDisabled());
}

TEST_F(TouchManagerTest, EnableByAnObjectThatHoldsNothingChangesNothing) {
    eventSystem->SetEnabled(false);
    TouchManager::EnableInput(&a);
    EXPECT_FALSE(InputOn()) << "empty list, input off";
    TouchManager::DisableInput(&a);
    TouchManager::EnableInput(&b);
    EXPECT_FALSE(InputOn());
}

TEST_F(TouchManagerTest, ManagerIsMadeOnFirstUseAndANewOneForgetsTheHolders) {
    TouchManager::DisableInput(&a);
    auto made = engine.FindObjectOfType<TouchManager>();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Owner().Name(), "TouchManager(create automatics)");
    EXPECT_EQ(made->mainEventSystem, eventSystem);

    engine::SceneObject::Create("Second")->AddComponent<TouchManager>();
    EXPECT_FALSE(TouchManager::IsInputDisabled());
    EXPECT_FALSE(InputOn()) << "the event system is left as it was";
}

}  // namespace
}  // namespace game::test
