/*
 * Plays the same scenario once with the keyboard and once with the gamepad: the autoplayer wins
 * three levels, then the test injects the back key itself and checks the quit window, the quit
 * request and the stored progress. The frames the player steps are traced into a memory buffer.
 * That text is read only after the session is gone and the stream is closed, to check that a touch
 * on the board came before the menu was hidden.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/Trace.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/settings/StoredSettings.h"
#include "game/ui/windows/BaseWindow.h"
#include "game/ui/windows/WindowManager.h"

namespace {

constexpr float STEP = 1.0f / 60.0f;

struct KeyCase {
    const char* name;
    app::Autoplayer::Controls controls;
    engine::KeyCode back;  // what opens the "quit?" window and then quits
};

class KeyPlayTest : public ::testing::TestWithParam<KeyCase> {};

bool QuitWindowOpen(app::GameSession& session) {
    auto windows = session.Engine().FindObjectOfType<game::WindowManager>();
    if (!windows) {
        return false;
    }
    for (const auto& window : windows->ActiveWindows()) {
        if (window && window->WindowType() == game::WindowType::QuitScreen) {
            return true;
        }
    }
    return false;
}

// Keys alone, through the engine's input: the first key on the board closes the menu, three
// levels are won (the rate prompt answered on the way), and Escape (B) asks before a second
// one quits, with the progress kept.
TEST_P(KeyPlayTest, KeysAlonePlayLevelsToTheWinAndQuitAfterAsking) {
    const KeyCase& keys = GetParam();
    // Both are static state, so a case run later in the same process would otherwise start from
    // what the earlier one left.
    engine::Resources::Reset();
    engine::ComponentRegistry::ResetDefault();
    const char* tmp = std::getenv("PW_TEST_TMP");
    app::Options options;
    options.dataDir =
        std::filesystem::path(tmp ? tmp : "/tmp") / (std::string("keys_") + keys.name);
    // Progress stored by an earlier run would break the count of exactly 3 completed levels
    // checked below.
    std::filesystem::remove_all(options.dataDir);
    options.seed = 3;

    char* buffer = nullptr;
    size_t size = 0;
    // The stream sets buffer and size when it is flushed or closed, so they are read only after
    // fclose; the buffer is then ours to free.
    std::FILE* out = open_memstream(&buffer, &size);
    ASSERT_NE(out, nullptr);
    {
        // The trace writes to the stream, so this scope ends the session, trace and player before
        // the stream is closed.
        app::GameSession session;
        ASSERT_TRUE(session.Start(options, false));
        app::Trace trace(session.Engine(), out);
        app::Autoplayer player(session.Engine(), STEP);
        player.SetControls(keys.controls);
        player.SetAfterFrame([&trace] { trace.AfterFrame(); });
        ASSERT_TRUE(player.WaitForSplash(60.0f));
        auto level = player.WaitForNextLevel(nullptr, 30.0f);
        for (int played = 0; played < 3; ++played) {
            ASSERT_TRUE(level) << played;
            const app::AutoplayResult result = player.Play(level);
            ASSERT_TRUE(result.won) << played << ": " << result.failure;
            // Passing the level just played keeps it from being taken for the next one; after the
            // third win this leaves level 4 waiting.
            level = player.WaitForNextLevel(level, 60.0f);
        }
        ASSERT_TRUE(level);
        EXPECT_NE(player.TakePressed().find("not now"), std::string::npos)
            << "the rate prompt was answered by keys";

        auto& queue = engine::InputSystem::Inject();
        queue.KeyDown(keys.back);
        session.Engine().Step(STEP);
        queue.KeyUp(keys.back);
        // Half a second of frames (30 / 60) for the window to open before it is looked for.
        for (int i = 0; i < 30; ++i) {
            session.Engine().Step(STEP);
        }
        EXPECT_TRUE(QuitWindowOpen(session));
        EXPECT_FALSE(session.Engine().QuitRequested()) << "the first Escape only asks";
        queue.KeyDown(keys.back);
        session.Engine().Step(STEP);
        EXPECT_TRUE(session.Engine().QuitRequested());
        EXPECT_EQ(session.Engine().QuitStatus(), 0);
        EXPECT_EQ(engine::StoredSettings::Current().GetInt("last_completed_level", 0), 3);
    }
    std::fclose(out);
    const std::string text(buffer, size);
    std::free(buffer);
    const size_t menu = text.find("show MenuScreen");
    // If the menu line is missing, the search starts at npos and finds nothing, so the one
    // assertion below covers both lines.
    const size_t touch = text.find("touch board", menu);
    ASSERT_NE(touch, std::string::npos) << text;
    EXPECT_LT(touch, text.find("hide MenuScreen", menu)) << "a key on the board closed the menu";
}

INSTANTIATE_TEST_SUITE_P(Controls, KeyPlayTest,
                         ::testing::Values(KeyCase{"keyboard", app::Autoplayer::Controls::Keyboard,
                                                   engine::KeyCode::Escape},
                                           KeyCase{"gamepad", app::Autoplayer::Controls::Gamepad,
                                                   engine::KeyCode::GamepadB}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
