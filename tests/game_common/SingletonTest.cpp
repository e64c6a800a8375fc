/*
 * These tests check how Singleton finds its instance: it takes an active component from the
 * scenes, or creates an object to carry one when there is none. An instance whose object was
 * destroyed is replaced on the next call.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/common/Singleton.h"

namespace {

class DemoManager : public game::Singleton<DemoManager> {
    PW_COMPONENT(DemoManager)
  public:
    int value = 0;
};

}  // namespace

TEST(Singleton, FindsAnActiveInstanceInTheScenes) {
    engine::Engine engine;
    // The inactive instance is made first and holds a different value, so a search that ignored
    // the active state would be noticed.
    auto inactive = engine::SceneObject::Create("inactive");
    inactive->AddComponent<DemoManager>()->value = 1;
    inactive->SetActive(false);
    auto placed = engine::SceneObject::Create("placed");
    placed->AddComponent<DemoManager>()->value = 2;
    EXPECT_EQ(DemoManager::Instance().value, 2);
    EXPECT_EQ(&DemoManager::Instance(), &DemoManager::Instance());
}

TEST(Singleton, MakesOneWhenNoneIsLoadedAndAgainWhenItsObjectIsGone) {
    engine::Engine engine;
    DemoManager& made = DemoManager::Instance();
    EXPECT_EQ(made.Owner().Name(), "DemoManager(create automatics)");
    EXPECT_TRUE(made.IsActiveAndEnabled());
    // The object goes at once and not at the end of a frame, so the reference above is dead from
    // here on.
    engine::DestroyImmediate(made.GameObject());
    DemoManager& again = DemoManager::Instance();
    EXPECT_EQ(again.Owner().Name(), "DemoManager(create automatics)");
    EXPECT_EQ(engine.FindObjectsOfType<DemoManager>().size(), 1u);
}
