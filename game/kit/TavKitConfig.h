#pragma once

#include <string>

namespace game {

// What the game hands to TavKit::init.
struct TavKitConfig {
    std::string appKey;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    // The install-attribution service's key; TavKitApp fills it from the build settings.
    std::string attributionApiKey;
};

}  // namespace game
