#pragma once

#include <string_view>

#include "game/common/Singleton.h"
#include "game/flow/haptics/HapticPatternType.h"

namespace game {

// Plays haptics through the engine's haptics package, subject to the player's setting and a
// minimum interval between two haptics; requests inside the interval are dropped.
class HapticsManager : public Singleton<HapticsManager> {
    PW_COMPONENT(HapticsManager)
  public:
    static constexpr std::string_view IS_HAPTIC_ENABLED = "is_haptic_enabled";

    static void Haptic(HapticPatternType hapticTypes);

    // The stored setting, on by default.
    static bool IsHapticEnable();
    static void SetIsHapticEnable(bool value);

    // Seconds since the last haptic that was played.
    static float CurrentDelay() { return currentDelay; }

    void Visit(engine::FieldVisitor& v) override {
        v.Field("minDelayBetweenTaptic", minDelayBetweenTaptic);
    }

    float minDelayBetweenTaptic = 0.0f;

  protected:
    void Awake() override;
    void Update() override;

  private:
    static inline float currentDelay = 0.0f;
};

}  // namespace game
