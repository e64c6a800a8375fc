/*
 * Loads the build settings on first use and keeps that one record for later callers.
 */
#include "game/kit/TavKitSettings.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace game {

const TavKitSettings& TavKitSettings::Instance() {
    if (!instance) {
        instance = engine::Resources::Load<TavKitSettings>(RESOURCE_PATH);
        if (!instance) {
            engine::Log::Error(
                "TavKitSettings: no build settings at \"TavKitSettings\"; the kit "
                "runs without a configuration service");
            // The empty record is kept too, so the error is logged once and the load is not
            // repeated.
            instance = std::make_shared<TavKitSettings>();
        }
    }
    return *instance;
}

// References from Instance() should not be held across this call; null makes the next Instance()
// load again.
void TavKitSettings::SetInstance(std::shared_ptr<TavKitSettings> settings) {
    instance = std::move(settings);
}

void TavKitSettings::Visit(engine::FieldVisitor& v) {
    v.Value("configServiceUrl", configServiceUrl);
    v.Value("collectorUrl", collectorUrl);
    v.Value("appKey", appKey);
    v.Value("attributionApiKey", attributionApiKey);
    v.Value("storeHost", storeHost);
    v.Value("packageId", packageId);
}

}  // namespace game
