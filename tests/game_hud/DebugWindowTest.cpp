/*
 * Runs the debug window from its real prefab inside an offline game session and checks how its
 * controls change the stored settings, the level and the window itself. SetUp starts the session,
 * waits for a playable level, subscribes to two static events and opens the window; the tests then
 * press controls through pointer input and let session time pass. Handles serve as probes, since
 * they turn false once their object is destroyed. Tests that close the window or restart the scene
 * must call OpenWindow again before using its controls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Instantiate.h"
#include "engine/input/InputSystem.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/common/StoredSettingsKeys.h"
#include "game/flow/services/AbTestController.h"
#include "game/kit/TavKit.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ProgressManager.h"
#include "game/ui/debug/DebugWindow.h"
#include "game/ui/windows/WindowInfos.h"
#include "support/MainSceneSession.h"

namespace {

using testing_support::FRAME_STEP;

// The committed debug window over the real main scene and a fresh player's stored settings.
class DebugWindowTest : public ::testing::Test {
  protected:
    // The checks sit in SetUp and not in a constructor because ASSERT returns from a void
    // function, and a fatal failure here makes GoogleTest skip the test body.
    void SetUp() override {
        options = testing_support::OfflineSessionOptions("game_hud", 3, PW_SOURCE_CONTENT);
        ASSERT_TRUE(session.Start(options, false));
        level = testing_support::WaitForPlayableLevel(session);
        ASSERT_TRUE(level);
        // Subscribed once the level is playable, so events raised during start-up are not counted.
        setLevel =
            engine::Subscription<>(game::BaseDebugWindow::OnSetLevel, [this] { ++setLevels; });
        defaultBackground = engine::Subscription<>(game::DebugWindow::OnNeedSetDefaultBackground,
                                                   [this] { ++defaultBackgrounds; });
        OpenWindow();
    }

    void OpenWindow() {
        auto prefab = engine::Resources::Load<engine::Prefab>("Windows/DebugScreen");
        ASSERT_TRUE(prefab);
        // The canvas is kept between windows, so reopening after Hide reuses it. A test that
        // restarts the scene clears the handle to get a new one.
        if (!canvas) {
            canvas = engine::SceneObject::Create("WindowCanvas");
            canvas->AddComponent<engine::Canvas>()->sortOrder = 10;
        }
        window = engine::Instantiate(prefab->Root(), canvas)->GetComponent<game::DebugWindow>();
        ASSERT_TRUE(window);
        window->Show(std::make_shared<game::BaseWindowInfo>());
        // Gives the window a second to finish opening before a test reads a control's position and
        // presses it.
        Run(1.0f);
    }

    void Run(float seconds) { testing_support::RunFor(session, seconds); }

    template <class C>
    void Click(const engine::Handle<C>& control) {
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(control);
        const auto rect = control->template GetComponent<engine::RectTransform>()->ScreenRect();
        const engine::Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
        engine::InputSystem::Inject().PointerDown(centre);
        Run(FRAME_STEP);
        engine::InputSystem::Inject().PointerUp(centre);
        Run(FRAME_STEP);
    }

    engine::StoredSettings& Store() { return engine::StoredSettings::Current(); }

    app::Options options;
    // Members are destroyed in reverse order, so the subscriptions and handles declared below go
    // before the session they refer to.
    app::GameSession session;
    engine::Handle<game::BaseLevel> level;
    engine::Handle<engine::SceneObject> canvas;
    engine::Handle<game::DebugWindow> window;
    engine::Subscription<> setLevel, defaultBackground;
    int setLevels = 0;
    int defaultBackgrounds = 0;
};

TEST_F(DebugWindowTest, SettingALevelStoresItAsNextAndReplacesTheLevel) {
    window->newLevelNumber->SetText("4");
    Click(window->setLevelButton);
    // The number typed is the level to play next, so the one before it is stored as completed: 4 -
    // 1 = 3.
    EXPECT_EQ(Store().GetInt(game::StoredSettingsKeys::LAST_COMPLETED_LEVEL, -1), 3);
    EXPECT_EQ(setLevels, 1);
    Run(2.0f);
    EXPECT_FALSE(window) << "the window closes";
    EXPECT_FALSE(level) << "the old level is gone";
    EXPECT_TRUE(game::LevelManager::Instance().CurrentLevel());
}

TEST_F(DebugWindowTest, LevelOneMakesTheFirstLevelNext) {
    window->newLevelNumber->SetText("1");
    Click(window->setLevelButton);
    // Lower end of the same rule: 1 - 1 = 0, meaning no level has been completed yet.
    EXPECT_EQ(game::ProgressManager::Instance().LastCompletedLevel(), 0);
}

TEST_F(DebugWindowTest, AnEmptyLevelFieldChangesNothing) {
    // A value other than the default, so an empty field read as some number and stored would show
    // up as a change from 6.
    Store().SetInt(game::StoredSettingsKeys::LAST_COMPLETED_LEVEL, 6);
    Click(window->setLevelButton);
    Run(1.0f);
    EXPECT_EQ(Store().GetInt(game::StoredSettingsKeys::LAST_COMPLETED_LEVEL, -1), 6);
    EXPECT_EQ(setLevels, 0);
    EXPECT_TRUE(window);
    EXPECT_TRUE(level);
}

TEST_F(DebugWindowTest, ResetWipesTheStoreButKeepsTheTestGenerator) {
    for (const std::string stored : {"2", ""}) {
        SCOPED_TRACE("test generator '" + stored + "'");
        Store().SetInt(game::StoredSettingsKeys::LAST_COMPLETED_LEVEL, 9);
        Store().SetInt(game::StoredSettingsKeys::COINS_COUNT, 120);
        if (stored.empty()) {
            // The second pass starts without the key, yet the reset is expected to leave it
            // present with an empty text.
            Store().DeleteKey(game::StoredSettingsKeys::CURRENT_TEST_GENERATOR);
        } else {
            Store().SetString(game::StoredSettingsKeys::CURRENT_TEST_GENERATOR, stored);
        }
        Click(window->resetPrefs);
        const auto keys = Store().Keys();
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys.front(), game::StoredSettingsKeys::CURRENT_TEST_GENERATOR);
        // The "?" fallback separates a key stored as empty from a missing one, which would both
        // look empty with a "" fallback.
        EXPECT_EQ(Store().GetString(game::StoredSettingsKeys::CURRENT_TEST_GENERATOR, "?"), stored);
        // The main scene starts again: a fresh level manager builds the first level.
        Run(0.1f);
        EXPECT_FALSE(level);
        EXPECT_FALSE(window);
        // Points the handle at the rebuilt level, so the next pass checks that this one disappears
        // in turn.
        level = testing_support::WaitForPlayableLevel(session);
        ASSERT_TRUE(level);
        // The old canvas belonged to the scene that was just replaced; an empty handle makes
        // OpenWindow create another.
        canvas = nullptr;
        OpenWindow();
    }
}

TEST_F(DebugWindowTest, TheGeneratorButtonDropsTheExcludedPathsEvenForABadNumber) {
    for (const std::string text : {"", "1"}) {
        // Written again on each pass, because the previous click has already removed it.
        Store().SetString(game::StoredSettingsKeys::EXCLUDED_LEVEL_PATHS, "Chunks/a/apple");
        window->newGeneratorNumber->SetText(text);
        Click(window->setGeneratorButton);
        EXPECT_FALSE(Store().HasKey(game::StoredSettingsKeys::EXCLUDED_LEVEL_PATHS)) << text;
        EXPECT_TRUE(window) << "the window stays open";
        EXPECT_TRUE(level) << "the level stays";
    }
}

TEST_F(DebugWindowTest, TheDefaultBackgroundSwitchIsStoredAndOnlyTurningItOnRaisesTheEvent) {
    EXPECT_FALSE(window->isDefaultBackground->IsOn());
    Click(window->isDefaultBackground);
    EXPECT_EQ(Store().GetInt(game::AbTestController::IS_DEFAULT_BACKGROUND, -1), 1);
    EXPECT_EQ(defaultBackgrounds, 1);
    Click(window->isDefaultBackground);
    EXPECT_EQ(Store().GetInt(game::AbTestController::IS_DEFAULT_BACKGROUND, -1), 0);
    // Still 1 after switching off: the change to 0 is stored but raises nothing.
    EXPECT_EQ(defaultBackgrounds, 1);
}

TEST_F(DebugWindowTest, TheRemoteSwitchesOnlyShowTheirValues) {
    Click(window->isFixedControlToggle);
    Click(window->isDiagonalControlToggle);
    // The click does move the toggle on screen, while the values the game reads stay false.
    EXPECT_TRUE(window->isFixedControlToggle->IsOn());
    EXPECT_FALSE(game::AbTestController::IsFixedControl());
    EXPECT_FALSE(game::AbTestController::IsDiagonalControl());
    // Reopened, the window shows the remote values again.
    window->Hide();
    Run(1.0f);
    // Loads a new window instance, whose toggles are filled from the remote values and not from
    // the earlier clicks.
    OpenWindow();
    EXPECT_FALSE(window->isFixedControlToggle->IsOn());
    EXPECT_FALSE(window->isDiagonalControlToggle->IsOn());
}

TEST_F(DebugWindowTest, TheCloseButtonHidesTheWindow) {
    Click(window->closeButton);
    // Leaves time for the window to close and be destroyed, which is what empties the handle.
    Run(1.0f);
    EXPECT_FALSE(window);
}

}  // namespace
