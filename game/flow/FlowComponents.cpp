#include "game/flow/FlowComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/EventBindings.h"
#include "game/board/Level.h"
#include "game/flow/haptics/HapticController.h"
#include "game/flow/haptics/HapticsManager.h"
#include "game/flow/sound/SoundManger.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ProgressManager.h"

namespace game {

namespace {

void RegisterBindings(engine::EventBindings& bindings) {
    bindings.RegisterStaticEvent("Level.OnObjectPlaceChanged", Level::OnObjectPlaceChanged);
    bindings.RegisterStaticEvent("Level.OnFinishAnimation", Level::OnFinishAnimation);
    bindings.RegisterStaticEvent("LevelManager.OnLevelCreated", LevelManager::OnLevelCreated);
    bindings.RegisterStaticEvent("LevelManager.OnLevelStarted", LevelManager::OnLevelStarted);
    bindings.RegisterStaticEvent("LevelManager.OnLevelEnded", LevelManager::OnLevelEnded);
    bindings.RegisterStaticEvent("ProgressManager.OnCoinsCountChanged",
                                 ProgressManager::OnCoinsCountChanged);
    bindings.RegisterOperation<SoundManger>(
        "Play", [](SoundManger& sound, int type) { sound.Play(static_cast<GameSoundType>(type)); });
    bindings.RegisterOperation<SoundManger>("PlayButton",
                                            [](SoundManger& sound, int) { sound.PlayButton(); });
    bindings.RegisterOperation<SoundManger>(
        "Stop", [](SoundManger& sound, int second) { sound.Stop(second != 0); });
}

}  // namespace

void RegisterFlowComponents(engine::ComponentRegistry& registry) {
    registry.Register<SoundManger>();
    registry.Register<HapticsManager>();
    registry.Register<HapticController>();
    RegisterBindings(engine::EventBindings::Default());
}

}  // namespace game
