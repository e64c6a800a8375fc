#include "app/LevelStarts.h"

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/replay/Snapshots.h"
#include "game/flow/GameManager.h"
#include "game/kit/KitState.h"
#include "game/kit/TavKit.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ProgressManager.h"

namespace app {

namespace {

std::string FlowState() {
    const auto manager = engine::Engine::Current().FindObjectOfType<game::GameManager>();
    nlohmann::json flow = nlohmann::json::object();
    if (manager) {
        flow["lastScreen"] = static_cast<int>(manager->LastScreenType());
    }
    return flow.dump();
}

}  // namespace

bool FillLevelStart(engine::replay::LevelStart& start, const engine::StoredSettings& settings,
                    const std::filesystem::path& dataDir) {
    if (!game::TavKit::isInitialized() || !game::ProgressManager::HasInstance()) {
        return false;
    }
    start.level = game::ProgressManager::Instance().LastCompletedLevel() + 1;
    start.settings = engine::replay::TakeSettings(settings);
    start.files = engine::replay::TakeDataFiles(dataDir);
    start.kitState = game::SaveKitState();
    start.flowState = FlowState();
    return true;
}

bool IsAtLevelStart() {
    const auto levels = engine::Engine::Current().FindObjectOfType<game::LevelManager>();
    return game::TavKit::isInitialized() && levels && levels->CurrentLevel();
}

std::string RestoreLevelStart(engine::Engine& engine, const engine::replay::LevelStart& start) {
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
