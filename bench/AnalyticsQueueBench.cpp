/*
 * Measures the durable queue behind the analytics from both ends: one event sent through the
 * game's own event code into a queue file, and a batch of 100 records read and removed. Both work
 * on a BenchQueue, a queue in a scratch directory of its own. The first also installs a source and
 * a library in the shared AnalyticsEvent and takes them out again afterwards.
 */
#include <benchmark/benchmark.h>

#include "ScratchDir.h"

#include <memory>
#include <string>

#include "engine/queue/DurableQueue.h"
#include "game/kit/analytics/AnalyticsEvent.h"
#include "game/kit/analytics/QueuedAnalyticsLibrary.h"

namespace {

// Analytics records as the game sends them, each committed to the queue file before the
// call returns; and the uploader's read of a full batch.
class BenchQueue {
  public:
    explicit BenchQueue(const char* name)
        : dir("queue-" + std::string(name)),
          queue(engine::DurableQueue::Open(dir.path / "analytics.db")) {}

    bench::ScratchDir dir;  // outlives the queue's file
    std::shared_ptr<engine::DurableQueue> queue;
};

// Answers with fixed values and is ready from the start, so each measured event has the same
// surroundings.
class ReadySource : public game::AnalyticsSource {
  public:
    bool IsRuntimeInfoReady() const override { return true; }
    game::AnalyticsRuntimeInfo RuntimeInfo() const override {
        return {"1.0.0",   "",  "0b7c2a4e-5d7f-4f8e-9a61-3c1d2e4f5a6b", "Linux 6.1 x86_64",
                "desktop", "en"};
    }
    std::string AppKey() const override { return "pcwpzle"; }
    int Segment() const override { return 0; }
    int TrackWaterfall() const override { return 0; }
    std::string EngineDeviceOs() const override { return "Linux"; }
    std::string EngineDeviceModel() const override { return "desktop"; }
    std::string EngineAppVersion() const override { return "1.0.0"; }
    std::string EngineVersion() const override { return "1.0.0"; }
};

void BM_AnalyticsEventToDurableQueue(benchmark::State& state) {
    BenchQueue bench("event");
    game::AnalyticsEvent::SetSource(std::make_shared<ReadySource>());
    game::AnalyticsEvent::SetLibrary(std::make_shared<game::QueuedAnalyticsLibrary>(bench.queue));
    int level = 0;
    for (auto _ : state) {
        game::AnalyticsEvent::trackLevelStarted("", ++level);
    }
    // Both are shared state that would outlast this function, so they are cleared while the queue
    // and its directory still exist.
    game::AnalyticsEvent::SetLibrary(nullptr);
    game::AnalyticsEvent::SetSource(nullptr);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnalyticsEventToDurableQueue)->Unit(benchmark::kMicrosecond);

void BM_DurableQueueBatchReadAndRemove(benchmark::State& state) {
    BenchQueue bench("batch");
    const std::string record(400, 'x');
    for (auto _ : state) {
        // Filling is off the clock. Removing the batch empties the queue again, so each round
        // starts from the same 100 records of 400 bytes, 40,000 bytes in all.
        state.PauseTiming();
        for (int i = 0; i < 100; ++i) {
            bench.queue->Append(record);
        }
        state.ResumeTiming();
        auto entries = bench.queue->Front(100);
        // Remove works by id, so collecting the ids is part of the timed work.
        std::vector<std::int64_t> ids;
        for (const auto& entry : entries) {
            ids.push_back(entry.id);
        }
        bench.queue->Remove(ids);
    }
}
BENCHMARK(BM_DurableQueueBatchReadAndRemove)->Unit(benchmark::kMicrosecond);

}  // namespace
