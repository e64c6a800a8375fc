/*
 * Checks the frame time summary from two sides: as the last line printed by a whole headless run,
 * and as numbers read straight from an engine stepped by hand. Times vary between machines, so the
 * tests fix the frame counts and the shape of the line, and compare the times only with each other
 * and with zero.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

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
    // The output ends in a newline at size - 1, so the search starts one before it and finds the
    // newline that closes the previous line. With no earlier newline, npos + 1 wraps to 0 and the
    // whole output is taken.
    const auto lastLine = out.substr(out.rfind('\n', out.size() - 2) + 1);
    static const std::regex pattern(
        R"(frames 11  cpu-ms mean [0-9]+\.[0-9]{3} p99 [0-9]+\.[0-9]{3} max [0-9]+\.[0-9]{3}\n)");
    EXPECT_TRUE(std::regex_match(lastLine, pattern)) << lastLine;
}

TEST(StatsLineTest, SummaryOfNoFramesAndOfSome) {
    engine::FrameStats stats;
    EXPECT_EQ(stats.SummaryLine(), "frames 0  cpu-ms mean 0.000 p99 0.000 max 0.000");
    engine::Engine engine;
    engine.AddSystem(std::make_unique<engine::FrameStats>());
    auto& counted = *engine.GetSystem<engine::FrameStats>();
    // Five steps give four counted frames, as 12 frames give 11 in the run above.
    for (int i = 0; i < 5; ++i) {
        engine.Step(0.1f);
    }
    const auto summary = counted.Summarize();
    EXPECT_EQ(summary.frames, 4u);
    EXPECT_LE(summary.meanMs, summary.maxMs);
    EXPECT_LE(summary.p99Ms, summary.maxMs);
    EXPECT_GE(summary.meanMs, 0.0);
}

}  // namespace
