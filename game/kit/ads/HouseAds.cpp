/*
 * Creates the house network, hands it to AdsManager and adds a driver to the host that ticks it
 * through a weak pointer. The run's choice to close by itself lives in a static, so it reaches
 * networks installed before or after it was made.
 */
#include "game/kit/ads/HouseAds.h"

#include "game/kit/ads/AdsManager.h"
#include "game/kit/ads/HouseAdsDriver.h"

namespace game {

namespace {

// The run's choice, for a network installed after it was made.
bool& CloseByThemselves() {
    static bool closeByThemselves = false;
    return closeByThemselves;
}

}  // namespace

std::shared_ptr<HouseAdsNetwork> InstallHouseAds(const HouseAdsSettings& settings,
                                                 engine::SceneObject& host) {
    HouseAdsSettings chosen = settings;
    // Either side can turn it on; a false run choice does not override the settings.
    chosen.closeByItself = chosen.closeByItself || CloseByThemselves();
    auto network = std::make_shared<HouseAdsNetwork>(chosen);
    AdsManager::SetNetwork(network);
    host.AddComponent<HouseAdsDriver>()->network = network;
    return network;
}

void SetHouseAdsCloseByThemselves(bool closeByItself) {
    CloseByThemselves() = closeByItself;
    if (auto* house = dynamic_cast<HouseAdsNetwork*>(AdsManager::Network())) {
        house->SetCloseByItself(closeByItself);
    }
}

}  // namespace game
