#pragma once

#include <memory>

#include "engine/core/SceneObject.h"
#include "game/kit/ads/HouseAdsNetwork.h"

namespace game {

// Makes the house network the advertising network of AdsManager, stepped from `host` (the
// kit's persistent scene object).
std::shared_ptr<HouseAdsNetwork> InstallHouseAds(const HouseAdsSettings& settings,
                                                 engine::SceneObject& host);

// Headless runs: house advertisements close by themselves when their time is up, also those of
// a house network installed later in the run.
void SetHouseAdsCloseByThemselves(bool closeByItself);

}  // namespace game
