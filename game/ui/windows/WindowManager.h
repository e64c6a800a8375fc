#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/common/Singleton.h"
#include "game/ui/coins/CoinAnimationCallbacks.h"
#include "game/ui/windows/WindowInfos.h"
#include "game/ui/windows/WindowType.h"

namespace game {

class BaseWindow;
class CoinBar;
class CoinController;
class ProgressBar;
class SkipButton;
class Transition;

// The owner of the screens: it opens a window of a type by instantiating its asset, keeps
// the open ones, and hides them by type. It also holds the heads-up elements outside the
// windows (coin bar, progress bar, skip button, transition), the one-time rate prompt and
// the coin flights, which it credits to the progress store coin by coin.
class WindowManager : public Singleton<WindowManager> {
    PW_COMPONENT(WindowManager)
  public:
    static constexpr std::string_view IS_RATE_US_SHOWED = "is_rate_us_showed";

    // For tracing a run: a window of the type has been made and its show has begun. (Its
    // end is BaseWindow::OnHided.)
    static inline engine::Event<WindowType> OnWindowShown;

    // Prefabs whose roots carry a window; the first of a type is the one shown.
    std::vector<std::shared_ptr<engine::Prefab>> windowsPrefabs;
    engine::Handle<engine::SceneObject> windowTransform;
    WindowType testWindow = WindowType::MenuScreen;
    engine::Handle<SkipButton> skipButton;
    engine::Handle<Transition> transition;
    std::shared_ptr<engine::Prefab> coinBarPrefab;
    engine::Handle<engine::SceneObject> coinBarTransform;
    engine::Handle<CoinController> coinController;
    std::shared_ptr<engine::Prefab> progressBarPrefab;
    engine::Handle<engine::SceneObject> progressBarTransform;

    // Nothing happens when the type has no asset or is open already (windowInfo's callbacks
    // then never run). An empty info is replaced by a fresh one.
    void ShowWindow(WindowType windowType, std::shared_ptr<BaseWindowInfo> windowInfo = nullptr);
    // onComplete runs when the window has hidden, or at once when none of the type is open.
    void Hide(WindowType windowType, std::function<void()> onComplete = {});
    // Once in the game's life: callback(true) when the prompt shown now begins to close,
    // callback(false) at once when it was shown before.
    void ShowRateUs(std::function<void(bool)> callback);
    void StartCoinAnimation(const engine::Vector3& startAnimationPosition, int reward,
                            std::shared_ptr<CoinAnimationCallbacks> coinAnimationCallbacks);

    void PlayTransition();
    void ShowCoinBar();
    void HideCoinBar(bool isImmediately);
    void ShowProgressBar();
    void HideProgressBar(bool isImmediately);
    void ShowSkipButton();
    void HideSkipButton(bool isImmediately);

    void TEST_SHOW_WINDOW();
    void TEST_HIDE_WINDOW();

    void TouchManagerOnDebug();

    const std::vector<engine::Handle<BaseWindow>>& ActiveWindows() const { return activeWindows; }
    engine::Handle<CoinBar> CurrentCoinBar() const { return currentCoinBar; }
    engine::Handle<ProgressBar> CurrentProgressBar() const { return currentProgressBar; }

    void Visit(engine::FieldVisitor& v) override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // Throws engine::ContentError for a listed asset that is no window or of no known type.
    void CheckWindowsPrefabs() const;
    engine::Handle<BaseWindow> FindActive(WindowType windowType) const;
    void Forget(const engine::Handle<BaseWindow>& window);

    std::vector<engine::Handle<BaseWindow>> activeWindows;
    engine::Handle<CoinBar> currentCoinBar;
    engine::Handle<ProgressBar> currentProgressBar;
    engine::Subscription<> debugSubscription;
};

}  // namespace game
