/*
 * These tests check how TouchManager switches the event system off and on for several holders. A
 * holder is an object that asked for input to be disabled, and input returns only when the last
 * one has enabled it again. The manager's calls are static and act on an instance made on demand,
 * so the tests observe the result through the event system's enabled flag and through
 * IsInputDisabled, which can disagree.
 */
#include <gtest/gtest.h>

#include <vector>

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
    // The objects serve only as identities to pass to the manager.
    const engine::Object* Holder(const char* name) {
        return engine::SceneObject::Create(name).Get();
    }
    // Member initializers run in declaration order and before the constructor body, so the engine
    // must stay declared above the holders that are created in it.
    const engine::Object* a = Holder("a");
    const engine::Object* b = Holder("b");
};

TEST_F(TouchManagerTest, InputStaysOffUntilEveryHolderEnables) {
    TouchManager::DisableInput(a);
    TouchManager::DisableInput(b);
    EXPECT_FALSE(InputOn());
    TouchManager::EnableInput(a);
    EXPECT_FALSE(InputOn());
    TouchManager::EnableInput(b);
    EXPECT_TRUE(InputOn());
}

TEST_F(TouchManagerTest, OneEntryPerHolder) {
    TouchManager::DisableInput(a);
    // The repeated request adds no second entry, so a single enable is enough to release it.
    TouchManager::DisableInput(a);
    TouchManager::EnableInput(a);
    EXPECT_TRUE(InputOn());
    EXPECT_FALSE(TouchManager::IsInputDisabled());
}

TEST_F(TouchManagerTest, EnableByAnObjectThatHoldsNothingChangesNothing) {
    // Input is switched off without the manager's knowledge. An enable call that removes no entry
    // must not switch it back on.
    eventSystem->SetEnabled(false);
    TouchManager::EnableInput(a);
    EXPECT_FALSE(InputOn()) << "empty list, input off";
    TouchManager::DisableInput(a);
    TouchManager::EnableInput(b);
    EXPECT_FALSE(InputOn());
}

TEST_F(TouchManagerTest, ManagerIsMadeOnFirstUseAndANewOneForgetsTheHolders) {
    TouchManager::DisableInput(a);
    auto made = engine.FindObjectOfType<TouchManager>();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Owner().Name(), "TouchManager(create automatics)");
    EXPECT_EQ(made->mainEventSystem, eventSystem);

    // The newer component takes over from the first with an empty list. IsInputDisabled then
    // reports false although the event system is still off.
    engine::SceneObject::Create("Second")->AddComponent<TouchManager>();
    EXPECT_FALSE(TouchManager::IsInputDisabled());
    EXPECT_FALSE(InputOn()) << "the event system is left as it was";
}

TEST_F(TouchManagerTest, ANewObjectAtADeadHoldersAddressReleasesNothing) {
    auto holder = engine::SceneObject::Create("holder");
    // The address is kept for comparison only and is never dereferenced once the holder is
    // destroyed.
    const void* address = holder.Get();
    TouchManager::DisableInput(holder.Get());
    engine::DestroyImmediate(holder);
    // The allocator hands the freed block out again soon (not under AddressSanitizer).
    std::vector<engine::Handle<engine::SceneObject>> made;
    engine::SceneObject* lookalike = nullptr;
    for (int i = 0; i < 64 && lookalike == nullptr; ++i) {
        // Keeping the handles leaves the earlier objects alive, so their blocks stay taken and
        // later tries get other ones.
        made.push_back(engine::SceneObject::Create("new"));
        if (made.back().Get() == address) {
            lookalike = made.back().Get();
        }
    }
    if (lookalike == nullptr) {
        GTEST_SKIP() << "no object was made at the freed address";
    }
    // The address matches the dead holder's, so the manager has to tell holders apart by more than
    // their pointer.
    TouchManager::EnableInput(lookalike);
    EXPECT_TRUE(TouchManager::IsInputDisabled());
    EXPECT_FALSE(InputOn());
}

}  // namespace
}  // namespace game::test
