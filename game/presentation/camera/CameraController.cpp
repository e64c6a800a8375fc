/*
 * Records the first camera's field of view in Start, and kills the tweens whose id is this
 * component when a level is initialized or the component is destroyed.
 */
#include "game/presentation/camera/CameraController.h"

#include "engine/tween/Tweens.h"
#include "game/levels/LevelManager.h"

namespace game {

void CameraController::Awake() {
    levelInitialized = engine::Subscription<ChunkType>(
        LevelManager::OnLevelInitialized,
        [this](ChunkType chunkType) { LevelManagerOnLevelInitialized(chunkType); });
}

void CameraController::Start() {
    // Needs at least one camera: at(0) throws on an empty list.
    defaultFieldOfView = cameras.at(0)->fieldOfView;
}

void CameraController::LevelManagerOnLevelInitialized(ChunkType) {
    engine::Tweens::Kill(this);
}

void CameraController::OnDestroy() {
    levelInitialized.Reset();
    engine::Tweens::Kill(this);
}

}  // namespace game
