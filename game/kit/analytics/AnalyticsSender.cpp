/*
 * Drives the uploader, once one is set, with the engine's unscaled time.
 */
#include "game/kit/analytics/AnalyticsSender.h"

#include "engine/core/Engine.h"

namespace game {

void AnalyticsSender::Update() {
    if (uploader) {
        uploader->Pump(engine::Engine::Current().Clock().unscaledTime);
    }
}

}  // namespace game
