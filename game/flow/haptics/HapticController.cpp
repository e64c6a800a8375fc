/*
 * Turns two static events, a part changing place and a level ending, into haptic requests, each
 * with its own pattern from the component's fields. The subscriptions last from Awake to
 * OnDestroy.
 */
#include "game/flow/haptics/HapticController.h"

#include "game/board/Level.h"
#include "game/flow/haptics/HapticsManager.h"
#include "game/levels/LevelManager.h"

namespace game {

void HapticController::Awake() {
    placeChanged = engine::Subscription<>(Level::OnObjectPlaceChanged,
                                          [this] { LevelOnObjectPlaceChanged(); });
    levelEnded = engine::Subscription<bool, ChunkType, int, bool, float>(
        LevelManager::OnLevelEnded,
        [this](bool isSuccess, ChunkType chunkType, int coinsCount, bool canRevive, float percent) {
            LevelManagerOnLevelEnded(isSuccess, chunkType, coinsCount, canRevive, percent);
        });
}

void HapticController::OnDestroy() {
    placeChanged.Reset();
    levelEnded.Reset();
}

void HapticController::LevelOnObjectPlaceChanged() {
    HapticsManager::Haptic(objectPartPlaceChangedHapticType);
}

// The result and the other arguments are ignored, so a lost level asks for the winHapticType
// pattern too.
void HapticController::LevelManagerOnLevelEnded(bool, ChunkType, int, bool, float) {
    HapticsManager::Haptic(winHapticType);
}

}  // namespace game
