#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/scenes/SceneManager.h"
#include "support/DamagedFiles.h"

namespace assets_test {
namespace {

constexpr float STEP = 1.0f / 60.0f;

class AsyncSceneLoadTest : public AssetTest {
  protected:
    void SetUp() override {
        AssetTest::SetUp();
        loader = &SceneManager::Install(engine);
        SceneManager::SetBuildList({"Scenes/Splash", "Scenes/WithAssets"});
        ASSERT_TRUE(SceneManager::LoadScene(0, LoadSceneMode::Single)) << Errors();
    }

    Engine engine;
    SceneLoader* loader = nullptr;
};

// The scene's assets (each once) and the extra ones load ahead of the scene, a frame's budget
// at a time, and stay held by the operation until it lets them go.
TEST_F(AsyncSceneLoadTest, AssetsLoadAheadFrameByFrameAndStayHeld) {
    loader->SetAsyncFrameBudget(0.0);  // one asset per frame
    // With the cache emptied, the operation has to load its assets itself.
    Resources::ClearCache();
    auto operation =
        SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive, {"Prefabs/house", "Text/hello"});
    std::vector<float> progress;
    // Stops after 10 steps, so a load that never finishes fails the checks below instead of
    // hanging.
    while (!operation->IsDone() && progress.size() < 10) {
        engine.Step(STEP);
        progress.push_back(operation->Progress());
    }
    ASSERT_TRUE(operation->Succeeded()) << Errors();
    EXPECT_EQ(progress.size(), 3u) << "three assets, one a frame; the scene in the last";
    EXPECT_NEAR(progress[0], 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(progress[1], 2.0f / 3.0f, 1e-5f);
    EXPECT_EQ(operation->HeldCount(), 3u);
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0u) << "held assets survive an unload";
    operation->ReleaseHeldAssets();
    EXPECT_EQ(operation->HeldCount(), 0u);
    ASSERT_TRUE(SceneManager::GetSceneByBuildIndex(1));
}

TEST_F(AsyncSceneLoadTest, AMinimumLoadTimeHoldsTheSceneBack) {
    loader->SetMinimumAsyncLoadTime(1.0f);
    auto operation = SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
    float waited = 0.0f;
    while (!operation->IsDone() && waited < 3.0f) {
        engine.Step(STEP);
        waited += STEP;
    }
    EXPECT_TRUE(operation->IsDone());
    // Time is seen only in steps of 1/60, so two steps, about 0.033, are allowed either way.
    EXPECT_NEAR(waited, 1.0f, 2 * STEP);
    EXPECT_FLOAT_EQ(operation->Progress(), 1.0f);
}

TEST_F(AsyncSceneLoadTest, AMissingExtraAssetIsNotHeldAndTheSceneStillLoads) {
    auto operation = SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive, {"Prefabs/nowhere"});
    for (int i = 0; i < 5 && !operation->IsDone(); ++i) {
        engine.Step(STEP);
    }
    EXPECT_TRUE(operation->Succeeded());
    // The scene's own mesh is held; had the missing prefab counted, this would be 2.
    EXPECT_EQ(operation->HeldCount(), 1u) << "only the scene's mesh";
}

// The asset list is read before the scene is built, with the same nesting limit as every
// other content file: a scene nested far deeper fails with a message, not a stack overflow.
TEST_F(AsyncSceneLoadTest, ASceneNestedTooDeepFailsWithAMessage) {
    TempFolder folder("deep-scene");
    folder.Write("Scenes/Deep.scene.json", testing_support::NestedScene(30000));
    Resources::SetRoot(folder.Path());
    SceneManager::SetBuildList({"Scenes/Deep"});
    auto operation = SceneManager::LoadSceneAsync(0, LoadSceneMode::Additive);
    for (int i = 0; i < 5 && !operation->IsDone(); ++i) {
        engine.Step(STEP);
    }
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->Succeeded());
    EXPECT_NE(Errors().find("Deep.scene.json"), std::string::npos) << Errors();
    EXPECT_NE(Errors().find("nest deeper than"), std::string::npos) << Errors();
}

}  // namespace
}  // namespace assets_test
