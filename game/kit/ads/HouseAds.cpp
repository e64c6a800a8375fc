#include "game/kit/ads/HouseAds.h"

#include "game/kit/ads/AdsManager.h"
#include "game/kit/ads/HouseAdsDriver.h"

namespace game {

std::shared_ptr<HouseAdsNetwork> InstallHouseAds(const HouseAdsSettings& settings,
                                                 engine::SceneObject& host) {
    auto network = std::make_shared<HouseAdsNetwork>(settings);
    AdsManager::SetNetwork(network);
    host.AddComponent<HouseAdsDriver>()->network = network;
    return network;
}

}  // namespace game
