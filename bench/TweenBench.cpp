// Per-frame cost of stepping many running float tweens: ours against tweeny's.
// Both report items per second and `step_time`, the time of one tween step.

#include <benchmark/benchmark.h>

// tweeny's headers use the fixed-width types without including <cstdint>.
#include <cstdint>

#include <tweeny/tweeny.h>

#include <vector>

#include "engine/tween/Tweens.h"

namespace {

constexpr int TWEEN_COUNT = 10000;
constexpr float FRAME = 1.0f / 60.0f;
constexpr float LONG_DURATION = 1.0e6f;  // never ends while measured

void ReportSteps(benchmark::State& state) {
    const auto steps = static_cast<double>(state.iterations()) * TWEEN_COUNT;
    state.SetItemsProcessed(static_cast<std::int64_t>(steps));
    state.counters["step_time"] =
        benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_OurTweens_Step10k(benchmark::State& state) {
    engine::TweenManager manager;
    std::vector<float> values(TWEEN_COUNT, 0.0f);
    for (int i = 0; i < TWEEN_COUNT; ++i) {
        float* value = &values[i];
        manager.To<float>([value] { return *value; }, [value](const float& v) { *value = v; }, 1.0f,
                          LONG_DURATION);  // default ease: out-quad
    }
    for (auto _ : state) {
        manager.Update(FRAME, FRAME);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    ReportSteps(state);
}
BENCHMARK(BM_OurTweens_Step10k);

void BM_Tweeny_Step10k(benchmark::State& state) {
    std::vector<float> values(TWEEN_COUNT, 0.0f);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(TWEEN_COUNT);
    for (int i = 0; i < TWEEN_COUNT; ++i) {
        float* value = &values[i];
        tweens.push_back(tweeny::from(0.0f)
                             .to(1.0f)
                             .during(static_cast<std::uint32_t>(LONG_DURATION * 1000.0f))
                             .via(tweeny::easing::quadraticOut)
                             .onStep([value](float v) {
                                 *value = v;
                                 return false;
                             }));
    }
    const auto frameMs = static_cast<std::uint32_t>(FRAME * 1000.0f);
    for (auto _ : state) {
        for (auto& tween : tweens) {
            tween.step(frameMs);
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    ReportSteps(state);
}
BENCHMARK(BM_Tweeny_Step10k);

}  // namespace
