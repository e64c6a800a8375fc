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

// Keeps the patterns asked for, with the unscaled time of the request: tests and the
// headless run read them. Only the latest KEPT are kept, so that a long run does not grow;
// Count() counts every one.
class RecordingHaptics final : public HapticsDevice {
  public:
    struct Entry {
        HapticKind kind;
        double time;
    };
    static constexpr size_t KEPT = 1024;

    void Play(HapticKind kind) override;
    std::string Name() const override { return "recording"; }
    // The latest patterns, oldest first: Played()[i] is pattern number
    // Count() - Played().size() + i (counting from 0).
    const std::vector<Entry>& Played() const { return played; }
    size_t Count() const { return count; }
    int Initializations() const { return initializations; }
    void Initialize() override { ++initializations; }

  private:
    std::vector<Entry> played;
    size_t count = 0;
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
