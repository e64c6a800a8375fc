/*
 * Tests how WindowManager opens, lists, hides and removes windows, and how it reports broken
 * content. The fixture lists four window assets, each with a half-second move in and out, and
 * gives the manager a parent object of its own. Tests compare two counts: OpenOf reads the
 * manager's list, while LiveWindowObjects counts the objects under that parent, and the two differ
 * while a window is hiding. Run(0.6f) is the usual wait, as its 36 frames outlast the 30 of a
 * half-second animation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/Instantiate.h"
#include "game/levels/ProgressManager.h"
#include "game/presentation/animation/LocalMoveAnimation.h"
#include "game/ui/coins/CoinAnimation.h"
#include "game/ui/coins/CoinBar.h"
#include "game/ui/coins/CoinController.h"
#include "game/ui/windows/BaseWindow.h"
#include "game/ui/windows/WindowManager.h"

namespace game::test {
namespace {

// BaseWindow with nothing added, so the tests see the base behaviour alone. Its type comes from
// the windowType field and not from the class, so one class serves for each type.
class TypedWindow : public BaseWindow {
    PW_COMPONENT(TypedWindow)
};

// A window asset of the type whose one animation shows and hides in `seconds`.
std::shared_ptr<engine::Prefab> WindowPrefab(WindowType type, float seconds) {
    auto root = std::make_unique<engine::SceneObject>(std::string(WindowTypeName(type)));
    auto rect = root->AddComponent<engine::RectTransform>();
    auto move = root->AddComponent<LocalMoveAnimation>();
    move->offset = {0, 500};
    move->showUiAnimationInfo = Timing(seconds);
    move->hideUiAnimationInfo = Timing(seconds);
    auto window = root->AddComponent<TypedWindow>();
    window->windowType = type;
    window->animations.push_back(move);
    (void)rect;
    return std::make_shared<engine::Prefab>(std::move(root));
}

class WindowManagerTest : public UiTest {
  protected:
    WindowManagerTest() {
        windows = engine::SceneObject::Create("Windows", canvasObject);
        auto object = engine::SceneObject::Create("WindowManager");
        // Awake checks the listed assets when the object becomes active, so the list and the
        // parent must be filled in before SetActive(true).
        object->SetActive(false);
        manager = object->AddComponent<WindowManager>();
        // ReviveScreen and DebugScreen are left out on purpose: one test needs a type with no
        // asset, and another adds its own.
        for (WindowType type : {WindowType::MenuScreen, WindowType::GameScreen,
                                WindowType::LoseScreen, WindowType::RateUs}) {
            manager->windowsPrefabs.push_back(WindowPrefab(type, 0.5f));
        }
        manager->windowTransform = windows;
        object->SetActive(true);
    }
    // Counts instead of answering yes or no, so that a type listed twice by mistake would show as
    // 2.
    int OpenOf(WindowType type) const {
        int count = 0;
        for (const auto& w : manager->ActiveWindows()) {
            count += w->WindowType() == type ? 1 : 0;
        }
        return count;
    }
    // Includes windows that are still hiding and no longer listed. It works because nothing but
    // windows is created under this parent.
    size_t LiveWindowObjects() const { return windows->ChildCount(); }

    engine::Handle<engine::SceneObject> windows;
    engine::Handle<WindowManager> manager;
};

TEST_F(WindowManagerTest, ShowingAnOpenTypeDoesNothing) {
    std::vector<WindowType> shown;
    engine::Subscription<WindowType> trace(WindowManager::OnWindowShown,
                                           [&](WindowType t) { shown.push_back(t); });
    manager->ShowWindow(WindowType::GameScreen);
    // A copy of the handle, so the later comparison shows that the same window is still there and
    // was not replaced by a new one.
    const auto first = manager->ActiveWindows().at(0);
    auto info = std::make_shared<BaseWindowInfo>();
    int showed = 0;
    info->onShowed.Add([&] { ++showed; });
    manager->ShowWindow(WindowType::GameScreen, info);
    Run(1.0f);
    EXPECT_EQ(OpenOf(WindowType::GameScreen), 1);
    EXPECT_EQ(manager->ActiveWindows().at(0), first);
    EXPECT_EQ(LiveWindowObjects(), 1u);
    // The second call's info is dropped whole: its onShowed handler never runs, even after the
    // first window's show has ended. A caller cannot wait on it.
    EXPECT_EQ(showed, 0);
    EXPECT_EQ(shown, std::vector<WindowType>{WindowType::GameScreen});
}

// The game would wait for ever on a window its content lacks: that content is broken.
TEST_F(WindowManagerTest, TypeWithoutAssetIsBrokenContent) {
    try {
        manager->ShowWindow(WindowType::ReviveScreen);
        ADD_FAILURE() << "no error";
    } catch (const engine::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("windowsPrefabs has no ReviveScreen window"),
                  std::string::npos)
            << error.what();
    }
    // The error must come before anything is made, leaving neither a listed window nor a stray
    // object.
    EXPECT_TRUE(manager->ActiveWindows().empty());
    EXPECT_EQ(LiveWindowObjects(), 0u);
}

TEST_F(WindowManagerTest, AListedAssetOfNoKnownTypeIsBrokenContent) {
    auto object = engine::SceneObject::Create("OtherManager");
    object->SetActive(false);
    auto other = object->AddComponent<WindowManager>();
    // A valid asset comes first, so the check has to go through the list and name the entry that
    // is wrong.
    other->windowsPrefabs.push_back(WindowPrefab(WindowType::GameScreen, 0.5f));
    other->windowsPrefabs.push_back(WindowPrefab(static_cast<WindowType>(2147483647), 0.5f));
    // The message names the content file by this path plus ".prefab.json". An asset built in code
    // has no path until one is set here.
    other->windowsPrefabs.back()->SetResourcePath("Windows/WinScreen");
    object->SetActive(true);  // Awake: the error is logged and asks the game to end
    // The error does not reach the caller of SetActive as an exception; it arrives as a quit
    // request on the engine, with the reason in QuitMessage.
    ASSERT_TRUE(engine.QuitRequested());
    const std::string& message = engine.QuitMessage();
    EXPECT_NE(message.find("Windows/WinScreen.prefab.json: windowType 2147483647 is not a window "
                           "type"),
              std::string::npos)
        << message;
}

TEST_F(WindowManagerTest, HideOfAClosedTypeCompletesAtOnce) {
    bool done = false;
    // Nothing of this type is open, yet the callback must still run, and before Hide returns.
    // Callers that chain their next step on it would otherwise wait for ever.
    manager->Hide(WindowType::LoseScreen, [&] { done = true; });
    EXPECT_TRUE(done);
}

TEST_F(WindowManagerTest, WindowLeavesTheListWhenItsHideBegins) {
    manager->ShowWindow(WindowType::MenuScreen);
    Run(0.6f);
    bool hidden = false;
    manager->Hide(WindowType::MenuScreen, [&] { hidden = true; });
    EXPECT_EQ(OpenOf(WindowType::MenuScreen), 0);

    // A second menu during the first one's hide is made and listed at once.
    manager->ShowWindow(WindowType::MenuScreen);
    EXPECT_EQ(OpenOf(WindowType::MenuScreen), 1);
    // One window is hiding and unlisted, the other showing and listed: two objects, but a single
    // entry in the manager's list.
    EXPECT_EQ(LiveWindowObjects(), 2u);
    Run(0.6f);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(OpenOf(WindowType::MenuScreen), 1);  // the hidden one's own removal finds it gone
    EXPECT_EQ(LiveWindowObjects(), 1u);
}

TEST_F(WindowManagerTest, CallerHandlersRunBeforeTheManagersBookkeeping) {
    auto info = std::make_shared<BaseWindowInfo>();
    std::vector<int> listed;
    // Reads the list from inside the handler, so the recorded value tells the order: 1 means the
    // manager had not yet dropped the window. A hide through the manager differs, as it unlists
    // the window when the hide begins.
    info->onHided.Add([&] { listed.push_back(OpenOf(WindowType::GameScreen)); });
    manager->ShowWindow(WindowType::GameScreen, info);
    Run(0.6f);
    // Hidden by the window itself, not through the manager: the info's handler still sees it
    // listed, then the manager's handler forgets it.
    manager->ActiveWindows().at(0)->Hide();
    Run(0.6f);
    EXPECT_EQ(listed, std::vector<int>{1});
    EXPECT_EQ(OpenOf(WindowType::GameScreen), 0);
}

TEST_F(WindowManagerTest, FlowOrderMenuThenGame) {
    std::vector<std::string> log;
    manager->ShowWindow(WindowType::MenuScreen);
    Run(0.6f);
    // The next window is opened from inside the hide callback, so the manager must cope with
    // ShowWindow being called while it is finishing a hide.
    manager->Hide(WindowType::MenuScreen, [&] {
        log.push_back("menu hidden");
        manager->ShowWindow(WindowType::GameScreen);
    });
    // 0.55 s is 33 frames, just past the 30 of the hide, so the callback has run. The extra Step
    // below gives the hidden menu's object a frame to be removed.
    Run(0.55f);
    EXPECT_EQ(log, std::vector<std::string>{"menu hidden"});
    EXPECT_EQ(OpenOf(WindowType::GameScreen), 1);
    Step();
    EXPECT_EQ(LiveWindowObjects(), 1u);
}

TEST_F(WindowManagerTest, DebugEventOpensTheDebugWindow) {
    // Added after the manager's Awake and still found, so assets are looked up when a window is
    // shown and not gathered once at the start.
    manager->windowsPrefabs.push_back(WindowPrefab(WindowType::DebugScreen, 0.0f));
    TouchManager::OnDebug.Raise();
    EXPECT_EQ(OpenOf(WindowType::DebugScreen), 1);
    manager->testWindow = WindowType::DebugScreen;
    manager->TEST_HIDE_WINDOW();
    EXPECT_EQ(OpenOf(WindowType::DebugScreen), 0);
}

TEST_F(WindowManagerTest, RateUsOpensOnceInTheGamesLife) {
    std::vector<bool> answers;
    manager->ShowRateUs([&](bool shown) { answers.push_back(shown); });
    EXPECT_EQ(OpenOf(WindowType::RateUs), 1);
    // The key is written as the prompt opens, before any answer is given, so a game closed with
    // the prompt still standing does not ask again.
    EXPECT_TRUE(store->HasKey("is_rate_us_showed"));
    EXPECT_EQ(store->GetInt("is_rate_us_showed"), 1);
    EXPECT_TRUE(answers.empty());
    Run(0.6f);
    EXPECT_TRUE(answers.empty()) << "not while the prompt stands";
    // True as the prompt begins to hide: the end window's dimming fades in as its own fades
    // out, with no bright moment between.
    manager->Hide(WindowType::RateUs);
    EXPECT_EQ(answers, std::vector<bool>{true});
    Run(0.6f);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "once";

    manager->ShowRateUs([&](bool shown) { answers.push_back(shown); });
    // The second call answers false before it returns and opens nothing, because the key is
    // already stored.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(OpenOf(WindowType::RateUs), 0);
}

TEST_F(WindowManagerTest, RateUsKeyPresenceAloneCounts) {
    // Stored as a string, where the manager's own mark reads back as the integer 1. The prompt is
    // refused because the key exists, whatever it holds.
    store->SetString("is_rate_us_showed", "");
    // Starts as true, so a false afterwards can only have come from the callback.
    bool answer = true;
    manager->ShowRateUs([&](bool shown) { answer = shown; });
    EXPECT_FALSE(answer);
    EXPECT_EQ(OpenOf(WindowType::RateUs), 0);
}

TEST_F(WindowManagerTest, BarsAreOptional) {
    // The fixture sets up no coin bar, progress bar, skip button or transition, so each of these
    // calls must pass without effect, whichever flag the hides are given.
    manager->ShowCoinBar();
    manager->HideCoinBar(false);
    manager->ShowProgressBar();
    manager->HideProgressBar(true);
    manager->ShowSkipButton();
    manager->HideSkipButton(true);
    manager->PlayTransition();
    EXPECT_FALSE(manager->CurrentCoinBar());
    EXPECT_FALSE(manager->CurrentProgressBar());
}

}  // namespace
}  // namespace game::test
