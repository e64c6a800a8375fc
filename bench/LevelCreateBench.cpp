// The time to create a level of the real catalogue: catalogue choice, loading (cached after
// the first), instantiating, placing and initializing, plus destroying the previous one.
#include <benchmark/benchmark.h>

#include "GameBench.h"

#include "app/GameSession.h"
#include "game/levels/LevelManager.h"

namespace {

// chunks: 1 = the puzzle chunk alone, 3 = framed by the group's start and end scenery.
void BM_CreateLevel(benchmark::State& state) {
    app::GameSession session;
    if (!bench::StartGame(session, "level")) {
        state.SkipWithError("the game did not reach its first level");
        return;
    }
    engine::Engine& engine = session.Engine();
    auto& manager = game::LevelManager::Instance();
    manager.createAfterDestroyDelay = 0.0f;
    if (state.range(0) == 1) {
        manager.GetGenerator()->startChunks.clear();
        manager.GetGenerator()->endChunks.clear();
    }
    for (auto _ : state) {
        manager.DestroyAndCreateLevel();
        engine.Step(1.0f / 60.0f);  // the replacement runs in this frame's tween step
        benchmark::DoNotOptimize(manager.CurrentLevel().Get());
    }
    state.counters["chunks"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CreateLevel)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
