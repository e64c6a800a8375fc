#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/Headless.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/FrameStats.h"

namespace {

// --headless --stats ends with one line of the frames' processor time, the first frame left
// out.
TEST(StatsLineTest, HeadlessRunEndsWithTheFrameLine) {
    engine::Resources::Reset();
    engine::ComponentRegistry::ResetDefault();
    const char* tmp = std::getenv("PW_TEST_TMP");
    app::Options options;
    options.headless = true;
    options.frames = 12;
    options.stats = true;
    options.seed = 1;
    options.dataDir = std::filesystem::path(tmp ? tmp : "/tmp") / "stats-line";
    std::filesystem::remove_all(options.dataDir);

    testing::internal::CaptureStdout();
    const int status = app::RunHeadless(options);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0) << out;
    const auto lastLine = out.substr(out.rfind('\n', out.size() - 2) + 1);
    static const std::regex pattern(
        R"(frames 11  cpu-ms mean ([0-9]+\.[0-9]{3}) p99 ([0-9]+\.[0-9]{3}) max ([0-9]+\.[0-9]{3})\n)");
    std::smatch numbers;
    ASSERT_TRUE(std::regex_match(lastLine, numbers, pattern)) << lastLine;
    const double mean = std::stod(numbers[1]);
    const double p99 = std::stod(numbers[2]);
    const double max = std::stod(numbers[3]);
    // Eleven frames of the game take processor time; a line of zeros measured nothing.
    EXPECT_GT(max, 0.0) << lastLine;
    EXPECT_LE(mean, max) << lastLine;
    EXPECT_LE(p99, max) << lastLine;
}

// Takes at least the given processor time of this thread in each frame, one after another.
class BusySystem : public engine::EngineSystem {
  public:
    explicit BusySystem(std::vector<double> frames) : frames(std::move(frames)) {}
    void AfterLateUpdate() override {
        const double ms = next < frames.size() ? frames[next++] : 0.0;
        const double start = engine::FrameStats::ThreadCpuMs();
        while (engine::FrameStats::ThreadCpuMs() - start < ms) {
        }
    }

  private:
    std::vector<double> frames;
    size_t next = 0;
};

TEST(StatsLineTest, SummaryOfNoFramesAndOfSome) {
    engine::FrameStats stats;
    EXPECT_EQ(stats.SummaryLine(), "frames 0  cpu-ms mean 0.000 p99 0.000 max 0.000");

    // The first frame is left out; the others take at least 1, 1, 1 and 6 ms of processor
    // time (a lower bound whatever the load: the clock only runs while this thread does).
    engine::Engine engine;
    engine.AddSystem(std::make_unique<BusySystem>(std::vector<double>{0.0, 1.0, 1.0, 1.0, 6.0}));
    engine.AddSystem(std::make_unique<engine::FrameStats>());
    auto& counted = *engine.GetSystem<engine::FrameStats>();
    for (int i = 0; i < 5; ++i) {
        engine.Step(0.1f);
    }
    // Fewer frames than the stats keep by number: all of them, slowest first.
    auto slowest = counted.Slowest();
    ASSERT_EQ(slowest.size(), 4u);
    EXPECT_EQ(slowest.front().second, 5u) << "the 6 ms frame is the fifth step";
    std::sort(slowest.begin(), slowest.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<double> frames;
    for (const auto& [ms, frame] : slowest) {
        frames.push_back(ms);
    }
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_GE(frames[i], 1.0) << "frame " << i;
    }
    EXPECT_GE(frames[3], 6.0);
    const auto summary = counted.Summarize();
    EXPECT_EQ(summary.frames, 4u);
    EXPECT_DOUBLE_EQ(summary.meanMs, (frames[0] + frames[1] + frames[2] + frames[3]) / 4.0);
    EXPECT_DOUBLE_EQ(summary.maxMs, *std::max_element(frames.begin(), frames.end()));
    EXPECT_DOUBLE_EQ(summary.p99Ms, summary.maxMs) << "of four frames the 99th is the slowest";
    EXPECT_GE(summary.meanMs, 9.0 / 4.0);

    char expected[128];
    std::snprintf(expected, sizeof expected, "frames 4  cpu-ms mean %.3f p99 %.3f max %.3f",
                  summary.meanMs, summary.p99Ms, summary.maxMs);
    EXPECT_EQ(counted.SummaryLine(), expected);
}

// A long run keeps constant memory: the p99 comes from a histogram of 1 % buckets and stays
// within 1 % of the exact nearest-rank value; the slowest frames are kept by number.
TEST(StatsLineTest, LongRunsReadTheP99FromTheHistogram) {
    engine::FrameStats stats;
    std::vector<double> all;
    for (size_t i = 0; i < 200000; ++i) {
        // A spread from 2 microseconds to 40 ms, with a slow frame now and then.
        const double ms = i % 997 == 0 ? 40.0 + static_cast<double>(i % 7)
                                       : 0.002 + static_cast<double>((i * 7919) % 10000) * 1e-3;
        stats.Add(ms);
        all.push_back(ms);
    }
    std::vector<double> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    const double exact = sorted[static_cast<size_t>(std::ceil(0.99 * sorted.size())) - 1];
    const auto summary = stats.Summarize();
    EXPECT_EQ(summary.frames, all.size());
    EXPECT_GE(summary.p99Ms, exact);
    EXPECT_LE(summary.p99Ms, exact * 1.01);
    EXPECT_DOUBLE_EQ(summary.maxMs, sorted.back());
    const auto slowest = stats.Slowest();
    ASSERT_EQ(slowest.size(), engine::FrameStats::SLOWEST_KEPT);
    EXPECT_DOUBLE_EQ(slowest.front().first, sorted.back());
    for (size_t i = 1; i < slowest.size(); ++i) {
        EXPECT_GE(slowest[i - 1].first, slowest[i].first);
        EXPECT_DOUBLE_EQ(all[slowest[i].second - 2], slowest[i].first) << "frame numbers from 2";
    }
}

}  // namespace
