/*
 * Builds the store page address and starts the kit from the build settings, letting a given
 * override replace either service address.
 */
#include "game/flow/services/TavKitApp.h"

#include "engine/net/HttpClient.h"
#include "game/kit/TavKit.h"
#include "game/kit/TavKitConfig.h"
#include "game/kit/TavKitSettings.h"

namespace game {

std::string TavKitApp::RATE_US_URL() {
    const TavKitSettings& settings = TavKitSettings::Instance();
    return settings.storeHost + "/store/apps/details?id=" + engine::UrlEncode(settings.packageId);
}

void TavKitApp::init(const Addresses& overrides) {
    const TavKitSettings& settings = TavKitSettings::Instance();
    // An override that is present wins even if its string is empty. Both addresses are set before
    // TavKit::init is called.
    TavKit::configServiceUrl = overrides.configServiceUrl.value_or(settings.configServiceUrl);
    TavKit::collectorUrl = overrides.collectorUrl.value_or(settings.collectorUrl);
    TavKitConfig config;
    config.attributionApiKey = settings.attributionApiKey;
    config.appKey = settings.appKey;
    TavKit::init(config);
}

}  // namespace game
