/*
 * Multiplies the field of view of each listed camera by an aspect factor, once, in Awake.
 */
#include "game/presentation/camera/CameraScaler.h"

#include "engine/graphics/Screen.h"

namespace game {

float CameraScaler::Factor(int screenWidth, int screenHeight) {
    // The casts avoid integer division. A 1080 by 2160 screen gives 2 / 1.7777778 = 1.125, so a
    // field of view of 60 becomes 67.5.
    return (static_cast<float>(screenHeight) / static_cast<float>(screenWidth)) / NORMAL_RESOLUTION;
}

void CameraScaler::Awake() {
    const float factor = Factor(engine::Screen::Width(), engine::Screen::Height());
    for (const auto& camera : mainCameras) {
        if (camera) {
            camera->fieldOfView *= factor;
        }
    }
}

}  // namespace game
