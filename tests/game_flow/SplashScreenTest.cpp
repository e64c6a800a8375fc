/*
 * Plays the splash screen through on a stepped clock and checks its timeline: the bar fills, the
 * main scene loads beside the splash, the splash ends loading and then fades out. Loading ends
 * only when the bar's time is over, the scene is there and the kit has started, so the tests delay
 * one of these at a time and watch what waits for it. Two static events give the moments when
 * loading ended and when the game scene was shown. The kit state and the resource root are global,
 * so the fixture saves and restores them.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/runtime/EngineSetup.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "game/GameComponents.h"
#include "game/board/TouchManager.h"
#include "game/flow/splash/SplashScreen.h"
#include "game/kit/TavKit.h"

namespace game::test {
namespace {

constexpr float STEP = 1.0f / 60.0f;

class SplashScreenTest : public ::testing::Test {
  protected:
    SplashScreenTest() : previousRoot(engine::Resources::Root()) {
        SetKitStarted(true);
        engine::RegisterEngineContent();
        RegisterGameComponents(engine::ComponentRegistry::Default());
        engine::Resources::SetRoot(PW_FLOW_FIXTURES);
        engine::AddStandardSystems(engine);
        // The main scene has build index 1. Index 0 is loaded first as an empty scene for the
        // splash to stand in, so the main scene later appears as the second loaded scene.
        engine::SceneManager::SetBuildList({"Scenes/Empty", "Scenes/Main"});
        engine::SceneManager::LoadScene(0);

        auto root = engine::SceneObject::Create("SplashScreen");
        // The references are filled in while the object is inactive, so the splash finds them when
        // it awakes.
        root->SetActive(false);
        canvas = root->AddComponent<engine::Canvas>();
        group = root->AddComponent<engine::CanvasGroup>();
        auto bar = engine::SceneObject::Create("Bar", root);
        image = bar->AddComponent<engine::UiImage>();
        // A half-full bar at the start lets a test see that the splash itself sets it back to
        // zero.
        image->fillAmount = 0.5f;
        splash = root->AddComponent<SplashScreen>();
        splash->canvas = canvas;
        splash->group = group;
        splash->progressImage = image;
        root->SetActive(true);
        ended = engine::Subscription<>(SplashScreen::OnSplashEndLoading,
                                       [this] { endLoadingAt = Now(); });
        shown =
            engine::Subscription<>(SplashScreen::OnGameSceneLoad, [this] { gameSceneAt = Now(); });
    }
    ~SplashScreenTest() override {
        TavKit::initState = previousKitState;
        engine::Resources::SetRoot(previousRoot);
    }

    // The kit's last start-up stage is "initialized".
    static void SetKitStarted(bool started) { TavKit::initState = started ? 4 : 3; }

    float Now() const { return static_cast<float>(engine.Clock().time); }
    // Steps until the clock has reached the time.
    void RunTo(float seconds) {
        // Half a step of tolerance absorbs rounding in the clock. For 0.95 s, which is 57 steps,
        // the loop stops after the 57th even if the sum is a hair below 0.95.
        while (Now() + STEP / 2 < seconds) {
            engine.Step(STEP);
        }
    }

    // Initialised before the constructor body calls SetKitStarted, so it holds the state from
    // before the test.
    int previousKitState = TavKit::initState;
    std::filesystem::path previousRoot;
    engine::Engine engine;
    engine::Handle<engine::Canvas> canvas;
    engine::Handle<engine::CanvasGroup> group;
    engine::Handle<engine::UiImage> image;
    engine::Handle<SplashScreen> splash;
    // A negative time means that the event has not been raised yet, which is how the tests check
    // that something is still waiting.
    float endLoadingAt = -1, gameSceneAt = -1;
    // Declared last and so destroyed first: the static events lose these listeners, which capture
    // the fixture, before its other members go.
    engine::Subscription<> ended, shown;
};

// With a quick load and a started kit the timeline is: loading begins at about 1 s, ends at about
// 3 s when the bar reaches 0.96, and the fade takes another 0.5 s. Input stays off until the fade
// is over.
TEST_F(SplashScreenTest, DefaultTimings) {
    engine.Step(STEP);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.0f);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    RunTo(0.95f);
    EXPECT_EQ(splash->Async(), nullptr) << "nothing loads in the first second";
    RunTo(1.05f);
    ASSERT_NE(splash->Async(), nullptr);
    RunTo(2.0f);
    EXPECT_TRUE(splash->ScenesLoaded());
    EXPECT_EQ(engine::SceneManager::SceneCount(), 2) << "loaded beside the splash";
    EXPECT_TRUE(TouchManager::IsInputDisabled()) << "the splash covers the main scene";
    EXPECT_GT(image->fillAmount, 0.1f);
    EXPECT_LT(image->fillAmount, 0.96f);
    EXPECT_LT(endLoadingAt, 0.0f);
    RunTo(3.1f);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.96f) << "never a full bar";
    EXPECT_NEAR(endLoadingAt, 3.0f, 2 * STEP);
    EXPECT_EQ(&engine::SceneManager::GetActiveScene(), engine::SceneManager::GetSceneAt(1));
    EXPECT_TRUE(TouchManager::IsInputDisabled()) << "still fading";
    RunTo(3.6f);
    EXPECT_NEAR(gameSceneAt - endLoadingAt, 0.5f, 2 * STEP);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(canvas->Owner().ActiveSelf());
    EXPECT_FALSE(TouchManager::IsInputDisabled());
}

TEST_F(SplashScreenTest, ASlowLoadHoldsTheBarAtItsEnd) {
    // The load begins at about 1 s and must last at least 5 s, so it ends at about 6 s, and with
    // the 0.5 s fade the game scene shows at about 6.5 s.
    engine::SceneManager::Install(engine).SetMinimumAsyncLoadTime(5.0f);
    RunTo(3.5f);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.96f);
    EXPECT_FALSE(splash->ScenesLoaded());
    EXPECT_FALSE(TouchManager::IsInputDisabled()) << "the main scene is not there yet";
    RunTo(5.9f);
    EXPECT_LT(endLoadingAt, 0.0f);
    RunTo(6.5f);
    EXPECT_NEAR(endLoadingAt, 6.0f, 3 * STEP);
    RunTo(7.0f);
    EXPECT_GT(gameSceneAt, 6.4f);
}

TEST_F(SplashScreenTest, ALateKitKeepsTheSplashAndInputOff) {
    SetKitStarted(false);
    RunTo(9.9f);
    EXPECT_LT(endLoadingAt, 0.0f);
    EXPECT_TRUE(TouchManager::IsInputDisabled());
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    // By now the bar and the scene are long finished, so the kit is the only thing missing and
    // loading ends within two steps. The fade then runs from about 9.9 s to 10.4 s, which is why
    // input is still off at 10.2 s and back at 10.6 s.
    SetKitStarted(true);
    RunTo(10.2f);
    EXPECT_NEAR(endLoadingAt, 9.9f, 2 * STEP);
    EXPECT_TRUE(TouchManager::IsInputDisabled());
    RunTo(10.6f);
    EXPECT_FALSE(TouchManager::IsInputDisabled());
}

TEST_F(SplashScreenTest, TheLoadHoldsTheSceneAssetsUntilTheFadeEnds) {
    RunTo(2.0f);
    ASSERT_NE(splash->Async(), nullptr);
    EXPECT_TRUE(splash->Async()->IsDone());
    EXPECT_FLOAT_EQ(splash->Async()->Progress(), 1.0f);
    // The fade is over at about 3.5 s. The operation itself is still there at 4 s and can be
    // asked, but it no longer holds any assets.
    RunTo(4.0f);
    EXPECT_EQ(splash->Async()->HeldCount(), 0u);
}

}  // namespace
}  // namespace game::test
