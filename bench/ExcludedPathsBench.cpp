#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/settings/StoredSettings.h"
#include "game/levels/Generator.h"

// Reading and rewriting a long stored list of recently used paths, as every level does. A
// damaged or long-lived store can hold tens of thousands of entries.
static void BM_ExcludedPathsRoundTrip(benchmark::State& state) {
    auto store = engine::StoredSettings::OpenInMemory();
    engine::StoredSettings::SetCurrent(store.get());
    std::string text;
    for (int i = 0; i < state.range(0); ++i) {
        text += "Chunks/a/chunk" + std::to_string(i) + "," + std::to_string(i) + ";";
    }
    store->SetString(game::Generator::EXCLUDED_LEVEL_PATHS, text);
    game::Generator generator;
    for (auto _ : state) {
        game::ExcludedPaths paths = generator.GetExcludedPaths();
        paths.Set("Chunks/a/new", 1);
        benchmark::DoNotOptimize(paths.Count());
    }
    engine::StoredSettings::SetCurrent(nullptr);
}
BENCHMARK(BM_ExcludedPathsRoundTrip)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);
