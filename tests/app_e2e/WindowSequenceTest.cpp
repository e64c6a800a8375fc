#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/Trace.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/hud/ProgressBar.h"
#include "game/ui/menu/BaseGameWindow.h"
#include "game/ui/windows/WindowManager.h"

namespace {

constexpr float STEP = 1.0f / 60.0f;

struct TraceLine {
    float time = 0;
    std::string text;  // what and details
};

std::vector<TraceLine> Parse(const std::string& text) {
    std::vector<TraceLine> lines;
    std::istringstream in(text);
    std::string word;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        TraceLine parsed;
        fields >> word >> parsed.time;
        std::getline(fields >> std::ws, parsed.text);
        lines.push_back(parsed);
    }
    return lines;
}

class WindowSequenceTest : public ::testing::Test {
  protected:
    // Plays `levels` levels on a fresh data folder, then a second of the next level's menu.
    // `completed`: the ordinary levels among them (bonus levels do not count).
    void Run(const std::string& folder, int levels, int completed = -1) {
        engine::Resources::Reset();
        engine::ComponentRegistry::ResetDefault();
        const char* tmp = std::getenv("PW_TEST_TMP");
        app::Options options;
        options.dataDir = std::filesystem::path(tmp ? tmp : "/tmp") / folder;
        std::filesystem::remove_all(options.dataDir);
        options.seed = 3;

        char* buffer = nullptr;
        size_t size = 0;
        std::FILE* out = open_memstream(&buffer, &size);
        ASSERT_NE(out, nullptr);
        {
            app::GameSession session;
            ASSERT_TRUE(session.Start(options, false));
            app::Trace trace(session.Engine(), out);
            app::Autoplayer player(session.Engine(), STEP);
            player.SetAfterFrame([&trace] { trace.AfterFrame(); });
            ASSERT_TRUE(player.WaitForSplash(60.0f));
            auto level = player.WaitForNextLevel(nullptr, 30.0f);
            for (int played = 0; played < levels; ++played) {
                ASSERT_TRUE(level) << played;
                ASSERT_TRUE(player.Play(level).won) << played;
                level = player.WaitForNextLevel(level, 60.0f);
            }
            ASSERT_TRUE(level) << "a level follows the last claim";
            for (int i = 0; i < 60; ++i) {
                session.Engine().Step(STEP);
                trace.AfterFrame();
            }
            EXPECT_EQ(engine::StoredSettings::Current().GetInt("last_completed_level", 0),
                      completed < 0 ? levels : completed);
        }
        std::fclose(out);
        traceText.assign(buffer, size);
        std::free(buffer);
        lines = Parse(traceText);
    }

    // Index of the first line at or after `from` that starts with `prefix`; fails the test
    // when there is none.
    size_t Find(const std::string& prefix, size_t from) {
        for (size_t i = from; i < lines.size(); ++i) {
            if (lines[i].text.rfind(prefix, 0) == 0) {
                return i;
            }
        }
        ADD_FAILURE() << "no \"" << prefix << "\" after line " << from << "\n" << traceText;
        return lines.size();
    }

    std::string traceText;
    std::vector<TraceLine> lines;
};

// Two levels on a fresh data folder, read from the trace as an outside check would.
TEST_F(WindowSequenceTest, TwoLevelsGoThroughTheirScreensInOrder) {
    Run("window_sequence", 2);

    size_t at = Find("level created 1", 0);
    at = Find("show MenuScreen", at);
    for (int number = 1; number <= 2; ++number) {
        const std::string n = std::to_string(number);
        // The level starts as it is made, the menu stays open until the first touch on the
        // board, and that touch opens the game window.
        const size_t menu = at;
        const size_t started = Find("level started " + n, Find("level created " + n, 0));
        const size_t touch = Find("touch board", menu);
        EXPECT_LT(started, touch) << "level " << n;
        EXPECT_GT(lines[touch].time, lines[menu].time) << "the menu stays open, level " << n;
        EXPECT_GT(Find("hide MenuScreen", menu), touch) << "level " << n;
        const size_t menuHidden = Find("hide MenuScreen", touch);
        at = Find("show GameScreen", menuHidden);
        const size_t ended = Find("level ended " + n + " won", at);
        // The last part move came before the win delay of the level manager.
        size_t lastMove = ended;
        while (lastMove > at && lines[lastMove].text.rfind("haptic", 0) != 0) {
            --lastMove;
        }
        EXPECT_GE(lines[ended].time - lines[lastMove].time, 2.0f - 0.05f) << "level " << n;
        const size_t coinBar = Find("coinbar in", ended);
        const size_t progressOut = Find("progressbar out", ended);
        const size_t win = Find("show WinScreen", ended);
        EXPECT_LT(coinBar, win);
        EXPECT_LT(progressOut, win);
        EXPECT_GT(lines[win].time - lines[ended].time, 0.0f) << "the game window closes first";
        const size_t credited = Find("coins", win);
        const size_t claim = Find("claim WinScreen", credited);
        at = Find("level created " + std::to_string(number + 1), claim);
        at = Find("show MenuScreen", at);
    }
    // No interstitial and no rate prompt on levels 1 and 2.
    EXPECT_EQ(traceText.find("interstitial"), std::string::npos);
    EXPECT_EQ(traceText.find("RateUs"), std::string::npos);
}

// The rate prompt at the end of the third level and no interstitial then; the shipped pacing
// asks for the first one after the sixth level, right after its win window has shown (the
// bonus level after the fifth comes in between and asks for none).
TEST_F(WindowSequenceTest, RatePromptOnTheThirdEndFirstInterstitialOnTheSixth) {
    Run("window_sequence_six", 7, 6);
    const size_t ended3 = Find("level ended 3 won", 0);
    const size_t prompt = Find("show RateUs", ended3);
    const size_t hidden = Find("hide RateUs", prompt);
    // The win window opens as the prompt begins to hide, before the next level is made.
    const size_t win3 = Find("show WinScreen", prompt);
    EXPECT_LT(win3, Find("level created 4", prompt));
    EXPECT_LE(lines[Find("hide GameScreen", ended3)].time, lines[prompt].time)
        << "the game window leaves as the prompt comes";
    const size_t ended6 = Find("level ended 6 won", hidden);
    EXPECT_EQ(traceText.substr(0, traceText.find("level ended 6")).find("interstitial"),
              std::string::npos)
        << "none before level 6";
    const size_t win6 = Find("show WinScreen", ended6);
    const size_t ad = Find("interstitial ad_interstitial_level_completed", win6);
    EXPECT_GE(lines[ad].time, lines[win6].time);
    EXPECT_EQ(traceText.find("show RateUs"), traceText.rfind("show RateUs"))
        << "the prompt is shown once";
}

// A restart pressed in the win delay (the game window is still open) is inert: the level
// is won, its win window opens and the next level follows with its bars.
TEST_F(WindowSequenceTest, ARestartInTheWinDelayLeavesTheWonLevelAlone) {
    engine::Resources::Reset();
    engine::ComponentRegistry::ResetDefault();
    const char* tmp = std::getenv("PW_TEST_TMP");
    app::Options options;
    options.dataDir = std::filesystem::path(tmp ? tmp : "/tmp") / "restart_in_win_delay";
    std::filesystem::remove_all(options.dataDir);
    options.seed = 3;
    app::GameSession session;
    ASSERT_TRUE(session.Start(options, false));
    app::Autoplayer player(session.Engine(), STEP);
    ASSERT_TRUE(player.WaitForSplash(60.0f));
    auto level = player.WaitForNextLevel(nullptr, 30.0f);
    ASSERT_TRUE(level);
    ASSERT_TRUE(player.Play(level).won);

    auto windows = session.Engine().FindObjectOfType<game::WindowManager>();
    ASSERT_TRUE(windows);
    engine::Handle<game::BaseGameWindow> game;
    for (const auto& window : windows->ActiveWindows()) {
        if (auto found = window.As<game::BaseGameWindow>()) {
            game = found;
        }
    }
    ASSERT_TRUE(game) << "the game window is open in the win delay";
    auto rect = game->restartButton->GetComponent<engine::RectTransform>();
    rect->UpdateLayoutChain();
    engine::InputSystem::Inject().PointerDown(rect->ScreenRect().Center());
    session.Engine().Step(STEP);
    engine::InputSystem::Inject().PointerUp();
    for (int i = 0; i < 60; ++i) {
        session.Engine().Step(STEP);
    }
    EXPECT_TRUE(level) << "the won level was not replaced";
    EXPECT_EQ(engine::StoredSettings::Current().GetInt("last_completed_level", 0), 1);
    auto next = player.WaitForNextLevel(level, 60.0f);
    ASSERT_TRUE(next) << "the win window's claim made the next level";
    auto bar = windows->CurrentProgressBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->LevelNumber(), 2) << "the bar stands on the new level";
    EXPECT_NE(player.TakePressed().find("claim"), std::string::npos);
}

}  // namespace
