// Loading the game's own content: every chunk prefab of the catalogue from nothing cached,
// and creating a level whose chunks are not loaded yet (the usual case at a level change).
#include <benchmark/benchmark.h>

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

constexpr const char* BIG_CHUNK = "Chunks/e/bookshelf";  // 5 x 5 parts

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

// One 5 x 5 chunk framed by its group's start and end scenery, none of them cached: the
// catalogue's choice, loading, placing, the level's initialization and its first frame.
void BM_CreateLevelUncached(benchmark::State& state) {
    engine::Resources::Reset();
    engine::ComponentRegistry::ResetDefault();
    game::TavKit::SetGameConfig({});
    app::Options options;
    options.dataDir = std::filesystem::temp_directory_path() / "piecewise-bench-uncached";
    std::filesystem::remove_all(options.dataDir);
    options.seed = 1;
    app::GameSession session;
    if (!session.Start(options, false)) {
        state.SkipWithError("the main scene did not load");
        return;
    }
    engine::Engine& engine = session.Engine();
    engine.Step(1.0f / 60.0f);
    auto& manager = game::LevelManager::Instance();
    auto& generator = *manager.GetGenerator();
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
        engine::Resources::UnloadUnusedAssets();
        generator.currentPregeneratedChunks =
            std::vector<game::PregeneratedChunksPaths>{{{BIG_CHUNK}}};
        state.ResumeTiming();
        manager.DestroyAndCreateLevel();
        engine.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(manager.CurrentLevel().Get());
    }
}
BENCHMARK(BM_CreateLevelUncached)->Unit(benchmark::kMicrosecond);

}  // namespace
