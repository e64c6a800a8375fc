/*
 * Passes each frame's unscaled time to the network while it still exists.
 */
#include "game/kit/ads/HouseAdsDriver.h"

#include "engine/core/Time.h"
#include "game/kit/ads/HouseAdsNetwork.h"

namespace game {

void HouseAdsDriver::Update() {
    if (auto owner = network.lock()) {
        owner->Tick(engine::Time::UnscaledDeltaTime());
    }
}

}  // namespace game
