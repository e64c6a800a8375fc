#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/SettingsAsset.h"

namespace game {

// The publisher services' build settings: where the configuration service is, the keys the
// publisher gave this game, and the store page. Kept in content, never in code.
class TavKitSettings : public engine::SettingsAsset {
    PW_SETTINGS_ASSET(TavKitSettings)
  public:
    static constexpr std::string_view RESOURCE_PATH = "TavKitSettings";

    // The asset at "TavKitSettings", loaded on first use; an empty record (no service, no
    // keys) with a logged error when it is missing.
    static const TavKitSettings& Instance();
    static void SetInstance(std::shared_ptr<TavKitSettings> settings);

    // Base address of the configuration service, up to and without "/config/".
    std::string configServiceUrl;
    // Base address of the analytics collector; empty: records stay in the local queue.
    std::string collectorUrl;
    std::string appKey;
    std::string attributionApiKey;
    std::string storeHost;  // "https://play.google.com"
    std::string packageId;

    void Visit(engine::FieldVisitor& v) override;

  private:
    static inline std::shared_ptr<TavKitSettings> instance;
};

}  // namespace game
