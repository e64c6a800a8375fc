#include "engine/haptics/Haptics.h"

namespace engine {

void RecordingHaptics::Play(HapticKind kind) {
    const double now = Engine::HasCurrent() ? Engine::Current().Clock().unscaledTime : 0.0;
    if (played.size() >= KEPT) {
        // Half at a time: each pattern is moved at most once on average.
        played.erase(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(KEPT / 2));
    }
    played.push_back({kind, now});
    ++count;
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
