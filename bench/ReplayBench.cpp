// What recording a session costs: the work a frame adds on the main thread, and how large a
// record grows per minute of play.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "GameBench.h"
#include "app/LevelStarts.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/InputQueue.h"
#include "engine/replay/SessionRecorder.h"
#include "game/kit/ads/HouseAds.h"

namespace {

using engine::replay::SessionRecorder;

constexpr size_t RECORD_LIMIT = size_t{64} << 20;

// One frame's mark, the recorder's whole work in a frame with no input (the common case).
void BM_RecordIdleFrame(benchmark::State& state) {
    engine::Engine engine;
    engine.Clock().unscaledDeltaTime = 1.0f / 60.0f;
    auto recorder = std::make_unique<SessionRecorder>(engine::replay::SessionStart{}, RECORD_LIMIT);
    for (auto _ : state) {
        recorder->FrameBegin();
        if (recorder->Full()) {
            state.PauseTiming();
            recorder =
                std::make_unique<SessionRecorder>(engine::replay::SessionStart{}, RECORD_LIMIT);
            state.ResumeTiming();
        }
    }
    state.counters["bytes/frame"] = benchmark::Counter(static_cast<double>(recorder->Size()) /
                                                       static_cast<double>(recorder->Frames()));
}
BENCHMARK(BM_RecordIdleFrame);

// The same with the level records a game keeps for its crash reports (two more buffers).
void BM_RecordIdleFrameWithLevelRecords(benchmark::State& state) {
    engine::Engine engine;
    engine.Clock().unscaledDeltaTime = 1.0f / 60.0f;
    auto fresh = [] {
        auto recorder =
            std::make_unique<SessionRecorder>(engine::replay::SessionStart{}, RECORD_LIMIT);
        recorder->EnableLevelRecords(RECORD_LIMIT);
        return recorder;
    };
    auto recorder = fresh();
    for (auto _ : state) {
        recorder->FrameBegin();
        if (recorder->Full()) {
            state.PauseTiming();
            recorder = fresh();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RecordIdleFrameWithLevelRecords);

// A frame of a drag: its mark and one pointer movement taken at the input system's intake.
void BM_RecordDragFrame(benchmark::State& state) {
    engine::Engine engine;
    engine.Clock().unscaledDeltaTime = 1.0f / 60.0f;
    auto recorder = std::make_unique<SessionRecorder>(engine::replay::SessionStart{}, RECORD_LIMIT);
    engine::InputQueue queue;
    float x = 0.0f;
    for (auto _ : state) {
        queue.Clear();
        queue.PointerMove({x += 0.5f, 300.0f});
        recorder->FrameBegin();
        recorder->BeforeApply(queue, 1);
        if (recorder->Full()) {
            state.PauseTiming();
            recorder =
                std::make_unique<SessionRecorder>(engine::replay::SessionStart{}, RECORD_LIMIT);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RecordDragFrame);

// Ten levels of autoplay with --record: the record's bytes per minute of play (game time).
void BM_RecordSizePerMinute(benchmark::State& state) {
    double bytesPerMinute = 0.0;
    for (auto _ : state) {
        app::Options options = bench::FreshRun("replay");
        options.recordFile = options.dataDir / "session.rec";
        double seconds = 0.0;
        {
            app::GameSession session;
            if (!session.Start(options, false)) {
                state.SkipWithError("the game did not start");
                return;
            }
            game::SetHouseAdsCloseByThemselves(true);
            app::Autoplayer player(session.Engine(), 1.0f / 60.0f);
            player.WaitForSplash(120.0f);
            auto level = player.WaitForNextLevel(nullptr, 120.0f);
            for (int played = 0; played < 10 && level; ++played) {
                player.Play(level);
                level = player.WaitForNextLevel(level, 120.0f);
            }
            seconds = session.Engine().Clock().time;
        }
        const auto bytes = std::filesystem::file_size(options.recordFile);
        bytesPerMinute = static_cast<double>(bytes) / (seconds / 60.0);
    }
    state.counters["bytes/min"] = benchmark::Counter(bytesPerMinute);
}
BENCHMARK(BM_RecordSizePerMinute)->Unit(benchmark::kMillisecond)->Iterations(1);

// A level start as the recorder takes it at the end of the frame a level was made in: the
// stored settings, the kit's files and state, the flow and the generator, packed. Once a
// level, not a frame; on the main thread.
void BM_LevelStartCut(benchmark::State& state) {
    app::Options options = bench::FreshRun("level-start");
    app::GameSession session;
    if (!session.Start(options, false)) {
        state.SkipWithError("the game did not start");
        return;
    }
    game::SetHouseAdsCloseByThemselves(true);
    app::Autoplayer player(session.Engine(), 1.0f / 60.0f);
    player.WaitForSplash(120.0f);
    auto level = player.WaitForNextLevel(nullptr, 120.0f);
    player.Play(level);
    player.WaitForNextLevel(level, 120.0f);
    const std::string flow = app::CaptureFlow();
    size_t bytes = 0;
    for (auto _ : state) {
        engine::replay::LevelStart start;
        start.randomState = engine::Random::SaveState();
        if (!app::FillLevelStart(start, engine::StoredSettings::Current(), options.dataDir, flow)) {
            state.SkipWithError("no level start here");
            return;
        }
        std::string item;
        engine::replay::AppendLevelStart(item, start);
        bytes = item.size();
        benchmark::DoNotOptimize(item.data());
    }
    state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes));
}
BENCHMARK(BM_LevelStartCut)->Unit(benchmark::kMicrosecond);

}  // namespace
