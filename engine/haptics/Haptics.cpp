/*
 * Time-stamps recorded haptic requests, using 0 when no engine runs, and looks up the engine's
 * haptics system, adding a recording one only if the search finds none.
 */
#include "engine/haptics/Haptics.h"

namespace engine {

void RecordingHaptics::Play(HapticKind kind) {
    const double now = Engine::HasCurrent() ? Engine::Current().Clock().unscaledTime : 0.0;
    played.push_back({kind, now});
}

HapticsSystem& HapticsSystem::Current() {
    Engine& engine = Engine::Current();
    if (auto* system = engine.GetSystem<HapticsSystem>()) {
        return *system;
    }
    auto& added =
        engine.AddSystem(std::make_unique<HapticsSystem>(std::make_unique<RecordingHaptics>()));
    return static_cast<HapticsSystem&>(added);
}

}  // namespace engine
