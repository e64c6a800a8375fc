#pragma once

#include <optional>
#include <string>

namespace game {

// The publisher-related constants and the kit's start at application start.
class TavKitApp {
  public:
    static constexpr const char* AD_INTERSTITIAL_LEVEL_COMPLETED =
        "ad_interstitial_level_completed";
    static constexpr const char* AD_INTERSTITIAL_LEVEL_FAILED = "ad_interstitial_level_failed";
    static constexpr const char* AD_REWARDED_REVIVE = "ad_rewarded_revive";

    // The store page: the build settings' store host + "/store/apps/details?id=" + package.
    static std::string RATE_US_URL();

    // Overrides of the build settings' service addresses (the command line).
    struct Addresses {
        std::optional<std::string> configServiceUrl;
        std::optional<std::string> collectorUrl;
    };

    // Run once by the app before the first scene loads: the kit starts with the publisher's
    // application key from the build settings.
    static void init(const Addresses& overrides = {});
};

}  // namespace game
