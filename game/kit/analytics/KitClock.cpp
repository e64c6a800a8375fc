/*
 * Now reads the source set by SetSource or, without one, a wall time taken once and advanced by
 * the engine's clock.
 */
#include "game/kit/analytics/KitClock.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/Engine.h"

namespace game {

namespace {

struct ClockState {
    std::function<double()> source;
    std::optional<double> wallAtFirstUse;
    double engineAtFirstUse = 0.0;
};

ClockState& State() {
    static ClockState state;
    return state;
}

double EngineSeconds() {
    // Without a current engine the clock reads 0.
    return engine::Engine::HasCurrent() ? engine::Engine::Current().Clock().unscaledTime : 0.0;
}

double DefaultSeconds() {
    auto& state = State();
    // Both readings are taken together, so later engine time can be added to the wall time.
    if (!state.wallAtFirstUse) {
        auto since = std::chrono::system_clock::now().time_since_epoch();
        state.wallAtFirstUse = std::chrono::duration<double>(since).count();
        state.engineAtFirstUse = EngineSeconds();
    }
    // Wall 1000 at engine 5 gives 1003 at engine 8; an engine clock below 5 holds the result at
    // 1000.
    double elapsed = EngineSeconds() - state.engineAtFirstUse;
    return *state.wallAtFirstUse + (elapsed > 0.0 ? elapsed : 0.0);
}

}  // namespace

std::int64_t KitClock::Now() {
    auto& state = State();
    double seconds = state.source ? state.source() : DefaultSeconds();
    // Halves round to even, as the engine rounds.
    return static_cast<std::int64_t>(std::nearbyint(seconds));
}

void KitClock::SetSource(std::function<double()> source) {
    State().source = std::move(source);
}

}  // namespace game
