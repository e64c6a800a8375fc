/*
 * Checks the life of a window from Show to destruction: when its callbacks fire, how long input
 * stays off and which animations count towards the wait. MakeWindow has to come first in a test,
 * since it creates the window, the animated parts and the info whose handlers write to the log.
 * The tests then call Show or Hide, move time on with Run or Step, and compare the log and the
 * input state shortly before and after the moment when something is due.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "engine/tween/Tweens.h"
#include "game/presentation/animation/LocalMoveAnimation.h"
#include "game/presentation/animation/ScaleAnimation.h"
#include "game/ui/windows/BaseWindow.h"

namespace game::test {
namespace {

class PlainWindow : public BaseWindow {
    PW_COMPONENT(PlainWindow)
};

class BaseWindowTest : public UiTest {
  protected:
    // A window whose animations have the given (delay, duration) show and hide records.
    engine::Handle<PlainWindow> MakeWindow(const std::vector<std::pair<float, float>>& timings) {
        auto root = Element("Window");
        window = root->Owner().AddComponent<PlainWindow>();
        for (size_t i = 0; i < timings.size(); ++i) {
            auto part = Element("part" + std::to_string(i), {0, 0}, {10, 10}, root->GameObject());
            auto move = part->Owner().AddComponent<LocalMoveAnimation>();
            move->offset = {0, 100};
            // Timing takes the duration first while the pairs hold the delay first, so the two
            // change places here.
            move->showUiAnimationInfo = Timing(timings[i].second, timings[i].first);
            move->hideUiAnimationInfo = Timing(timings[i].second, timings[i].first);
            window->animations.push_back(move);
        }
        info = std::make_shared<BaseWindowInfo>();
        info->onShowed.Add([this] { log.push_back("showed"); });
        info->onHided.Add([this] { log.push_back("hided"); });
        return window;
    }
    bool WindowAlive() const { return static_cast<bool>(window); }

    engine::Handle<PlainWindow> window;
    std::shared_ptr<BaseWindowInfo> info;
    std::vector<std::string> log;
};

// The first part ends at 0.2 + 0 = 0.2 s, the second at 0.1 + 0.3 = 0.4 s. The checks at 0.38 s
// and 0.42 s stand on either side of the later end.
TEST_F(BaseWindowTest, ShowWaitsForTheLongestAnimationWithItsDelay) {
    MakeWindow({{0.2f, 0.0f}, {0.1f, 0.3f}});
    window->Show(info);
    EXPECT_FALSE(InputOn());
    Run(0.38f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(InputOn());
    Run(0.04f);
    EXPECT_EQ(log, std::vector<std::string>{"showed"});
    EXPECT_TRUE(InputOn());
}

TEST_F(BaseWindowTest, AllZeroTimesShowAndHideWithinTheCall) {
    MakeWindow({{0.0f, 0.0f}});
    window->Show(info);
    EXPECT_EQ(log, std::vector<std::string>{"showed"});
    EXPECT_TRUE(InputOn());

    std::vector<std::string> chain;
    engine::Subscription<BaseWindow&> hided(BaseWindow::OnHided, [&](BaseWindow& w) {
        EXPECT_EQ(&w, window.Get());  // still whole while the chain runs
        chain.push_back("OnHided");
    });
    // This joins the logging handler from MakeWindow on the same event; chain records just the
    // order between the three kinds of callback.
    info->onHided.Add([&] { chain.push_back("onHided"); });
    window->Hide([&] { chain.push_back("onComplete"); });
    EXPECT_EQ(chain, (std::vector<std::string>{"onComplete", "OnHided", "onHided"}));
    EXPECT_TRUE(WindowAlive());  // destroyed at the end of the frame
    Step();
    EXPECT_FALSE(WindowAlive());
    EXPECT_TRUE(InputOn());
}

TEST_F(BaseWindowTest, AnimationNotTakingPartIsNotTouched) {
    MakeWindow({{0.0f, 0.5f}});
    auto move = window->animations[0];
    // With useShow off, the part's 0.5 s no longer counts, so showing ends within the call.
    move->useShow = false;
    const engine::Vector2 before = move->GetComponent<engine::RectTransform>()->AnchoredPosition();
    window->Show(info);
    EXPECT_EQ(log, std::vector<std::string>{"showed"});
    EXPECT_FALSE(engine::Tweens::IsTweening(move.Get()));
    Step(40);
    EXPECT_EQ(move->GetComponent<engine::RectTransform>()->AnchoredPosition(), before);
}

// Hide comes at 0.2 s and takes 0.5 s, so it ends at 0.7 s. An empty log at 0.65 s proves that the
// show, due at 0.5 s, was dropped and not just delayed.
TEST_F(BaseWindowTest, HideDuringShowDropsOnShowedAndKeepsInputOffUntilHidden) {
    MakeWindow({{0.0f, 0.5f}});
    window->Show(info);
    Run(0.2f);
    window->Hide();
    Run(0.45f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(InputOn());
    Run(0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"hided"});
    EXPECT_TRUE(InputOn());
    Step();
    EXPECT_FALSE(WindowAlive());
}

// The first hide starts at 0.6 s and would end at 1.1 s. The second starts at 0.9 s and ends at
// 1.4 s, so nothing has completed at 1.2 s and only the second callback has run at 1.5 s.
TEST_F(BaseWindowTest, SecondHideReplacesTheFirstCompletion) {
    MakeWindow({{0.0f, 0.5f}});
    window->Show(info);
    Run(0.6f);
    int first = 0;
    int second = 0;
    window->Hide([&] { ++first; });
    Run(0.3f);
    window->Hide([&] { ++second; });
    Run(0.3f);
    EXPECT_EQ(second, 0);  // the second hide started the animations again
    Run(0.3f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"showed", "hided"}));
}

// Input is held off per holder: the window lets go of its own hold at 0.2 s, and input returns
// once the other holder lets go too.
TEST_F(BaseWindowTest, ReleasingInputLeavesOtherHoldersInCharge) {
    MakeWindow({{0.0f, 0.2f}});
    auto other = engine::SceneObject::Create("OtherHolder");
    TouchManager::DisableInput(other.Get());
    window->Show(info);
    Run(0.3f);
    EXPECT_EQ(log, std::vector<std::string>{"showed"});
    EXPECT_FALSE(InputOn());
    TouchManager::EnableInput(other.Get());
    EXPECT_TRUE(InputOn());
}

TEST_F(BaseWindowTest, DestroyedFromOutsideRunsNoCallbackAndLetsGoOfInput) {
    MakeWindow({{0.0f, 0.5f}});
    window->Show(info);
    Run(0.1f);
    engine::Destroy(window->GameObject());
    Step();
    EXPECT_FALSE(WindowAlive());
    Run(1.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(InputOn());
}

// The list is rebuilt, not added to: two entries go in, and the part on the inactive object is
// left out.
TEST_F(BaseWindowTest, FillAnimationsTakesActiveDescendants) {
    MakeWindow({{0.0f, 0.1f}, {0.0f, 0.1f}});
    window->animations[1]->Owner().SetActive(false);
    window->FILL_ANIMATION_DEBUG();
    EXPECT_EQ(window->animations.size(), 1u);
}

}  // namespace
}  // namespace game::test
