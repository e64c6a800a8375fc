/*
 * Saves the state of the game at the moment a level begins and puts it back for a replay. On the
 * saving side, CaptureFlow turns the screens into a JSON string, and FillLevelStart stores that
 * string beside the settings, files and kit state. On the replaying side, PrepareFlow must run
 * once the main scene's managers exist but before the level is made. RestoreLevelStart comes last,
 * after IsAtLevelStart has turned true. The managers are looked up in the current engine on each
 * call, so nothing is kept between calls.
 */
#include "app/LevelStarts.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/replay/Snapshots.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/kit/KitState.h"
#include "game/kit/TavKit.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ProgressManager.h"
#include "game/ui/coins/CoinBar.h"
#include "game/ui/hud/ProgressBar.h"
#include "game/ui/windows/BaseWindow.h"
#include "game/ui/windows/WindowInfos.h"
#include "game/ui/windows/WindowManager.h"

namespace app {

namespace {

// The flow keeps a window's type and nothing else, so a reopened window gets a default-made info.
// The type still decides the info's class: the three end windows share EndLevelInfo.
std::shared_ptr<game::BaseWindowInfo> InfoFor(game::WindowType type) {
    switch (type) {
        case game::WindowType::WinScreen:
        case game::WindowType::LoseScreen:
        case game::WindowType::BonusScreen:
            return std::make_shared<game::EndLevelInfo>();
        case game::WindowType::ReviveScreen:
            return std::make_shared<game::ReviveWindowInfo>();
        default:
            return std::make_shared<game::BaseWindowInfo>();
    }
}

}  // namespace

std::string CaptureFlow() {
    engine::Engine& engine = engine::Engine::Current();
    nlohmann::json flow = nlohmann::json::object();
    // A manager that is not found just leaves its keys out. PrepareFlow then reads the defaults:
    // screen 0, menu 0, no windows, coin bar out, progress bar in.
    if (const auto manager = engine.FindObjectOfType<game::GameManager>()) {
        const auto saved = manager->SaveFlow();
        flow["lastScreen"] = static_cast<int>(saved.lastScreenType);
        flow["menu"] = saved.menuState;
    }
    if (const auto windows = engine.FindObjectOfType<game::WindowManager>()) {
        nlohmann::json open = nlohmann::json::array();
        for (const auto& window : windows->ActiveWindows()) {
            if (window) {
                open.push_back(static_cast<int>(window->WindowType()));
            }
        }
        flow["windows"] = open;
        if (const auto bar = windows->CurrentCoinBar(); bar && bar->rectTransform) {
            const float x = bar->rectTransform->AnchoredPosition().x;
            // The bar counts as in once it is more than half its offset from its starting place.
            // With a start of 100 and an offset of -300, x = -100 is 200 away and in, while x = 0
            // is 100 away and out.
            flow["coinBar"] = std::fabs(x - bar->BeginXPosition()) > std::fabs(bar->xOffset) * 0.5f;
        }
        if (const auto bar = windows->CurrentProgressBar()) {
            flow["progressBar"] = !bar->IsHided();
        }
    }
    return flow.dump();
}

std::string PrepareFlow(const std::string& text) {
    // With exceptions off, malformed or empty text parses to a discarded value, which is not an
    // object and ends at the check below.
    const auto flow = nlohmann::json::parse(text, nullptr, false);
    if (!flow.is_object()) {
        return "the level start's flow is not a JSON object";
    }
    engine::Engine& engine = engine::Engine::Current();
    const auto manager = engine.FindObjectOfType<game::GameManager>();
    const auto windows = engine.FindObjectOfType<game::WindowManager>();
    if (!manager || !windows) {
        return "the main scene has no game or window manager";
    }
    // A missing key gives its default, but a key holding the wrong type throws. What was restored
    // before the throw stays restored.
    try {
        game::GameManager::Flow saved;
        saved.lastScreenType = static_cast<game::WindowType>(flow.value("lastScreen", 0));
        saved.menuState = flow.value("menu", 0);
        manager->RestoreFlow(saved);
        // Windows reopen in their saved order, so the one that was last is again at the back of
        // the open list.
        for (const int type : flow.value("windows", std::vector<int>{})) {
            const auto windowType = static_cast<game::WindowType>(type);
            windows->ShowWindow(windowType, InfoFor(windowType));
            // Shown long since: its opening is over.
            if (!windows->ActiveWindows().empty()) {
                engine::Tweens::Complete(windows->ActiveWindows().back().Get());
            }
        }
        if (flow.value("coinBar", false)) {
            windows->ShowCoinBar();
            if (const auto bar = windows->CurrentCoinBar()) {
                engine::Tweens::Complete(bar.Get());
            }
        }
        if (!flow.value("progressBar", true)) {
            windows->HideProgressBar(true);
        }
    } catch (const nlohmann::json::exception& error) {
        return std::string("the level start's flow: ") + error.what();
    }
    return {};
}

bool FillLevelStart(engine::replay::LevelStart& start, const engine::StoredSettings& settings,
                    const std::filesystem::path& dataDir, const std::string& flow) {
    // Checked before anything is written, so `start` is untouched when this returns false.
    if (!game::TavKit::isInitialized() || !game::ProgressManager::HasInstance()) {
        return false;
    }
    // With 4 levels completed this is level 5, the same count Trace prints.
    start.level = game::ProgressManager::Instance().LastCompletedLevel() + 1;
    start.settings = engine::replay::TakeSettings(settings);
    start.files = engine::replay::TakeDataFiles(dataDir);
    start.kitState = game::SaveKitState();
    start.flowState = flow;
    return true;
}

bool IsAtLevelStart() {
    const auto levels = engine::Engine::Current().FindObjectOfType<game::LevelManager>();
    return game::TavKit::isInitialized() && levels && levels->CurrentLevel();
}

std::string RestoreLevelStart(engine::Engine& engine, const engine::replay::LevelStart& start) {
    // The clock is already changed when a bad generator state returns early, and the kit is then
    // left alone.
    engine::TimeState& clock = engine.Clock();
    clock.time = start.time;
    clock.unscaledTime = start.unscaledTime;
    clock.timeScale = start.timeScale;
    clock.frameCount = start.sessionFrame;
    if (!engine::Random::RestoreState(start.randomState)) {
        return "the level start's generator state does not read";
    }
    return game::RestoreKitState(start.kitState);
}

}  // namespace app
