// The frames of a 30-level headless autoplay through the real screens, as `piecewise
// --headless --autoplay 30 --stats` runs it: the worst frame (the first left out) is what a
// player would see as a hitch at a level change.
#include <benchmark/benchmark.h>

#include "GameBench.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/GameSession.h"
#include "app/Headless.h"
#include "engine/core/FrameStats.h"
#include "engine/net/HttpClient.h"
#include "game/kit/ads/HouseAds.h"

namespace {

// Standard output goes nowhere while it lives (the level lines would mix with the table).
class QuietStdout {
  public:
    QuietStdout() {
        std::fflush(stdout);
        saved = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

  private:
    int saved = -1;
};

void BM_Autoplay30Levels(benchmark::State& state) {
    for (auto _ : state) {
        app::Options options = bench::FreshRun("autoplay");
        options.headless = true;
        options.autoplay = 30;
        app::GameSession session;
        if (!session.Start(options, false)) {
            state.SkipWithError("the main scene did not load");
            return;
        }
        engine::Engine& engine = session.Engine();
        engine::HttpClient::Current().SetPaceToRealTime(true);
        game::SetHouseAdsCloseByThemselves(true);
        auto& stats = static_cast<engine::FrameStats&>(
            engine.AddSystem(std::make_unique<engine::FrameStats>()));
        int status = 0;
        {
            QuietStdout quiet;
            status = app::PlayLevels(engine, options, nullptr);
        }
        if (status != 0) {
            state.SkipWithError("the autoplay did not win every level");
            return;
        }
        const auto summary = stats.Summarize();
        // PW_BENCH_TOP=1 names the slowest frames (frame 1 is the first step).
        if (std::getenv("PW_BENCH_TOP")) {
            const auto top = stats.Slowest();
            for (size_t i = 0; i < top.size(); ++i) {
                std::fprintf(stderr, "frame %zu: %.3f ms\n", top[i].second, top[i].first);
            }
        }
        state.counters["frames"] = static_cast<double>(summary.frames);
        state.counters["mean_ms"] = summary.meanMs;
        state.counters["p99_ms"] = summary.p99Ms;
        state.counters["max_ms"] = summary.maxMs;
    }
}
BENCHMARK(BM_Autoplay30Levels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
