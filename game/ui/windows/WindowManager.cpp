/*
 * Opens, tracks and hides windows, one open window per type, using the list of window prefabs the
 * scene supplies. Awake validates that list before anything else; ShowWindow then finds the prefab
 * by type, instantiates it and records the handle in activeWindows, which the other methods
 * search. A window leaves that list when Hide is called or when its info reports that it has
 * hidden, whichever comes first. The coin and progress bars are created once in Awake, and the
 * calls that show or hide them do nothing when they are absent.
 */
#include "game/ui/windows/WindowManager.h"

#include <algorithm>

#include "engine/assets/AssetExtensions.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/settings/StoredSettings.h"
#include "game/board/TouchManager.h"
#include "game/flow/services/TavKitController.h"
#include "game/levels/ProgressManager.h"
#include "game/ui/coins/CoinBar.h"
#include "game/ui/coins/CoinController.h"
#include "game/ui/hud/ProgressBar.h"
#include "game/ui/menu/SkipButton.h"
#include "game/ui/menu/Transition.h"
#include "game/ui/windows/BaseWindow.h"

namespace game {

namespace {

// The prefab must be set, as it is dereferenced at once; Awake checks that before calling. The
// component is looked for on the instance's root, and the error names both the scene field and the
// asset, so that bad content can be found from the message alone.
template <class T>
engine::Handle<T> InstantiateUnder(const std::shared_ptr<engine::Prefab>& prefab,
                                   engine::Handle<engine::SceneObject> parent, const char* field) {
    engine::Handle<engine::SceneObject> object = engine::Instantiate(prefab->Root(), parent);
    engine::Handle<T> component = object->GetComponent<T>();
    if (!component) {
        throw engine::MissingObjectError(std::string("WindowManager: ") + field + " \"" +
                                         prefab->ResourcePath() + "\" has no " +
                                         std::string(T::TYPE_NAME) + " on its root");
    }
    return component;
}

// "the scene Main": where the window list comes from, for messages.
std::string SceneOf(const engine::SceneObject& object) {
    const engine::Scene* scene = object.GetScene();
    return scene ? "the scene " + scene->Name() : "the object " + object.Name();
}

}  // namespace

// Reads the components on the prefabs' own roots, so nothing is instantiated to make the check.
void WindowManager::CheckWindowsPrefabs() const {
    for (size_t i = 0; i < windowsPrefabs.size(); ++i) {
        const auto& prefab = windowsPrefabs[i];
        if (!prefab) {
            continue;  // a missing asset was reported when the scene loaded
        }
        const std::string file = prefab->ResourcePath() + engine::PREFAB_EXTENSION;
        const auto window = prefab->Root().GetComponent<BaseWindow>();
        if (!window) {
            throw engine::ContentError(file + ": its root carries no window (" + SceneOf(Owner()) +
                                       ", WindowManager.windowsPrefabs[" + std::to_string(i) +
                                       "])");
        }
        // The round trip through the name tests for a known type: 2 gives "WinScreen" and comes
        // back as a value, while 2147483647 gives "WindowType(?)", which no table entry carries,
        // and so comes back empty.
        if (!WindowTypeFromName(WindowTypeName(window->WindowType()))) {
            throw engine::ContentError(
                file + ": windowType " +
                std::to_string(static_cast<std::int64_t>(window->WindowType())) +
                " is not a window type");
        }
    }
}

void WindowManager::Awake() {
    // The game waits on the windows it opens: a window it cannot tell apart stops it.
    CheckWindowsPrefabs();
    // The handler captures a bare this, so the subscription must not outlive the manager;
    // OnDestroy resets it.
    debugSubscription =
        engine::Subscription<>(TouchManager::OnDebug, [this] { TouchManagerOnDebug(); });
    activeWindows.clear();
    if (coinBarPrefab) {
        currentCoinBar =
            InstantiateUnder<CoinBar>(coinBarPrefab, coinBarTransform, "coinBarPrefab");
    }
    if (progressBarPrefab) {
        currentProgressBar = InstantiateUnder<ProgressBar>(progressBarPrefab, progressBarTransform,
                                                           "progressBarPrefab");
    }
}

void WindowManager::OnDestroy() {
    debugSubscription.Reset();
}

// Skips handles whose window is gone, so a destroyed window does not block a new one of its type.
engine::Handle<BaseWindow> WindowManager::FindActive(WindowType windowType) const {
    for (const auto& window : activeWindows) {
        if (window && window->WindowType() == windowType) {
            return window;
        }
    }
    return nullptr;
}

// Also sweeps out dead handles, and does nothing for a window already removed. Hide and the
// onHided handler may therefore both call it for the same window.
void WindowManager::Forget(const engine::Handle<BaseWindow>& window) {
    std::erase_if(activeWindows,
                  [&](const engine::Handle<BaseWindow>& w) { return w == window || !w; });
}

// Finds the prefab first and throws when the list has none of the type, even before looking at
// what is open. If one of the type is already open it returns without touching windowInfo.
void WindowManager::ShowWindow(WindowType windowType, std::shared_ptr<BaseWindowInfo> windowInfo) {
    const engine::Prefab* asset = nullptr;
    for (const auto& prefab : windowsPrefabs) {
        if (!prefab) {
            continue;
        }
        const auto window = prefab->Root().GetComponent<BaseWindow>();
        if (window && window->WindowType() == windowType) {
            asset = prefab.get();
            break;
        }
    }
    if (!asset) {
        // The game would wait for this window for ever.
        throw engine::ContentError(SceneOf(Owner()) + ": WindowManager.windowsPrefabs has no " +
                                   std::string(WindowTypeName(windowType)) + " window");
    }
    if (FindActive(windowType)) {
        return;
    }
    engine::Handle<engine::SceneObject> object =
        engine::Instantiate(asset->Root(), windowTransform);
    engine::Handle<BaseWindow> window = object->GetComponent<BaseWindow>();
    if (!windowInfo) {
        windowInfo = std::make_shared<BaseWindowInfo>();
    }
    // Added before Show, so that the handler is in place for whatever the show leads to. It holds
    // handles and not pointers, because the info is shared and can outlive the manager. Handlers
    // the caller added earlier run before this one.
    windowInfo->onHided.Add([self = engine::HandleOf(this), window] {
        if (self) {
            self->Forget(window);
        }
    });
    window->Show(windowInfo);
    activeWindows.push_back(window);
    // Raised last, so a listener that reads ActiveWindows finds the new window there.
    OnWindowShown.Raise(windowType);
}

// The window is forgotten as soon as its hiding starts, not when it ends. During its hide
// animation the type already counts as closed, and ShowWindow can open another of it.
void WindowManager::Hide(WindowType windowType, std::function<void()> onComplete) {
    if (engine::Handle<BaseWindow> window = FindActive(windowType)) {
        window->Hide(std::move(onComplete));
        Forget(window);
        return;
    }
    if (onComplete) {
        onComplete();
    }
}

void WindowManager::ShowRateUs(std::function<void(bool)> callback) {
    engine::StoredSettings& settings = engine::StoredSettings::Current();
    // Only the presence of the key counts, not its value.
    if (settings.HasKey(IS_RATE_US_SHOWED)) {
        if (callback) {
            callback(false);
        }
        return;
    }
    auto info = std::make_shared<BaseWindowInfo>();
    // From the moment the prompt begins to hide: the end window's dimming then fades in as
    // the prompt's fades out, with no bright moment between the two.
    info->onHideBegan.Add([callback = std::move(callback)] {
        if (callback) {
            callback(true);
        }
    });
    ShowWindow(WindowType::RateUs, info);
    TavKitController::ShowRateUsPopup();
    // Stored after ShowWindow, which throws when no RateUs prefab is listed; the key then stays
    // unset and a later call tries again.
    settings.SetInt(IS_RATE_US_SHOWED, 1);
}

void WindowManager::StartCoinAnimation(
    const engine::Vector3& startAnimationPosition, int reward,
    std::shared_ptr<CoinAnimationCallbacks> coinAnimationCallbacks) {
    if (!coinAnimationCallbacks) {
        coinAnimationCallbacks = std::make_shared<CoinAnimationCallbacks>();
    }
    // The coins are credited before the manager is checked, so a landing still counts when the
    // manager or its bar has gone. Each call adds one more handler, so a callbacks object should
    // serve a single flight: used for two, it would credit every landing twice.
    coinAnimationCallbacks->onEndFly.Add([self = engine::HandleOf(this)](int n) {
        ProgressManager& progress = ProgressManager::Instance();
        progress.SetCoinsCount(progress.CoinsCount() + n);
        if (self && self->currentCoinBar) {
            self->currentCoinBar->CoinCollected();
        }
    });
    coinController->StartCoinAnimation(startAnimationPosition, currentCoinBar->CoinPosition(),
                                       reward, std::move(coinAnimationCallbacks));
}

void WindowManager::PlayTransition() {
    if (transition) {
        transition->Play();
    }
}

void WindowManager::ShowCoinBar() {
    if (currentCoinBar) {
        currentCoinBar->Show();
    }
}

void WindowManager::HideCoinBar(bool isImmediately) {
    if (currentCoinBar) {
        currentCoinBar->Hide(isImmediately);
    }
}

void WindowManager::ShowProgressBar() {
    if (currentProgressBar) {
        currentProgressBar->Show();
    }
}

void WindowManager::HideProgressBar(bool isImmediately) {
    if (currentProgressBar) {
        currentProgressBar->Hide(isImmediately);
    }
}

void WindowManager::ShowSkipButton() {
    if (skipButton) {
        skipButton->Show();
    }
}

void WindowManager::HideSkipButton(bool isImmediately) {
    if (skipButton) {
        skipButton->Hide(isImmediately);
    }
}

void WindowManager::TEST_SHOW_WINDOW() {
    ShowWindow(testWindow, nullptr);
}

void WindowManager::TEST_HIDE_WINDOW() {
    Hide(testWindow, {});
}

// Asking again while the debug screen is open changes nothing, since ShowWindow returns early for
// an open type.
void WindowManager::TouchManagerOnDebug() {
    ShowWindow(WindowType::DebugScreen, nullptr);
}

// The quoted names are the keys these fields have in the scene's JSON, so renaming one means
// changing the content with it.
void WindowManager::Visit(engine::FieldVisitor& v) {
    v.Field("windowsPrefabs", windowsPrefabs);
    v.Field("windowTransform", windowTransform);
    v.Field("testWindow", testWindow);
    v.Field("skipButton", skipButton);
    v.Field("transition", transition);
    v.Field("coinBarPrefab", coinBarPrefab);
    v.Field("coinBarTransform", coinBarTransform);
    v.Field("coinController", coinController);
    v.Field("progressBarPrefab", progressBarPrefab);
    v.Field("progressBarTransform", progressBarTransform);
}

}  // namespace game
