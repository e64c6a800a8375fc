#pragma once

#include <memory>
#include <string_view>

#include "engine/assets/SettingsAsset.h"
#include "game/common/AnimationInfo.h"

namespace game {

// Timings and scales of the lock animation, shared by every object part.
class ObjectPartSettings : public engine::SettingsAsset {
    PW_SETTINGS_ASSET(ObjectPartSettings)
  public:
    static constexpr std::string_view RESOURCE_PATH = "ObjectPartSettings";

    // The asset at "ObjectPartSettings", loaded on first use and cached. Throws
    // engine::MissingObjectError when there is none.
    static ObjectPartSettings& Instance();
    // Replaces the cache (nullptr: load again on the next use).
    static void SetInstance(std::shared_ptr<ObjectPartSettings> settings);

    AnimationInfo fillAnimationInfo;
    float bounceScale = 0.0f;
    float normalScale = 0.0f;
    AnimationInfo bounceScaleAnimationInfo;
    AnimationInfo normalScaleAnimationInfo;

    void Visit(engine::FieldVisitor& v) override;

  private:
    static inline std::shared_ptr<ObjectPartSettings> instance;
};

}  // namespace game
