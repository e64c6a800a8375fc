/*
 * Exercises the HUD's buttons, ads icon, background, debug key, game window and menu window with
 * simulated input and static events, then checks what they show, store and raise. The scene, the
 * in-memory store and the frame stepping come from HudTest, so time moves just when a test calls
 * Step, Run or Click. Components are mostly added to an inactive object, given their fields, and
 * woken by activating it. Events, the reachability override and the remote status are static and
 * outlast a test's scene; the tests that change the last two put them back. The route-table test
 * works on plain text and needs no engine.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Prefab.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Math.h"
#include "engine/input/InputSystem.h"
#include "engine/net/DataFiles.h"
#include "engine/net/Reachability.h"
#include "game/common/EffectHandler.h"
#include "game/flow/sound/SoundManger.h"
#include "game/flow/sound/SoundSettingsButton.h"
#include "game/kit/Storage.h"
#include "game/kit/TavKit.h"
#include "game/presentation/animation/DropDownAnimation.h"
#include "game/presentation/background/BackgroundController.h"
#include "game/ui/buttons/AdsIcon.h"
#include "game/ui/buttons/ChangeImageButtonComponent.h"
#include "game/ui/buttons/HapticSettingsButton.h"
#include "game/ui/debug/DebugKey.h"
#include "game/ui/debug/DebugWindow.h"
#include "game/ui/menu/BaseGameWindow.h"
#include "game/ui/menu/BaseMenuWindow.h"
#include "game/ui/menu/SkipButton.h"
#include "tests/game_hud/HudFixture.h"

namespace game::test {
namespace {

// Spelled out here rather than taken from the game code, so storing the setting under another name
// makes these tests fail.
constexpr std::string_view HAPTICS_KEY = "is_haptic_enabled";

class ButtonsTest : public HudTest {
  protected:
    // A two-faced button; the faces are child images.
    engine::Handle<ChangeImageButtonComponent> TwoFaced(engine::Handle<engine::Button> button,
                                                        bool isFirstImage, bool haptics) {
        auto object = button->GameObject();
        // Keeps the components asleep until SetActive(true) below, when both faces and the
        // authored side are in place. On an active object the toggle could wake while its image
        // handles are still empty.
        object->SetActive(false);
        auto toggle = object->AddComponent<ChangeImageButtonComponent>();
        toggle->isFirstImage = isFirstImage;
        toggle->firstImage =
            Element("First", {}, {100, 100}, object)->AddComponent<engine::UiImage>();
        toggle->secondImage =
            Element("Second", {}, {100, 100}, object)->AddComponent<engine::UiImage>();
        // The faces lie over the middle of the button, which is where Click presses. Taken out of
        // raycasting, they leave the button's own image as the pointer's target.
        toggle->firstImage->raycastTarget = false;
        toggle->secondImage->raycastTarget = false;
        if (haptics) {
            object->AddComponent<HapticSettingsButton>();
        }
        object->SetActive(true);
        return toggle;
    }
    static bool FirstShown(const ChangeImageButtonComponent& toggle) {
        // Exactly one face may be active. With both or neither shown, the returned value would say
        // nothing about the side the toggle is on, so this check runs on every query.
        EXPECT_NE(toggle.firstImage->Owner().ActiveSelf(),
                  toggle.secondImage->Owner().ActiveSelf());
        return toggle.firstImage->Owner().ActiveSelf();
    }
};

TEST_F(ButtonsTest, TheHapticsSwitchShowsTheStoredSettingAndFlipsItOnEveryClick) {
    // Stored before the switch wakes. The authored side is the first face, so seeing the second
    // one proves that the stored 0 wins over the authored value.
    Store().SetInt(HAPTICS_KEY, 0);
    auto button = MakeButton("Haptics", {0, 0});
    auto toggle = TwoFaced(button, true, true);
    EXPECT_FALSE(FirstShown(*toggle));

    Click(button);
    EXPECT_TRUE(FirstShown(*toggle));
    // The fallback of -1 is neither on nor off, so a key that was never written fails here instead
    // of passing for a stored value.
    EXPECT_EQ(Store().GetInt(HAPTICS_KEY, -1), 1);
    Click(button);
    EXPECT_FALSE(FirstShown(*toggle));
    EXPECT_EQ(Store().GetInt(HAPTICS_KEY, -1), 0);
}

TEST_F(ButtonsTest, TheHapticsSwitchOpensOnWhenNothingIsStored) {
    // Authored on the second face with an empty store: the first face can appear only because a
    // missing setting counts as on.
    auto toggle = TwoFaced(MakeButton("Haptics", {0, 0}), false, true);
    EXPECT_TRUE(FirstShown(*toggle));
}

TEST_F(ButtonsTest, ATwoFacedButtonAloneStartsOnItsAuthoredFaceAndSwapsOnEveryClick) {
    auto button = MakeButton("Faces", {0, 0});
    auto toggle = TwoFaced(button, false, false);
    EXPECT_FALSE(FirstShown(*toggle));
    Click(button);
    EXPECT_TRUE(FirstShown(*toggle));
    Click(button);
    EXPECT_FALSE(FirstShown(*toggle));
    // Swapping faces is the toggle's own work; only the HapticSettingsButton beside it writes the
    // setting, and it was left out here.
    EXPECT_FALSE(Store().HasKey(HAPTICS_KEY));
}

TEST_F(ButtonsTest, AHapticButtonAnnouncesItsClicks) {
    auto button = MakeButton("Announcer", {0, 0});
    button->GameObject()->AddComponent<HapticButton>();
    int clicks = 0;
    // Declared after the counter its handler captures by reference, so it is destroyed before that
    // counter.
    engine::Subscription<> counted(HapticButton::OnClicked, [&] { ++clicks; });
    Click(button);
    Click(button);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonsTest, ThePrivacyButtonAsksTheKitToRevokeConsent) {
    // A null from getenv must not reach the path constructor, hence the test before use and the
    // fallback directory.
    const auto dataDir =
        std::filesystem::path(std::getenv("PW_TEST_TMP") ? std::getenv("PW_TEST_TMP") : "/tmp") /
        "game_hud-privacy";
    std::filesystem::create_directories(dataDir);
    engine::SetPersistentDataPath(dataDir);
    TavKit::remoteConfig.runtime.status = 1;
    // Starts as granted, so the false read after the click can only come from the click.
    Storage::Data().consetWasGranted = true;
    auto button = MakeButton("Privacy", {0, 0});
    button->GameObject()->AddComponent<GDPRSettingsButton>();
    Click(button);
    EXPECT_FALSE(Storage::Data().consetWasGranted);
    // The remote configuration and the storage are static, and HudTest's destructor resets neither
    // of these two, so the test restores them itself for whichever test runs next.
    TavKit::remoteConfig.runtime.status = 0;
    Storage::Reset();
}

TEST_F(ButtonsTest, TheAdsIconSpinsAsALoadingSignOnlyWhenEnabledOffline) {
    auto ads = std::make_shared<engine::Sprite>();
    auto loading = std::make_shared<engine::Sprite>();
    // Builds each icon under the reachability in force at the call, because the icon picks its
    // sprite on being enabled. The two sprites are blank and are told apart by pointer alone.
    auto make = [&] {
        auto object = Element("AdsIcon", {0, 0}, {80, 80});
        object->SetActive(false);
        object->AddComponent<engine::UiImage>();
        auto icon = object->AddComponent<AdsIcon>();
        icon->adsSprite = ads;
        icon->loadingSprite = loading;
        object->SetActive(true);
        return icon;
    };
    auto zAngle = [](const engine::Handle<AdsIcon>& icon) {
        return engine::Math::ToEuler(icon->Owner().LocalRotation()).z;
    };

    engine::Reachability::SetOverride(engine::NetworkReachability::NotReachable);
    auto offline = make();
    EXPECT_EQ(offline->GetComponent<engine::UiImage>()->sprite, loading);
    Step(3);
    // Three frames hold two turns of 4 degrees each in the negative direction. That makes -8
    // degrees, which comes back from ToEuler as 352.
    EXPECT_NEAR(zAngle(offline), 360.0f - 2.0f * 4.0f, 0.01f);  // the first turn at once

    // Coming online changes nothing until the icon is enabled again.
    engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    Step();
    EXPECT_EQ(offline->GetComponent<engine::UiImage>()->sprite, loading);
    // Switching the object off and on is what makes the icon look at the network again; the frame
    // stepped above showed that time alone does not.
    offline->Owner().SetActive(false);
    offline->Owner().SetActive(true);
    EXPECT_EQ(offline->GetComponent<engine::UiImage>()->sprite, ads);
    const float kept = zAngle(offline);
    Step(3);
    EXPECT_FLOAT_EQ(zAngle(offline), kept) << "no spin online; the angle is not reset";

    auto online = make();
    EXPECT_EQ(online->GetComponent<engine::UiImage>()->sprite, ads);
    Step(3);
    EXPECT_FLOAT_EQ(zAngle(online), 0.0f);
    // Removes the override, which would otherwise stay in force for later tests in the same
    // process.
    engine::Reachability::SetOverride(std::nullopt);
}

TEST_F(ButtonsTest, TheDefaultBackgroundHookSwitchesThePictureAtOnce) {
    auto object = Element("Background", {0, 0}, {540, 960});
    object->SetActive(false);
    auto background = object->AddComponent<BackgroundController>();
    background->backgroundImage = object->AddComponent<engine::UiImage>();
    background->defaultBackgroundSprite = std::make_shared<engine::Sprite>();
    background->defaultBackgroundSprite->rect = {0, 0, 270, 480};
    background->defaultBackgroundColor = {0.5f, 0.6f, 0.7f, 1.0f};
    object->SetActive(true);

    DebugWindow::OnNeedSetDefaultBackground.Raise();
    // Checked without stepping a frame, so the handler must have changed the image during Raise
    // itself.
    EXPECT_EQ(background->backgroundImage->sprite, background->defaultBackgroundSprite);
    EXPECT_FLOAT_EQ(background->backgroundImage->color.g, 0.6f);

    // A destroyed controller no longer listens.
    background->backgroundImage->sprite = nullptr;
    engine::DestroyImmediate(object);
    // No expectation follows because nothing is left to inspect. The test passes if raising the
    // event completes without calling into the destroyed controller.
    DebugWindow::OnNeedSetDefaultBackground.Raise();
}

TEST(ReachabilityTest, ADefaultRouteThatIsUpCountsAsALocalNetwork) {
    // Rows are handed over as text with tab-separated columns, so the result does not depend on
    // the network of the machine running the test.
    const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n";
    using engine::NetworkReachability;
    EXPECT_EQ(engine::Reachability::FromRouteTable(
                  header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\n"),
              NetworkReachability::ReachableViaLocalAreaNetwork);
    // Only a local subnet, a default route that is down, or nothing readable: offline.
    EXPECT_EQ(engine::Reachability::FromRouteTable(
                  header + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n"),
              NetworkReachability::NotReachable);
    // Differs from the first row in the flags alone, 0002 against 0003, so the lowest bit decides
    // whether the default route counts as up.
    EXPECT_EQ(engine::Reachability::FromRouteTable(
                  header + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\n"),
              NetworkReachability::NotReachable);
    EXPECT_EQ(engine::Reachability::FromRouteTable(header + "garbage\n"),
              NetworkReachability::NotReachable);
    EXPECT_EQ(engine::Reachability::FromRouteTable(""), NetworkReachability::NotReachable);
}

TEST_F(ButtonsTest, TheDebugKeyRaisesTheDebugEventOnlyWhereItIsActive) {
    auto key = engine::SceneObject::Create("DebugKey")->AddComponent<DebugKey>();
    int raised = 0;
    engine::Subscription<> counted(TouchManager::OnDebug, [&] { ++raised; });
    for (bool active : {true, false}) {
        key->isActiveInThisBuild = active;
        engine::InputSystem::Inject().KeyDown(DebugKey::DEFAULT_KEY);
        Step();
        // The release makes the next pass's KeyDown a new press. The count then stays at 1 because
        // of the inactive flag and not because the key was still held.
        engine::InputSystem::Inject().KeyUp(DebugKey::DEFAULT_KEY);
        Step(3);
    }
    EXPECT_EQ(raised, 1);
}

// ---- Skip button ----------------------------------------------------------------------

class SkipButtonTest : public HudTest {
  protected:
    // Authored at x = 400 with an offset of -200, so the shown place is 400 - 200 = 200 and the
    // hidden one is 400 again. The slide between them lasts 0.3 seconds, or 18 frames of 1/60.
    SkipButtonTest() {
        button = MakeButton("Skip", {400.0f, 0.0f});
        auto object = button->GameObject();
        object->SetActive(false);
        skip = object->AddComponent<SkipButton>();
        skip->button = button;
        skip->rectTransform = object->GetComponent<engine::RectTransform>();
        skip->showAnimationInfo.duration = 0.3f;
        skip->xOffset = -200.0f;
        object->SetActive(true);
    }
    float X() const { return skip->rectTransform->AnchoredPosition().x; }

    engine::Handle<engine::Button> button;
    engine::Handle<SkipButton> skip;
};

TEST_F(SkipButtonTest, SlidesInByItsOffsetAndOutToItsAuthoredPlace) {
    skip->Show();
    EXPECT_FALSE(skip->IsHided());
    Run(0.35f);
    EXPECT_FLOAT_EQ(X(), 200.0f);

    skip->Hide(true);
    EXPECT_TRUE(skip->IsHided());
    // Read with no frame in between: Hide(true) puts the button back at once instead of sliding
    // it, and leaves the object active.
    EXPECT_FLOAT_EQ(X(), 400.0f);
    EXPECT_TRUE(skip->Owner().ActiveSelf());
}

TEST_F(SkipButtonTest, ASecondShowStartsAgainFromWhereTheButtonIs) {
    skip->Show();
    // Nine frames, about half of the 18-frame slide, so the second Show starts from a place
    // between 400 and 200.
    Run(0.15f);
    const float halfway = X();
    EXPECT_LT(halfway, 400.0f);
    EXPECT_GT(halfway, 200.0f);
    skip->Show();
    Step();
    EXPECT_LT(X(), halfway);
    EXPECT_GT(X(), 200.0f);
    // The new slide takes its whole duration from there.
    Run(0.25f);
    // One frame plus 15 makes 16 since the second Show, still short of 18. Had the first slide
    // simply carried on, 9 + 16 = 25 frames would have finished it and X would already be 200.
    EXPECT_GT(X(), 200.0f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(X(), 200.0f);
}

TEST_F(SkipButtonTest, AClickRaisesOnPress) {
    int presses = 0;
    engine::Subscription<> counted(SkipButton::OnPress, [&] { ++presses; });
    skip->Show();
    // Lets the 0.3 second slide finish, so press and release, a frame apart, both land on a button
    // at rest.
    Run(0.35f);
    Click(button);
    EXPECT_EQ(presses, 1);
}

// The button outlives the component that listened to it: its clicks reach nobody.
TEST_F(SkipButtonTest, AClickAfterTheSkipButtonIsGoneRaisesNothing) {
    int presses = 0;
    engine::Subscription<> counted(SkipButton::OnPress, [&] { ++presses; });
    // A component handle destroys that component alone. The object and its Button stay, which the
    // assertion below confirms before the click relies on it.
    engine::DestroyImmediate(engine::Handle<engine::Component>(skip));
    ASSERT_TRUE(button);
    Click(button);
    EXPECT_EQ(presses, 0);
}

// ---- Game window ----------------------------------------------------------------------

class GameWindowTest : public HudTest {
  protected:
    GameWindowTest() {
        windowParent = Element("Windows", {}, {1080, 1920});
        auto object = Element("GameScreen", {}, {1080, 1920}, windowParent);
        object->SetActive(false);
        restart = MakeButton("Restart", {300, 700}, object);
        window = object->AddComponent<BaseGameWindow>();
        window->windowType = WindowType::GameScreen;
        window->restartButton = restart;
        // Built outside the scene and moved into the prefab, which owns it from then on. The
        // EffectHandler is there as a marker for Effects() to count.
        auto effectRoot = std::make_unique<engine::SceneObject>("WinEffect");
        effectRoot->AddComponent<EffectHandler>();
        window->winEffectGenerationInfo.effect =
            std::make_shared<engine::Prefab>(std::move(effectRoot));
        object->SetActive(true);
        window->Show(std::make_shared<BaseWindowInfo>());
    }
    // Counts effects living in the scene. The prefab's own handler is not among them, as the 0
    // after a lost level shows.
    int Effects() const {
        return static_cast<int>(engine->FindObjectsOfType<EffectHandler>().size());
    }

    engine::Handle<engine::SceneObject> windowParent;
    engine::Handle<engine::Button> restart;
    engine::Handle<BaseGameWindow> window;
};

TEST_F(GameWindowTest, TheRestartButtonRaisesOnRestartAndLeavesTheWindowOpen) {
    int restarts = 0;
    engine::Subscription<> counted(BaseGameWindow::OnRestart, [&] { ++restarts; });
    Click(restart);
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(window);
}

TEST_F(GameWindowTest, OnlyAWonLevelPlaysTheWinEffectWhichOutlivesTheWindow) {
    // The first argument tells whether the level was won: false must leave the scene without an
    // effect, and true must add one.
    LevelManager::OnLevelEnded.Raise(false, ChunkType::Game, 0, true, 0.5f);
    EXPECT_EQ(Effects(), 0);

    LevelManager::OnLevelEnded.Raise(true, ChunkType::Game, 0, false, 1.0f);
    ASSERT_EQ(Effects(), 1);
    // The effect hangs beside the window and not under it, which is why hiding and destroying the
    // window leaves it playing.
    EXPECT_EQ(engine->FindObjectOfType<EffectHandler>()->Owner().Parent(), windowParent);

    window->Hide();
    // Hide does not have to destroy the window on the spot; two frames are allowed before its
    // handle must be empty.
    Step(2);
    EXPECT_FALSE(window);
    EXPECT_EQ(Effects(), 1);
    // The destroyed window no longer answers level ends.
    LevelManager::OnLevelEnded.Raise(true, ChunkType::Game, 0, false, 1.0f);
    EXPECT_EQ(Effects(), 1);
}

// ---- Menu window ----------------------------------------------------------------------

class MenuWindowTest : public HudTest {
  protected:
    MenuWindowTest() {
        // Written before the buttons wake, so the haptics switch starts on and its first accepted
        // click must store 0.
        Store().SetInt(HAPTICS_KEY, 1);
        auto object = Element("MenuScreen", {}, {1080, 1920});
        object->SetActive(false);
        // Drawn first, so that the settings button above takes the clicks where they meet.
        gdpr = MakeButton("Privacy", {-300, 600}, object);
        taptic = MakeButton("Haptics", {-300, 600}, object);
        taptic->GameObject()->AddComponent<HapticSettingsButton>();
        sound = MakeButton("Sound", {-300, 600}, object);
        sound->GameObject()->AddComponent<SoundSettingsButton>();
        settings = MakeButton("Settings", {-300, 600}, object);
        auto dropDown = settings->GameObject()->AddComponent<DropDownAnimation>();
        dropDown->startPosition = settings->GetComponent<engine::RectTransform>();
        dropDown->animationInfo.duration = 0.3f;
        // Each step of the drop is 200 downwards from the settings button at y = 600: the haptics
        // switch ends at 400 and the sound switch, second in line, at 200. The privacy button
        // takes no step.
        dropDown->yOffset = -200.0f;
        window = object->AddComponent<BaseMenuWindow>();
        window->windowType = WindowType::MenuScreen;
        window->settingsButtonDropDownAnimation = dropDown;
        window->settingsButton = settings;
        window->gdprButton = gdpr;
        window->tapticButton = taptic;
        window->soundButton = sound;
        object->SetActive(true);
        window->Show(std::make_shared<BaseWindowInfo>());
    }
    float TapticY() const {
        return taptic->GetComponent<engine::RectTransform>()->AnchoredPosition().y;
    }

    engine::Handle<engine::Button> gdpr, taptic, sound, settings;
    engine::Handle<BaseMenuWindow> window;
};

// The sound switch drops down below the haptics one and keeps the player's choice.
TEST_F(MenuWindowTest, TheSoundSwitchDropsDownBesideTheHapticsOneAndIsStored) {
    Click(settings);
    EXPECT_FALSE(sound->Enabled()) << "refused while it drops";
    Run(0.8f);
    // Second step of the drop: 600 - 2 * 200 = 200. The 0.8 seconds run before leave ample room
    // for the 0.3 second animation.
    EXPECT_FLOAT_EQ(sound->GetComponent<engine::RectTransform>()->AnchoredPosition().y, 200.0f);
    Click(sound);
    // Nothing was stored for sound, and the first click writes 0, so the switch began as on.
    EXPECT_EQ(Store().GetInt(SoundManger::IS_SOUND_ON, -1), 0);
    Click(sound);
    EXPECT_EQ(Store().GetInt(SoundManger::IS_SOUND_ON, -1), 1);
}

TEST_F(MenuWindowTest, ThePrivacyButtonIsNeverOffered) {
    // MakeButton leaves its object active, so the inactive state seen here is the menu window's
    // doing.
    EXPECT_FALSE(gdpr->Owner().ActiveSelf());
    EXPECT_FALSE(window->IsNeedShowGDPR());
}

TEST_F(MenuWindowTest, TheSettingsButtonDropsTheHapticsSwitchDownAndLiftsItBack) {
    Click(settings);
    EXPECT_TRUE(window->IsSettingsButtonPressed());
    // While it drops, the switch refuses clicks.
    EXPECT_FALSE(taptic->Enabled());
    Run(0.8f);
    EXPECT_FLOAT_EQ(TapticY(), 400.0f);
    EXPECT_TRUE(taptic->Enabled());
    Click(taptic);
    EXPECT_EQ(Store().GetInt(HAPTICS_KEY, -1), 0);

    Click(settings);
    EXPECT_FALSE(window->IsSettingsButtonPressed());
    Run(0.8f);
    EXPECT_FLOAT_EQ(TapticY(), 600.0f);
    // Lifting it back does not lock the switch.
    EXPECT_TRUE(taptic->Enabled());

    // A second round shows that the lift left the state ready to repeat: the press flag, the lock
    // during the drop and the end position all match the first round.
    Click(settings);
    EXPECT_TRUE(window->IsSettingsButtonPressed());
    EXPECT_FALSE(taptic->Enabled());
    Run(0.8f);
    EXPECT_FLOAT_EQ(TapticY(), 400.0f);
}

TEST_F(MenuWindowTest, AClickOnTheSwitchWhileItDropsChangesNothing) {
    Click(settings);
    Step();
    // Half way down the switch is in the clear below the settings button.
    Run(0.1f);
    // Click would aim at the centre, which may still lie under the settings button. That button is
    // 160 high and reaches down to 600 - 80 = 520. A point at a fifth of the height is 48 below
    // the switch's centre, so with the switch at 500 it lies at 452, clear of the overlap.
    const engine::Vector2 at = [&] {
        const auto rect = taptic->GetComponent<engine::RectTransform>()->ScreenRect();
        return engine::Vector2{rect.x + rect.width / 2, rect.y + rect.height * 0.2f};
    }();
    engine::InputSystem::Inject().PointerDown(at);
    Step();
    engine::InputSystem::Inject().PointerUp(at);
    Step();
    // Still the 1 written by the constructor, so the click that landed on the moving switch was
    // refused.
    EXPECT_EQ(Store().GetInt(HAPTICS_KEY, -1), 1);
}

}  // namespace
}  // namespace game::test
