#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/queue/DurableQueue.h"
#include "engine_settings/SettingsTestSupport.h"
#include "game/kit/analytics/DesktopAnalytics.h"
#include "game_kit/ServerProcess.h"

namespace {

#if defined(PW_COLLECTOR_BIN) && defined(PW_GAME_BIN) && defined(PW_CONFIG_SERVER_BIN) && \
    defined(PW_SHIPPED_CONFIG)

// The game, headless, against the real configuration service and collector: after the win of
// level 6 (the shipped pacing's first) an interstitial is asked for, the house network shows it, it
// closes by itself, and the records of all of it reach the collector.
TEST(AdsEndToEnd, AnInterstitialAfterTheSixthWinIsShownClosedAndReported) {
    auto dir = settings_test::MakeTestDir();
    std::filesystem::create_directories(dir / "config");
    // The shipped rules, without the quiet first half minute that a quick run never leaves.
    std::ifstream shipped(PW_SHIPPED_CONFIG);
    auto config = nlohmann::json::parse(shipped);
    for (auto& group : config["ads_groups"]) {
        group["skip_after_start"] = 0;
    }
    std::ofstream(dir / "config" / "pcwpzle.json") << config.dump();
    kit_test::ServerProcess service(
        {PW_CONFIG_SERVER_BIN, "--port", "0", "--dir", (dir / "config").string()});
    auto outFile = dir / "collected.jsonl";
    kit_test::ServerProcess collector({PW_COLLECTOR_BIN, "--port", "0", "--out", outFile.string()});
    ASSERT_GT(service.Port(), 0);
    ASSERT_GT(collector.Port(), 0);

    std::string printed;
    int status =
        kit_test::RunToEnd({PW_GAME_BIN, "--headless", "--autoplay", "7", "--seed", "1", "--trace",
                            "--data-dir", (dir / "data").string(), "--config-url", service.Url(),
                            "--collector-url", collector.Url()},
                           printed);
    ASSERT_EQ(status, 0) << printed;

    std::vector<std::string> names;
    std::ifstream in(outFile);
    for (std::string line; std::getline(in, line);) {
        auto record = nlohmann::json::parse(line);
        names.push_back(record.value("eventName", ""));
        if (record.value("eventName", "") == "interstitial_tag") {
            EXPECT_EQ(record["extra"], "ad_interstitial_level_completed");
            EXPECT_EQ(record["level"], 6) << "asked for after level 6";
        }
    }
    auto position = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    ASSERT_NE(position("interstitial_tag"), static_cast<long>(names.size())) << printed;
    ASSERT_NE(position("interstitial_close"), static_cast<long>(names.size()));
    EXPECT_LT(position("interstitial_loaded"), position("interstitial_tag"));
    EXPECT_LT(position("interstitial_tag"), position("interstitial_close"));
    EXPECT_EQ(std::count(names.begin(), names.end(), "config_loaded"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "interstitial_click"), 0)
        << "the autoplay waits for the advertisement instead of tapping it";
    EXPECT_NE(printed.find("interstitial ad_interstitial_level_completed"), std::string::npos);
    EXPECT_NE(printed.find("ad shown ad_interstitial_level_completed"), std::string::npos);
    // The game waited for the collector on its way out: the last level's records arrived too.
    auto queue = engine::DurableQueue::Open(dir / "data" / game::ANALYTICS_QUEUE_FILE_NAME);
    ASSERT_TRUE(queue);
    EXPECT_TRUE(queue->Front(1).empty()) << "records were left for the next start";
    EXPECT_EQ(std::count(names.begin(), names.end(), "level_completed"), 6)
        << "seven levels, one of them a bonus level";
}

#endif

}  // namespace
