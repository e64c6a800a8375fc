// Loading the game's own content: every chunk prefab of the catalogue from nothing cached,
// and creating a level whose chunks are not loaded yet (the usual case at a level change).
#include <benchmark/benchmark.h>

#include "GameBench.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Instantiate.h"
#include "game/board/BaseChunk.h"
#include "game/kit/TavKit.h"
#include "game/levels/Generator.h"
#include "game/levels/LevelManager.h"

namespace {

std::vector<std::string> CatalogueChunkPaths(const game::Generator& generator) {
    std::set<std::string> paths(generator.allChunks.begin(), generator.allChunks.end());
    for (const auto* list : {&generator.startChunks, &generator.endChunks}) {
        for (const auto& group : *list) {
            paths.insert(group.paths.begin(), group.paths.end());
        }
    }
    paths.insert(generator.bonusChunkPaths.begin(), generator.bonusChunkPaths.end());
    return {paths.begin(), paths.end()};
}

void BM_LoadAllChunkPrefabs(benchmark::State& state) {
    engine::Resources::Reset();
    engine::ComponentRegistry::ResetDefault();
    app::RegisterAllContent();
    auto generator = engine::Resources::Load<game::Generator>("Generator");
    if (!generator) {
        state.SkipWithError("the catalogue did not load");
        return;
    }
    const std::vector<std::string> paths = CatalogueChunkPaths(*generator);
    for (auto _ : state) {
        state.PauseTiming();
        engine::Resources::ClearCache();
        state.ResumeTiming();
        for (const auto& path : paths) {
            auto prefab = engine::Resources::Load<engine::Prefab>(path);
            if (!prefab) {
                state.SkipWithError(("cannot load " + path).c_str());
                return;
            }
            benchmark::DoNotOptimize(prefab.get());
        }
    }
    state.counters["prefabs"] = static_cast<double>(paths.size());
    engine::Resources::Reset();
}
BENCHMARK(BM_LoadAllChunkPrefabs)->Unit(benchmark::kMillisecond);

// A 5 x 5 chunk framed by its group's start and end scenery, the chunk not cached: the
// catalogue's choice, loading, placing, the level's initialization and its first frame.
// Arg 0: nothing kept of earlier levels (no released-asset room): the scenery is read too.
// Arg 1: the game's room for released assets: the scenery of the group is taken back.
void BM_CreateLevelUncached(benchmark::State& state) {
    app::GameSession session;
    if (!bench::StartGame(session, "uncached")) {
        state.SkipWithError("the game did not reach its first level");
        return;
    }
    const bool keepReleased = state.range(0) == 1;
    engine::Resources::SetReleasedCacheBytes(keepReleased ? app::RELEASED_ASSET_BYTES : 0);
    engine::Engine& engine = session.Engine();
    engine.Step(1.0f / 60.0f);
    auto& manager = game::LevelManager::Instance();
    auto& generator = *manager.GetGenerator();
    // Two big chunks of one group take turns, so the chunk is always a new one.
    const char* chunks[] = {"Chunks/e/bookshelf", "Chunks/e/aquarium"};
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The chunk instances stand beside the level, not under it.
        for (auto& chunk : engine.FindObjectsOfType<game::BaseChunk>(true)) {
            if (chunk) {
                engine.DestroyImmediate(*chunk->GameObject());
            }
        }
        if (auto level = manager.CurrentLevel()) {
            engine.DestroyImmediate(*level->GameObject());
        }
        engine.Step(1.0f / 60.0f);
        const std::string chunk = chunks[turn++ % 2];
        engine::Resources::UnloadUnusedAssets();
        // The chunk is new to this level: not among the kept-aside assets either.
        engine::Resources::DropReleased(chunk);
        generator.currentPregeneratedChunks = std::vector<game::PregeneratedChunksPaths>{{{chunk}}};
        state.ResumeTiming();
        manager.DestroyAndCreateLevel();
        engine.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(manager.CurrentLevel().Get());
    }
    state.counters["kept"] = static_cast<double>(engine::Resources::ReleasedCount());
}
BENCHMARK(BM_CreateLevelUncached)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
