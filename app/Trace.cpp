/*
 * Writes a run's trace from two sources. Subscriptions made in the constructor print events the
 * moment they are raised, while AfterFrame polls what has to be compared with its last known
 * state: the kit, the windows, the bars and the haptics. Windows use both, since the event only
 * queues an entry and PollWindows prints it after the frame. A replay from a level start calls
 * BeginAtLevelStart once before the first AfterFrame, so that the present state is taken as known.
 */
#include "app/Trace.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/haptics/Haptics.h"
#include "game/flow/GameManager.h"
#include "game/flow/services/TavKitController.h"
#include "game/flow/splash/SplashScreen.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ProgressManager.h"
#include "game/ui/coins/CoinBar.h"
#include "game/ui/hud/ProgressBar.h"
#include "game/ui/windows/BaseEndLevelWindow.h"
#include "game/ui/windows/BaseWindow.h"
#include "game/ui/windows/WindowManager.h"

namespace app {

namespace {

// The names stand in the order of the enum's values, so a new kind needs its name at the same
// place and a higher bound below. Values outside 0 to 7 print "?".
const char* HapticName(engine::HapticKind kind) {
    static const char* const names[] = {"selection",    "success",       "warning",      "failure",
                                        "light-impact", "medium-impact", "heavy-impact", "none"};
    const int index = static_cast<int>(kind);
    return index >= 0 && index < 8 ? names[index] : "?";
}

}  // namespace

Trace::Trace(engine::Engine& engine, std::FILE* out) : engine(engine), out(out) {
    using game::ChunkType;
    using game::LevelManager;
    // The number is taken once here and reused by the later lines of the level, so "ended" still
    // names the right level if the progress has moved on by then. With 6 levels completed it is 7,
    // and without a progress manager it is 1. `this->engine` is needed because the constructor's
    // parameter hides the member and is not captured.
    created = engine::Subscription<>(LevelManager::OnLevelCreated, [this] {
        auto progress = this->engine.FindObjectOfType<game::ProgressManager>();
        levelNumber = (progress ? progress->LastCompletedLevel() : 0) + 1;
        Line("level", "created " + std::to_string(levelNumber));
    });
    initialized =
        engine::Subscription<ChunkType>(LevelManager::OnLevelInitialized, [this](ChunkType type) {
            Line("level", "initialized " + std::to_string(levelNumber) +
                              (type == ChunkType::Bonus ? " bonus" : ""));
        });
    started = engine::Subscription<>(LevelManager::OnLevelStarted, [this] {
        Line("level", "started " + std::to_string(levelNumber));
    });
    ended = engine::Subscription<bool, ChunkType, int, bool, float>(
        LevelManager::OnLevelEnded,
        [this](bool success, ChunkType, int coinsCount, bool canRevive, float percent) {
            // Level 12 failed with 30 coins, a revive on offer and a percent of 0.5 gives "ended
            // 12 failed coins 30 revive percent 0.50". Longer text would be cut to the buffer.
            char details[96];
            std::snprintf(details, sizeof details, "ended %d %s coins %d%s percent %.2f",
                          levelNumber, success ? "won" : "failed", coinsCount,
                          canRevive ? " revive" : "", percent);
            Line("level", details);
        });
    touched =
        engine::Subscription<>(game::GameManager::OnFirstTouch, [this] { Line("touch", "board"); });
    coins = engine::Subscription<int>(game::ProgressManager::OnCoinsCountChanged,
                                      [this](int total) { Line("coins", std::to_string(total)); });
    // The kind of advertisement is itself the line's <what>, with the place as its details.
    ads = engine::Subscription<std::string, std::string>(
        game::TavKitController::OnAdvertisementRequested,
        [this](const std::string& kind, const std::string& place) { Line(kind, place); });
    adShown = engine::Subscription<std::string>(
        game::TavKitController::OnInterstitialShown,
        [this](const std::string& place) { Line("ad", "shown " + place); });
    claimed = engine::Subscription<game::WindowType, int>(
        game::BaseEndLevelWindow::OnClaimClicked, [this](game::WindowType type, int coinsCount) {
            Line("claim",
                 std::string(game::WindowTypeName(type)) + " " + std::to_string(coinsCount));
        });
    splashLoaded = engine::Subscription<>(game::SplashScreen::OnSplashEndLoading,
                                          [this] { Line("splash", "loaded"); });
    splashHidden = engine::Subscription<>(game::SplashScreen::OnGameSceneLoad,
                                          [this] { Line("splash", "hidden"); });
    // The manager raises this right after adding the window to its open ones.
    shown = engine::Subscription<game::WindowType>(
        game::WindowManager::OnWindowShown, [this](game::WindowType type) {
            auto manager = this->engine.FindObjectOfType<game::WindowManager>();
            if (manager && !manager->ActiveWindows().empty()) {
                // The name is kept beside the handle because the window may be gone when its
                // "hide" line is due.
                windows.push_back(
                    {manager->ActiveWindows().back(), std::string(game::WindowTypeName(type))});
            }
        });
}

Trace::~Trace() = default;

// A null `out` silences the trace, which BeginAtLevelStart relies on. Each line is flushed, so the
// trace is complete up to a crash. At 3.5 seconds a new level 4 prints "trace 3.50 level created
// 4".
void Trace::Line(const std::string& what, const std::string& details) {
    if (!out) {
        return;
    }
    std::fprintf(out, "trace %.2f %s%s%s\n", engine.Clock().time, what.c_str(),
                 details.empty() ? "" : " ", details.c_str());
    std::fflush(out);
}

void Trace::BeginAtLevelStart() {
    kitStarted = game::TavKitController::IsInitialized();
    if (auto progress = engine.FindObjectOfType<game::ProgressManager>()) {
        levelNumber = progress->LastCompletedLevel() + 1;
    }
    const auto manager = engine.FindObjectOfType<game::WindowManager>();
    // Entries queued since the constructor ran lose their "show" line, as those windows were there
    // before the trace began.
    for (auto& seen : windows) {
        seen.announced = true;
    }
    if (manager) {
        for (const auto& window : manager->ActiveWindows()) {
            if (window) {
                // Marked as announced but not hidden, so the window's closing will still be
                // printed.
                windows.push_back(
                    {window, std::string(game::WindowTypeName(window->WindowType())), true, false});
            }
        }
    }
    // What the bars are now is not news.
    std::FILE* quiet = std::exchange(out, nullptr);
    PollBars(manager);
    out = quiet;
    // Only a recording device can tell how many patterns were played. Starting at its count skips
    // those from the boot.
    if (auto* system = engine.GetSystem<engine::HapticsSystem>()) {
        if (auto* recorder = dynamic_cast<engine::RecordingHaptics*>(&system->Device())) {
            hapticsSeen = recorder->Count();
        }
    }
}

void Trace::AfterFrame() {
    if (!kitStarted && game::TavKitController::IsInitialized()) {
        kitStarted = true;
        Line("kit", "started");
    }
    // The polls run in a fixed order, so one frame's lines come out as windows, bars, then
    // haptics, after the events raised during the frame.
    const auto manager = engine.FindObjectOfType<game::WindowManager>();
    PollWindows(manager);
    PollBars(manager);
    PollHaptics();
}

// A window counts as shown from the frame the manager opens it and as hidden from the frame the
// manager lets go of it (its hide animation may still run). Both lines come after the frame, so
// that a window shown and hidden within one frame still leaves both.
void Trace::PollWindows(const engine::Handle<game::WindowManager>& manager) {
    // Without a manager no window is active, so all that are still open are printed as hidden.
    auto isActive = [&](const engine::Handle<game::BaseWindow>& window) {
        return manager &&
               std::find(manager->ActiveWindows().begin(), manager->ActiveWindows().end(),
                         window) != manager->ActiveWindows().end();
    };
    // Every "show" is printed before any "hide", so when one window replaces another within a
    // frame, the new one appears first.
    for (auto& seen : windows) {
        if (!seen.announced) {
            seen.announced = true;
            Line("show", seen.name);
        }
    }
    for (auto& seen : windows) {
        if (!seen.hidden && (!seen.window || !isActive(seen.window))) {
            seen.hidden = true;
            Line("hide", seen.name);
        }
    }
    // A hidden entry stays while its window object lives, and its flag keeps the "hide" line from
    // repeating.
    std::erase_if(windows, [](const SeenWindow& seen) { return seen.hidden && !seen.window; });
}

void Trace::PollBars(const engine::Handle<game::WindowManager>& manager) {
    if (!manager) {
        return;
    }
    if (auto bar = manager->CurrentCoinBar(); bar && bar->rectTransform) {
        // In once it has slid most of the way from its hidden place.
        const float x = bar->rectTransform->AnchoredPosition().x;
        const int state = std::fabs(x - bar->BeginXPosition()) > std::fabs(bar->xOffset) * 0.5f;
        if (state != coinBarState) {
            // The first reading prints only if the bar is in: from -1 to 0 is silent, from -1 to 1
            // prints "in". The progress bar below prints its first state either way.
            if (coinBarState != -1 || state == 1) {
                Line("coinbar", state ? "in" : "out");
            }
            coinBarState = state;
        }
    }
    if (auto bar = manager->CurrentProgressBar()) {
        const int state = bar->IsHided() ? 0 : 1;
        if (state != progressBarState) {
            Line("progressbar", state ? "in" : "out");
            progressBarState = state;
        }
    }
}

void Trace::PollHaptics() {
    auto* system = engine.GetSystem<engine::HapticsSystem>();
    auto* recorder = system ? dynamic_cast<engine::RecordingHaptics*>(&system->Device()) : nullptr;
    if (!recorder) {
        return;
    }
    const auto& played = recorder->Played();
    // The recorder keeps only the latest patterns; this runs every frame, well within them.
    const size_t first = recorder->Count() - played.size();
    // Should the count seen fall behind the kept list, the lost patterns are skipped. Otherwise
    // the unsigned subtraction below would wrap to a huge index.
    hapticsSeen = std::max(hapticsSeen, first);
    for (; hapticsSeen < recorder->Count(); ++hapticsSeen) {
        Line("haptic", HapticName(played[hapticsSeen - first].kind));
    }
}

}  // namespace app
