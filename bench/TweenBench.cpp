// Per-frame cost of stepping many running float tweens: ours against tweeny's.
// Both report items per second and `step_time`, the time of one tween step.

#include <benchmark/benchmark.h>

// tweeny's headers use the fixed-width types without including <cstdint>.
#include <cstdint>

#include <tweeny/tweeny.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/tween/Tweens.h"

namespace {

// The reports divide by this count, and the 10k in the benchmark names repeats it, so the names
// have to follow a change.
constexpr int TWEEN_COUNT = 10000;
constexpr float FRAME = 1.0f / 60.0f;
// In seconds, about 60 million frames. Tweeny is given it in milliseconds as a 32-bit unsigned
// number: 1e9 fits, but a duration a little over four times longer would not.
constexpr float LONG_DURATION = 1.0e6f;  // never ends while measured

// Call it after the timing loop, when the iteration count is final. One iteration counts as
// TWEEN_COUNT steps.
void ReportSteps(benchmark::State& state) {
    const auto steps = static_cast<double>(state.iterations()) * TWEEN_COUNT;
    state.SetItemsProcessed(static_cast<std::int64_t>(steps));
    // The rate flag divides the steps by the elapsed time, and the invert flag turns that into
    // time per step. 100 iterations taking 0.1 s in total are 1e6 steps, which gives 100 ns.
    state.counters["step_time"] =
        benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_OurTweens_Step10k(benchmark::State& state) {
    engine::TweenManager manager;
    // Sized once and never resized, because the tweens' getters and setters hold raw pointers into
    // it.
    std::vector<float> values(TWEEN_COUNT, 0.0f);
    for (int i = 0; i < TWEEN_COUNT; ++i) {
        float* value = &values[i];
        manager.To<float>([value] { return *value; }, [value](const float& v) { *value = v; }, 1.0f,
                          LONG_DURATION);  // default ease: out-quad
    }
    for (auto _ : state) {
        manager.Update(FRAME, FRAME);
        // Makes the compiler treat the floats as read by someone, so that it cannot drop the
        // stores being measured.
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    ReportSteps(state);
}
BENCHMARK(BM_OurTweens_Step10k);

// The same workload for tweeny: as many tweens from 0 to 1, quadratic out, each writing its float
// through a callback as our setter does.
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
                                 // Returning true would make tweeny remove the callback after its
                                 // first call.
                                 return false;
                             }));
    }
    // The cast cuts 16.67 ms down to 16, so tweeny's tweens advance slightly less per frame, while
    // the number of steps stays the same. It has to remain an integer, because step() takes a
    // float as a fraction of the whole tween and not as milliseconds.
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

// Every ease side by side in one benchmark, so that the ratios hold on a busy machine:
// ours, tweeny through its step callback, and tweeny through the value step() returns
// (no callback layer). Each frame steps 10k tweens of each kind once.
template <engine::Ease EASE, class TweenyEase>
void BM_TweenEaseRatio(benchmark::State& state, TweenyEase tweenyEase) {
    engine::TweenManager manager;
    std::vector<float> ours(TWEEN_COUNT, 0.0f);
    // Each variant writes to an array of its own, so the three do the same amount of storing and
    // none touches another's values.
    std::vector<float> called(TWEEN_COUNT, 0.0f);
    std::vector<float> returned(TWEEN_COUNT, 0.0f);
    std::vector<tweeny::tween<float>> withCallback;
    std::vector<tweeny::tween<float>> plain;
    withCallback.reserve(TWEEN_COUNT);
    plain.reserve(TWEEN_COUNT);
    const auto duration = static_cast<std::uint32_t>(LONG_DURATION * 1000.0f);
    for (int i = 0; i < TWEEN_COUNT; ++i) {
        float* value = &ours[i];
        manager
            .To<float>([value] { return *value; }, [value](const float& v) { *value = v; }, 1.0f,
                       LONG_DURATION)
            .SetEase(EASE);
        float* target = &called[i];
        withCallback.push_back(
            tweeny::from(0.0f).to(1.0f).during(duration).via(tweenyEase).onStep([target](float v) {
                *target = v;
                return false;
            }));
        // No callback here: the timed loop stores what step() returns.
        plain.push_back(tweeny::from(0.0f).to(1.0f).during(duration).via(tweenyEase));
    }
    const auto frameMs = static_cast<std::uint32_t>(FRAME * 1000.0f);
    using Clock = std::chrono::steady_clock;
    // Summed by hand, since the framework times an iteration as a whole and cannot split it
    // between the three variants.
    double oursNs = 0.0, callbackNs = 0.0, valueNs = 0.0;
    for (auto _ : state) {
        // One iteration is cut into three stretches by four clock reads: ours, tweeny with the
        // callback, tweeny by value. The barriers before t1, t2 and t3 keep a variant's stores
        // inside its own stretch.
        const auto t0 = Clock::now();
        manager.Update(FRAME, FRAME);
        benchmark::DoNotOptimize(ours.data());
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        for (auto& tween : withCallback) {
            tween.step(frameMs);
        }
        benchmark::DoNotOptimize(called.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        for (int i = 0; i < TWEEN_COUNT; ++i) {
            // Storing the result gives this variant the same one float write per tween as the
            // other two.
            returned[i] = plain[i].step(frameMs);
        }
        benchmark::DoNotOptimize(returned.data());
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        oursNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        callbackNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        valueNs += std::chrono::duration<double, std::nano>(t3 - t2).count();
    }
    // The counters below are the result to read. The iteration time that the framework prints
    // covers all three variants together. As an example, 100 iterations are 1e6 steps, so a sum of
    // 2e7 ns comes out as 20 ns per step.
    const double steps = static_cast<double>(state.iterations()) * TWEEN_COUNT;
    state.counters["ours_ns"] = oursNs / steps;
    state.counters["tweeny_cb_ns"] = callbackNs / steps;
    state.counters["tweeny_value_ns"] = valueNs / steps;
    // The goal: at most 0.5 against either form of tweeny.
    state.counters["ratio_cb"] = oursNs / callbackNs;
    // Both sums cover the same number of steps, so the count cancels out. 10 ns against 25 ns
    // gives 0.4, which meets the goal.
    state.counters["ratio_value"] = oursNs / valueNs;
}

// Our ease is a template argument that has to be named, while tweeny's is a type of its own that
// is deduced from the value. The lambda copies that value because it runs long after this call has
// returned.
template <engine::Ease EASE, class TweenyEase>
void Register(const char* name, TweenyEase tweenyEase) {
    benchmark::RegisterBenchmark(
        (std::string("BM_TweenEaseRatio/") + name).c_str(),
        [tweenyEase](benchmark::State& state) { BM_TweenEaseRatio<EASE>(state, tweenyEase); });
}

// The constant exists for its initialiser, which registers the 31 pairs before main runs, as the
// BENCHMARK macro does for the others. A line must name the same curve on both sides: a mismatched
// pair would still compile, but its ratio would compare different work.
const bool REGISTERED = [] {
    Register<engine::Ease::Linear>("Linear", tweeny::easing::linear);
    Register<engine::Ease::InSine>("InSine", tweeny::easing::sinusoidalIn);
    Register<engine::Ease::OutSine>("OutSine", tweeny::easing::sinusoidalOut);
    Register<engine::Ease::InOutSine>("InOutSine", tweeny::easing::sinusoidalInOut);
    Register<engine::Ease::InQuad>("InQuad", tweeny::easing::quadraticIn);
    Register<engine::Ease::OutQuad>("OutQuad", tweeny::easing::quadraticOut);
    Register<engine::Ease::InOutQuad>("InOutQuad", tweeny::easing::quadraticInOut);
    Register<engine::Ease::InCubic>("InCubic", tweeny::easing::cubicIn);
    Register<engine::Ease::OutCubic>("OutCubic", tweeny::easing::cubicOut);
    Register<engine::Ease::InOutCubic>("InOutCubic", tweeny::easing::cubicInOut);
    Register<engine::Ease::InQuart>("InQuart", tweeny::easing::quarticIn);
    Register<engine::Ease::OutQuart>("OutQuart", tweeny::easing::quarticOut);
    Register<engine::Ease::InOutQuart>("InOutQuart", tweeny::easing::quarticInOut);
    Register<engine::Ease::InQuint>("InQuint", tweeny::easing::quinticIn);
    Register<engine::Ease::OutQuint>("OutQuint", tweeny::easing::quinticOut);
    Register<engine::Ease::InOutQuint>("InOutQuint", tweeny::easing::quinticInOut);
    Register<engine::Ease::InExpo>("InExpo", tweeny::easing::exponentialIn);
    Register<engine::Ease::OutExpo>("OutExpo", tweeny::easing::exponentialOut);
    Register<engine::Ease::InOutExpo>("InOutExpo", tweeny::easing::exponentialInOut);
    Register<engine::Ease::InCirc>("InCirc", tweeny::easing::circularIn);
    Register<engine::Ease::OutCirc>("OutCirc", tweeny::easing::circularOut);
    Register<engine::Ease::InOutCirc>("InOutCirc", tweeny::easing::circularInOut);
    Register<engine::Ease::InBack>("InBack", tweeny::easing::backIn);
    Register<engine::Ease::OutBack>("OutBack", tweeny::easing::backOut);
    Register<engine::Ease::InOutBack>("InOutBack", tweeny::easing::backInOut);
    Register<engine::Ease::InElastic>("InElastic", tweeny::easing::elasticIn);
    Register<engine::Ease::OutElastic>("OutElastic", tweeny::easing::elasticOut);
    Register<engine::Ease::InOutElastic>("InOutElastic", tweeny::easing::elasticInOut);
    Register<engine::Ease::InBounce>("InBounce", tweeny::easing::bounceIn);
    Register<engine::Ease::OutBounce>("OutBounce", tweeny::easing::bounceOut);
    Register<engine::Ease::InOutBounce>("InOutBounce", tweeny::easing::bounceInOut);
    return true;
}();

}  // namespace
