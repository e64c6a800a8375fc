/*
 * Sends injected pointer presses at a full-screen game button and at an advertisement overlay
 * opened above it, and checks which of them reacts. The fixture builds the engine, the button and
 * a house network that is handed both to AdsManager and to a driver component, then steps frames
 * until the rewarded unit has had time to load. The test presses before, during and after the
 * overlay's life, counting the button's presses in gamePresses and keeping the reward callback's
 * answer.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/assets/EngineAssetLoaders.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/kit/ads/HouseAdOverlay.h"
#include "game/kit/ads/HouseAdsDriver.h"
#include "game/kit/ads/HouseAdsNetwork.h"
#include "game_kit/AdsTestSupport.h"

using game::AdsManager;

namespace {

// The overlay through real pointer input: it takes every touch, so a button of the game
// below it is never pressed, and its own close button works.
class AdsHouseOverlayInputTest : public ::testing::Test, public kit_test::AdsFixture {
  protected:
    AdsHouseOverlayInputTest() {
        engine::RegisterEngineAssetLoaders();
        engine::Screen::SetSize(1080, 1920);
        engine.AddSystem(std::make_unique<engine::InputSystem>());
        engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        // A game window's button over the whole screen.
        auto canvasObject = engine::SceneObject::Create("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        auto buttonObject = engine::SceneObject::Create("Claim", canvasObject);
        auto rect = buttonObject->AddComponent<engine::RectTransform>();
        // Corner anchors with a zero size delta stretch the button over its whole parent, so the
        // points pressed in the test lie on it.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        buttonObject->AddComponent<engine::UiImage>();
        buttonObject->AddComponent<engine::Button>()->onClick.Add([this] { ++gamePresses; });

        house = std::make_shared<game::HouseAdsNetwork>(
            game::HouseAdsSettings{.loadSeconds = 0.1f, .rewardedSeconds = 30.0f});
        AdsManager::SetNetwork(house);
        engine::SceneObject::Create("[TavKit]")->AddComponent<game::HouseAdsDriver>()->network =
            house;
        // The status "always" passes without a group rule, so no entry for "group" is added.
        rules->places = {{"place", "group", "always", "r"}};
        Start();
        house->LoadRewarded("unit-r");
        // 12 frames of 1/60 s make 0.2 s, twice the load time of 0.1 s.
        Steps(12);
    }
    ~AdsHouseOverlayInputTest() override {
        // The screen size is global and would otherwise carry over into later tests.
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(1.0f / 60.0f);
        }
    }
    void Click(engine::Vector2 at) {
        engine::InputSystem::Inject().PointerDown(at);
        // The press and the release each get a frame of their own, so the input system sees two
        // separate changes instead of both at once.
        Steps(1);
        engine::InputSystem::Inject().PointerUp();
        Steps(1);
    }

    engine::Engine engine;
    std::shared_ptr<game::HouseAdsNetwork> house;
    int gamePresses = 0;
};

TEST_F(AdsHouseOverlayInputTest, TouchesGoToTheAdvertisementAndItsCloseButtonCloses) {
    Click({540, 200});
    ASSERT_EQ(gamePresses, 1) << "the game's button works while no advertisement is shown";
    // An empty optional tells "not answered yet" apart from the answer false.
    std::optional<bool> rewarded;
    AdsManager::showRewarded("place", [&](bool value) { rewarded = value; });
    Steps(2);
    auto overlay = engine.FindObjectOfType<game::HouseAdOverlay>();
    ASSERT_TRUE(overlay);
    Click({540, 200});
    Click({540, 960});
    EXPECT_EQ(gamePresses, 1) << "nothing reaches the game below the advertisement";
    EXPECT_EQ(library->Count("rewarded_click"), 1) << "the picture took the press in the middle";
    EXPECT_FALSE(rewarded);

    auto closeRect = overlay->CloseButton()->Owner().GetComponent<engine::RectTransform>();
    closeRect->UpdateLayoutChain();
    Click(closeRect->ScreenRect().Center());
    EXPECT_EQ(rewarded, false) << "closed before the end: no reward";
    Steps(1);
    EXPECT_FALSE(engine.FindObjectOfType<game::HouseAdOverlay>());
    Click({540, 200});
    EXPECT_EQ(gamePresses, 2);
}

}  // namespace
