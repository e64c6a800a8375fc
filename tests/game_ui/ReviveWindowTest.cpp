/*
 * Plays the revive window against the frame clock and counts its three outcomes: restart, reborn
 * and hide. The fixture listens to the window class's static events, builds a window with no
 * animations and shows it with a share for the percent text. Most of the behaviour is a race
 * between the countdown and a click or a reward callback. Whichever ends the window first decides
 * the outcome, and running on afterwards shows that the loser adds nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "engine/ui/UiText.h"
#include "game/ui/windows/BaseReviveWindow.h"

namespace game::test {
namespace {

// A revive window built in the scene, shown with no animations: input is back at once.
class ReviveWindowTest : public UiTest {
  protected:
    // The events are static, so these subscriptions hear whichever window raises them; as members
    // they last for the whole test.
    ReviveWindowTest() {
        restarts = engine::Subscription<>(BaseReviveWindow::OnRestart, [this] { ++restarted; });
        reborns = engine::Subscription<>(BaseReviveWindow::OnReborn, [this] { ++reborn; });
    }

    engine::Handle<BaseReviveWindow> Open(float percent, const std::string& pattern = "{0}%") {
        auto root = Element("Revive", {270, 480}, {540, 960});
        root->Owner().SetActive(false);
        auto parent = root->GameObject();
        restart = MakeButton("Restart", {270, 150}, parent);
        auto caption = Element("RestartText", {40, 30}, {80, 60}, restart->GameObject());
        restartText = caption->Owner().AddComponent<engine::UiText>();
        restartText->color.a = 0.0f;
        continueButton = MakeButton("Continue", {270, 300}, parent);
        continueCircle = MakeButton("ContinueCircle", {270, 600}, parent);
        auto percentText = Element("Percent", {270, 800}, {300, 60}, parent)
                               ->Owner()
                               .AddComponent<engine::UiText>();
        percentText->text = pattern;
        timerText =
            Element("Timer", {270, 600}, {60, 60}, parent)->Owner().AddComponent<engine::UiText>();
        ring = Element("Ring", {270, 600}, {200, 200}, parent)
                   ->Owner()
                   .AddComponent<engine::UiImage>();
        // The ring and the shadow lie over the circle button at the same centre, so they must not
        // take the clicks meant for it.
        ring->raycastTarget = false;
        auto shadow = Element("Shadow", {270, 600}, {200, 200}, parent)
                          ->Owner()
                          .AddComponent<engine::UiImage>();
        shadow->raycastTarget = false;

        window = root->Owner().AddComponent<BaseReviveWindow>();
        window->windowType = game::WindowType::ReviveScreen;
        window->restartButton = restart;
        window->restartText = restartText;
        window->restartTextAlfa = 0.7f;
        window->continueButton = continueButton;
        window->continueCircleButton = continueCircle;
        window->percentText = percentText;
        window->timerText = timerText;
        window->timerImage = ring;
        window->timerShadowImage = shadow;
        // The percent and the hide handler go in before Show(), which already fills the text
        // during the call.
        auto info = std::make_shared<ReviveWindowInfo>();
        info->percent = percent;
        info->onHided.Add([this] { ++hided; });
        window->Show(info);
        return window;
    }

    engine::Handle<BaseReviveWindow> window;
    engine::Handle<engine::Button> restart, continueButton, continueCircle;
    engine::Handle<engine::UiText> restartText, timerText;
    engine::Handle<engine::UiImage> ring;
    engine::Subscription<> restarts, reborns;
    int restarted = 0;
    int reborn = 0;
    int hided = 0;
};

// The share times 100 loses its fraction instead of being rounded: 0.457 gives 45 and 0.999 gives
// 99. No frame is stepped, so the text has to be in place when Show() returns.
TEST_F(ReviveWindowTest, PercentIsTheTruncatedShareInThePattern) {
    const std::pair<float, std::string> cases[] = {
        {0.457f, "45"}, {1.0f, "100"}, {0.0f, "0"}, {0.999f, "99"}};
    for (const auto& [percent, shown] : cases) {
        Open(percent, "DONE {0}%");
        EXPECT_EQ(window->percentText->text, "DONE " + shown + "%") << percent;
    }
}

TEST_F(ReviveWindowTest, CountdownRunsOutAndGivesUpOnce) {
    Open(0.5f);
    Step();
    std::vector<std::string> shown{timerText->text};
    // Starts at full so that the final check for 0 fails if the handler never runs.
    float lastFill = 1.0f;
    // OnRestart comes in the frame the countdown ends; the window goes at that frame's end.
    engine::Subscription<> atRestart(BaseReviveWindow::OnRestart, [&] {
        lastFill = ring->fillAmount;
        // The last digit may change in the very frame that restarts, after which the loop can't
        // read the text any more.
        if (shown.back() != timerText->text) {
            shown.push_back(timerText->text);
        }
    });
    // At most 360 frames, 6 s, so a countdown that never ends fails the checks instead of hanging
    // the test.
    for (int i = 0; i < 6 * 60 && restarted == 0; ++i) {
        Step();
        if (timerText && shown.back() != timerText->text) {
            shown.push_back(timerText->text);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "3", "2", "1", "0"}));
    EXPECT_EQ(restarted, 1);
    EXPECT_FLOAT_EQ(lastFill, 0.0f);
    EXPECT_EQ(hided, 1);
    Run(2.0f);
    EXPECT_EQ(restarted, 1);
    EXPECT_FALSE(window);
}

TEST_F(ReviveWindowTest, RestartIsRefusedForTheFirstMoments) {
    Open(0.5f);
    Run(1.0f);
    Click(*restart);
    EXPECT_EQ(restarted, 0);
    // 60 frames, 2 for the refused click and 36 more make 98, about 1.63 s.
    Run(0.6f);  // past 1.6 s
    EXPECT_TRUE(restart->Enabled());
    Run(0.8f);
    EXPECT_FLOAT_EQ(restartText->color.a, 0.7f);
    Click(*restart);
    EXPECT_EQ(restarted, 1);
    EXPECT_EQ(hided, 1);
    Run(6.0f);
    EXPECT_EQ(restarted, 1);  // the countdown died with the hide
}

TEST_F(ReviveWindowTest, RewardStopsTheRingAndRebornsOnce) {
    Open(0.5f);
    Run(2.0f);
    window->RewardClosed(true);  // as the facade calls back
    const float stopped = ring->fillAmount;
    EXPECT_GT(stopped, 0.0f);
    EXPECT_EQ(reborn, 1);
    EXPECT_FALSE(continueButton->Enabled());
    EXPECT_FALSE(continueCircle->Enabled());
    // Long enough for the countdown to have run out, had the reward not stopped it.
    Run(6.0f);
    EXPECT_EQ(reborn, 1);
    EXPECT_EQ(restarted, 0);
    EXPECT_EQ(hided, 1);
}

TEST_F(ReviveWindowTest, NoAdvertisementLeavesTheWindowRunning) {
    Open(0.5f);
    Run(1.0f);
    Click(*continueButton);  // the facade has nothing to show: false at once
    Click(*continueCircle);
    EXPECT_EQ(reborn, 0);
    EXPECT_EQ(hided, 0);
    const float before = ring->fillAmount;
    Run(0.5f);
    // A falling fill shows that the countdown goes on after both refusals.
    EXPECT_LT(ring->fillAmount, before);
    window->RewardClosed(false);
    EXPECT_EQ(hided, 0);
}

TEST_F(ReviveWindowTest, LateRewardAfterGivingUpIsIgnored) {
    Open(0.5f);
    Run(5.2f);
    // Without a restart first the reward would not be late, so the test stops here. The window may
    // be gone by now, hence the handle check.
    ASSERT_EQ(restarted, 1);
    if (window) {
        window->RewardClosed(true);
    }
    EXPECT_EQ(reborn, 0);
}

}  // namespace
}  // namespace game::test
