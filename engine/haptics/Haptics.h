#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/haptics/HapticKind.h"

namespace engine {

// Where haptic patterns go. There is no plain-vibration fallback: a device that cannot play
// patterns plays nothing.
class HapticsDevice {
  public:
    virtual ~HapticsDevice() = default;
    // The one-time set-up phones need before the first pattern; nothing elsewhere.
    virtual void Initialize() {}
    virtual void Play(HapticKind kind) = 0;
    virtual std::string Name() const = 0;
};

// Keeps every pattern asked for, with the unscaled time of the request: tests and the
// headless run read it.
class RecordingHaptics final : public HapticsDevice {
  public:
    struct Entry {
        HapticKind kind;
        double time;
    };

    void Play(HapticKind kind) override;
    std::string Name() const override { return "recording"; }
    const std::vector<Entry>& Played() const { return played; }
    int Initializations() const { return initializations; }
    void Initialize() override { ++initializations; }

  private:
    std::vector<Entry> played;
    int initializations = 0;
};

// Rumbles the first attached game controller (SDL); records nothing, plays nothing while no
// controller is attached.
std::unique_ptr<HapticsDevice> OpenControllerHaptics();

// The engine's haptics device.
class HapticsSystem final : public EngineSystem {
  public:
    explicit HapticsSystem(std::unique_ptr<HapticsDevice> device) : device(std::move(device)) {}
    HapticsDevice& Device() { return *device; }

    // The running engine's haptics; a recording device is added when there is none.
    static HapticsSystem& Current();

  private:
    std::unique_ptr<HapticsDevice> device;
};

}  // namespace engine
