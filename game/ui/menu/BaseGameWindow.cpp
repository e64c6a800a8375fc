/*
 * Turns two inputs into outputs between Awake and OnDestroy: a won level's end into the win
 * effect, and a restart click into the static OnRestart event.
 */
#include "game/ui/menu/BaseGameWindow.h"

#include "engine/core/SceneObject.h"
#include "game/levels/LevelManager.h"

namespace game {

void BaseGameWindow::Visit(engine::FieldVisitor& v) {
    BaseWindow::Visit(v);
    v.Field("winEffectGenerationInfo", winEffectGenerationInfo);
    v.Field("restartButton", restartButton);
}

void BaseGameWindow::Awake() {
    BaseWindow::Awake();
    levelEnded = engine::Subscription<bool, ChunkType, int, bool, float>(
        LevelManager::OnLevelEnded,
        [this](bool isSuccess, ChunkType type, int coins, bool canRevive, float percent) {
            LevelManagerOnLevelEnded(isSuccess, type, coins, canRevive, percent);
        });
    // The handler captures nothing, because OnRestart is static and needs no window.
    restartClick.Set(restartButton, [] { OnRestart.Raise(); });
}

void BaseGameWindow::OnDestroy() {
    BaseWindow::OnDestroy();
    // The subscription's handler holds the bare window pointer, so it must end with the window; a
    // later level end would otherwise call into a destroyed object.
    levelEnded.Reset();
    restartClick.Reset();
}

void BaseGameWindow::LevelManagerOnLevelEnded(bool isSuccess, ChunkType, int, bool, float) {
    if (!isSuccess) {
        return;
    }
    // Under the window parent, not the window: the effect outlives the game window, which
    // closes right after the level's end.
    winEffectGenerationInfo.parent = Owner().Parent();
    winEffectGenerationInfo.CreateAndPlayEffect(std::nullopt);
}

}  // namespace game
