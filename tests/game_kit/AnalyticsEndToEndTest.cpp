/*
 * Plays the real game twice against a real collector process and examines the JSON lines that the
 * collector writes. Both runs use the same data directory, so records still queued when the first
 * run ends can be sent by the second. The output file grows across the runs, which makes the later
 * counts totals of both. The test is compiled only if the build supplies the paths of both
 * programs.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/queue/DurableQueue.h"
#include "engine_settings/SettingsTestSupport.h"
#include "game_kit/ServerProcess.h"

namespace {

#if defined(PW_COLLECTOR_BIN) && defined(PW_GAME_BIN)

std::vector<nlohmann::json> Collected(const std::filesystem::path& file) {
    std::vector<nlohmann::json> records;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // A malformed line makes the parser throw, which fails the test.
        records.push_back(nlohmann::json::parse(line));
    }
    return records;
}

int CountNamed(const std::vector<nlohmann::json>& records, const std::string& name) {
    int count = 0;
    for (const auto& record : records) {
        // A record without an eventName reads as an empty name and does not match.
        count += record.value("eventName", "") == name ? 1 : 0;
    }
    return count;
}

// The game, headless, against the real collector process: its records arrive, and what a
// run had not sent when it ended is sent by the next run.
TEST(AnalyticsEndToEnd, TheGamesRecordsReachTheCollectorAcrossRuns) {
    auto dir = settings_test::MakeTestDir();
    auto outFile = dir / "collected.jsonl";
    // Port 0 lets the system pick a free port, so the address has to be asked from the process
    // object afterwards.
    kit_test::ServerProcess collector({PW_COLLECTOR_BIN, "--port", "0", "--out", outFile.string()});
    ASSERT_GT(collector.Port(), 0);
    // The seed and the data directory are the same in each run; only the number of levels changes.
    auto play = [&](const char* levels) {
        std::string printed;
        int status = kit_test::RunToEnd(
            {PW_GAME_BIN, "--headless", "--autoplay", levels, "--seed", "1", "--data-dir",
             (dir / "data").string(), "--collector-url", collector.Url()},
            printed);
        EXPECT_EQ(status, 0) << printed;
    };
    play("2");
    auto first = Collected(outFile);
    ASSERT_FALSE(first.empty());
    int starts = 0;
    for (const auto& record : first) {
        starts += record.value("kind", "") == "init" ? 1 : 0;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(CountNamed(first, "app_start"), 1);
    EXPECT_GE(CountNamed(first, "level_started"), 1);

    play("1");
    auto both = Collected(outFile);
    EXPECT_EQ(CountNamed(both, "app_start"), 2);
    // Level 2's completion ends the first run; it arrives at the latest with the second.
    int completedTwo = 0;
    for (const auto& record : both) {
        completedTwo +=
            record.value("eventName", "") == "level_completed" && record.value("level", 0) == 2 ? 1
                                                                                                : 0;
    }
    // Exactly one: the record was neither lost between the runs nor delivered twice.
    EXPECT_EQ(completedTwo, 1);
    // The queue's file is opened only after the game's process has ended.
    auto queue = engine::DurableQueue::Open(dir / "data" / "analytics.db");
    EXPECT_LT(queue->Count(), 10u) << "only the end of the last run waits";
}

#endif

}  // namespace
