#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "SourcePaths.h"
#include "tests/game_kit/KitProcess.h"

#if defined(PW_CONFIG_SERVER_BIN) && defined(PW_GAME_BIN)

namespace {

using kit_start::ConfigServerProcess;
using kit_start::KitProcess;

// The shipped configuration's application key (content/TavKitSettings.asset.json).
constexpr const char* SHIPPED_APP_KEY = "pcwpzle";

// Wipes what an earlier run left, since an old cache or crash report would change the result. Each
// test needs a name of its own, or it would delete another's files.
std::filesystem::path FreshFolder(const std::string& name) {
    const char* tmp = std::getenv("PW_TEST_TMP");
    auto folder = std::filesystem::path(tmp ? tmp : "/tmp") / "game_kit_e2e" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::vector<std::string> RunGame(const std::string& configUrl, const std::filesystem::path& data,
                                 std::vector<std::string> extra, int& status) {
    std::vector<std::string> args = {PW_GAME_BIN,  "--headless",  "--seed",       "1",
                                     "--data-dir", data.string(), "--config-url", configUrl};
    args.insert(args.end(), extra.begin(), extra.end());
    KitProcess game(args);
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(game.Started());
    // The output is read to its end before waiting: a child blocked on a full pipe would never
    // exit.
    auto lines = game.ReadAllLines();
    status = game.Wait();
    return lines;
}

// The same with the game's log (its standard error) among the lines.
std::vector<std::string> RunGameWithLog(const std::string& configUrl,
                                        const std::filesystem::path& data, int autoplay,
                                        int& status) {
    KitProcess game({"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", PW_GAME_BIN, "--headless",
                     "--seed", "1", "--data-dir", data.string(), "--config-url", configUrl,
                     "--autoplay", std::to_string(autoplay)});
    EXPECT_TRUE(game.Started());
    auto lines = game.ReadAllLines();
    status = game.Wait();
    return lines;
}

// Returns the game time of the first start line. Without one, bonusInterval is left untouched,
// which is why callers preset it to -1.
std::optional<double> KitStartTime(const std::vector<std::string>& lines, int& bonusInterval) {
    static const std::regex pattern(
        R"(kit initialized at ([0-9.]+) s  levels_between_bonus_level (-?[0-9]+))");
    for (const auto& line : lines) {
        std::smatch match;
        if (std::regex_match(line, match, pattern)) {
            bonusInterval = std::stoi(match[2]);
            return std::stod(match[1]);
        }
    }
    return std::nullopt;
}

// A service that never answers: the game still starts, at the deadline of 5 s of game
// time (in about five real seconds), on the configuration shipped with it.
TEST(KitEndToEndTest, SilentServiceStartsTheKitOnTheShippedCopyWithinFiveAndAHalfSeconds) {
    const auto folder = FreshFolder("silent");
    ConfigServerProcess server(folder.string(), "never");
    ASSERT_GT(server.Port(), 0);
    int status = -1;
    // The 400 frames have to reach past the deadline of 5 s, or no start line would be printed.
    const auto lines = RunGame(server.Url(), folder / "data", {"--frames", "400"}, status);
    EXPECT_EQ(status, 0);
    int bonusInterval = -1;
    const auto seconds = KitStartTime(lines, bonusInterval);
    ASSERT_TRUE(seconds) << "no start line";
    EXPECT_GE(*seconds, 5.0);
    EXPECT_LE(*seconds, 5.5);
    EXPECT_EQ(bonusInterval, 5) << "the shipped copy's interval";
    EXPECT_FALSE(std::filesystem::exists(folder / "data" / "tavkit_pcwpzle_1.0.0"))
        << "nothing came to cache";
}

// The service's switches reach the levels that follow: diagonal swaps, and the random levels
// after the pregenerated ten leave the disabled chunks out.
TEST(KitEndToEndTest, ServedSwitchesChangeTheNextLevels) {
    const auto folder = FreshFolder("served");
    std::ifstream shipped(std::filesystem::path(PW_SOURCE_CONTENT_DIR) /
                          (std::string("tavkit_") + SHIPPED_APP_KEY + "_1.0.0.json"));
    // Starting from the shipped file keeps the other settings equal, so differences in play come
    // from the two switches changed here.
    auto config = nlohmann::json::parse(shipped);
    config["game_settings"]["is_diagonal_control"] = 1;
    // Four of the six chunks of the group the levels after the tenth come from.
    config["game_settings"]["disabled_chunks"] = "14,15,16,17";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // server starts.
    std::ofstream(folder / (std::string(SHIPPED_APP_KEY) + ".json")) << config.dump();

    ConfigServerProcess server(folder.string(), "");
    ASSERT_GT(server.Port(), 0);
    int status = -1;
    const auto lines = RunGame(server.Url(), folder / "data", {"--autoplay", "15"}, status);
    EXPECT_EQ(status, 0);
    int bonusInterval = -1;
    const auto seconds = KitStartTime(lines, bonusInterval);
    ASSERT_TRUE(seconds);
    EXPECT_LT(*seconds, 1.0);
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "tavkit_pcwpzle_1.0.0")) << "cached";

    static const std::regex levelLine(
        R"(level (\d+)( \(bonus\))?  chunks (\S+) .* control (\w+) .*)");
    int levels = 0;
    int randomLevels = 0;
    for (const auto& line : lines) {
        std::smatch match;
        if (!std::regex_match(line, match, levelLine)) {
            continue;
        }
        const int number = std::stoi(match[1]);
        ++levels;
        // Level 1 is left out, as it may be set up before the served values arrive.
        if (number >= 2) {
            EXPECT_EQ(match[4], "diagonal") << line;
        }
        // The optional group matched only on bonus levels, which are not held to the chunk rule.
        if (number > 10 && !match[2].matched) {
            ++randomLevels;
            for (const char* disabled : {"c/robot", "c/rocket", "c/ship", "c/teddy_bear"}) {
                EXPECT_EQ(match[3].str().find(disabled), std::string::npos) << line;
            }
        }
    }
    EXPECT_EQ(levels, 15);
    // Levels 11 to 15 may include bonus levels; without a minimum of ordinary ones the chunk check
    // could pass without having looked at anything.
    EXPECT_GE(randomLevels, 3);
}

// A served value must never make the game unplayable, neither in the run that receives it nor
// in the next one, which starts from the cache without a service.
struct HostileValue {
    const char* name;
    const char* key;
    nlohmann::json value;
    const char* logged;  // what the game says about it
};

class KitHostileValueTest : public ::testing::TestWithParam<HostileValue> {};

TEST_P(KitHostileValueTest, TheGamePlaysOnAndSaysWhy) {
    const HostileValue& hostile = GetParam();
    const auto folder = FreshFolder(std::string("hostile_") + hostile.name);
    std::ifstream shipped(std::filesystem::path(PW_SOURCE_CONTENT_DIR) /
                          (std::string("tavkit_") + SHIPPED_APP_KEY + "_1.0.0.json"));
    auto config = nlohmann::json::parse(shipped);
    config["game_settings"][hostile.key] = hostile.value;
    std::ofstream(folder / (std::string(SHIPPED_APP_KEY) + ".json")) << config.dump();
    ConfigServerProcess server(folder.string(), "");
    ASSERT_GT(server.Port(), 0);
    auto played = [](const std::vector<std::string>& lines) {
        int levels = 0;
        for (const auto& line : lines) {
            levels += line.rfind("level ", 0) == 0 && line.find("  chunks ") != std::string::npos;
        }
        return levels;
    };
    auto says = [&](const std::vector<std::string>& lines) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(hostile.logged) != std::string::npos;
        });
    };
    int status = -1;
    auto lines = RunGameWithLog(server.Url(), folder / "data", 13, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(played(lines), 13);
    EXPECT_TRUE(says(lines)) << "nothing says \"" << hostile.logged << "\"";
    lines = RunGameWithLog("http://127.0.0.1:1", folder / "data", 13, status);
    EXPECT_EQ(status, 0) << "the next start, offline";
    EXPECT_EQ(played(lines), 13);
}

INSTANTIATE_TEST_SUITE_P(
    Values, KitHostileValueTest,
    ::testing::Values(
        // Every chunk but the first: each group keeps one chunk.
        HostileValue{
            "every_chunk_disabled", "disabled_chunks",
            "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29",
            "remote value ignored: disabled_chunks"},
        // Refused: the shipped copy's interval stays (and nothing is cached).
        HostileValue{"bonus_interval_int_max", "levels_between_bonus_level", 2147483647,
                     "levels_between_bonus_level should be a whole number from 0 to"},
        HostileValue{"bonus_interval_huge", "levels_between_bonus_level", 100000,
                     "levels_between_bonus_level should be a whole number from 0 to"}),
    [](const auto& info) { return std::string(info.param.name); });

// The shipped configuration schedules a bonus level after every fifth level, in the shipped
// build too (which takes the interval from the remote values only).
TEST(KitEndToEndTest, ShippedCopyBringsABonusLevelAfterTheFifth) {
    const auto folder = FreshFolder("bonus");
    int status = -1;
    // The connection is refused and the data folder is new, so the shipped copy is the one left to
    // use.
    const auto lines = RunGame("http://127.0.0.1:1", folder / "data", {"--autoplay", "6"}, status);
    EXPECT_EQ(status, 0);
    int bonusInterval = -1;
    ASSERT_TRUE(KitStartTime(lines, bonusInterval));
    EXPECT_EQ(bonusInterval, 5);
    bool bonus = false;
    for (const auto& line : lines) {
        // rfind with position 0 tests whether the line starts with the text.
        bonus = bonus || line.rfind("level 6 (bonus)", 0) == 0;
    }
    EXPECT_TRUE(bonus) << "no bonus level after level 5";
}

// A game killed by a fatal signal leaves a report; the next start hands it to the analytics
// and removes it.
TEST(KitEndToEndTest, CrashReportOfARunIsTakenByTheNextStart) {
    const auto folder = FreshFolder("crash");
    const auto data = folder / "data";
    // Reports, and with `suffix` "" also the session records left beside them.
    auto reports = [&](const char* suffix = ".txt") {
        int count = 0;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(data, ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::string name = it->path().filename().string();
            count += name.rfind("crash-", 0) == 0 && name.ends_with(suffix) ? 1 : 0;
        }
        return count;
    };
    {
        KitProcess game({PW_GAME_BIN, "--headless", "--frames", "1000000", "--data-dir",
                         data.string(), "--config-url", "http://127.0.0.1:1"});
        ASSERT_TRUE(game.Started());
        std::optional<std::string> line;
        while ((line = game.ReadLine(30.0)) && line->rfind("kit initialized", 0) != 0) {
        }
        ASSERT_TRUE(line) << "the game did not start";
        game.Signal(SIGSEGV);
        EXPECT_EQ(game.Wait(), 128 + SIGSEGV);
    }
    ASSERT_EQ(reports(), 1);
    int status = -1;
    RunGame("http://127.0.0.1:1", data, {"--frames", "120"}, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reports(""), 0) << "the report and its record were handed on and removed";
}

}  // namespace

#endif
