/*
 * Plays two levels of the main scene and checks what follows each win: progress stored at once,
 * the end announced after a delay, the next level built, and a bonus level after the second. The
 * fixture starts the session and then subscribes to the level manager's static events, which its
 * handlers append to two vectors. The test steps frames through the fixture's helpers or an
 * autoplayer and compares those vectors, the stored settings and the level handles. The steps
 * depend on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "game/common/StoredSettingsKeys.h"
#include "game/kit/RemoteConfigManager.h"
#include "game/kit/TavKit.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ProgressManager.h"
#include "support/BuildValues.h"
#include "support/MainSceneSession.h"

namespace {

using testing_support::FRAME_STEP;

// The real main scene over the committed catalogue, with a fresh player.
class LevelProgressionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        options = testing_support::FreshSessionOptions("app_e2e", 5);
        // No configuration service: the kit settles on its shipped configuration during the
        // start, so that what a test sets afterwards is not replaced when a request ends.
        options.configUrl = std::string();
        ASSERT_TRUE(session.Start(options, false));
        // Subscribed after the start, so only events raised by the frames the test steps are
        // recorded; level 1 is made in those frames and is counted.
        ended = engine::Subscription<bool, game::ChunkType, int, bool, float>(
            game::LevelManager::OnLevelEnded, [this](bool success, game::ChunkType, int, bool,
                                                     float) { endEvents.push_back(success); });
        initialized = engine::Subscription<game::ChunkType>(
            game::LevelManager::OnLevelInitialized,
            [this](game::ChunkType type) { initializedTypes.push_back(type); });
    }

    void Run(float seconds) { testing_support::RunFor(session, seconds); }

    engine::Handle<game::Level> CurrentLevel() {
        return game::LevelManager::Instance().CurrentLevel().As<game::Level>();
    }

    // Steps the session's own frames while it waits, for at most 10 seconds, so timers and events
    // advance during the call too.
    engine::Handle<game::Level> WaitForNewLevel(const engine::Handle<game::Level>& previous) {
        return app::Autoplayer(session.Engine(), FRAME_STEP).WaitForNextLevel(previous, 10.0f);
    }

    // The default of -1 tells a key that was never written from a stored 0.
    int Stored(std::string_view key) { return engine::StoredSettings::Current().GetInt(key, -1); }

    app::Options options;
    app::GameSession session;
    // Declared after the session, so both subscriptions are released before the session is
    // destroyed.
    engine::Subscription<bool, game::ChunkType, int, bool, float> ended;
    engine::Subscription<game::ChunkType> initialized;
    std::vector<bool> endEvents;
    std::vector<game::ChunkType> initializedTypes;
};

}  // namespace

TEST_F(LevelProgressionTest, WinsLevelOneThenBuildsLevelTwoAndABonusLevel) {
    auto level1 = WaitForNewLevel(nullptr);
    ASSERT_TRUE(level1) << "level 1 is created on the first frame";
    EXPECT_EQ(game::ProgressManager::Instance().LastCompletedLevel(), 0);
    ASSERT_EQ(initializedTypes.size(), 1u);
    EXPECT_EQ(initializedTypes[0], game::ChunkType::Game);

    app::Autoplayer player(session.Engine(), FRAME_STEP);
    const auto first = player.Play(level1);
    ASSERT_TRUE(first.won) << first.failure;
    EXPECT_EQ(Stored(game::StoredSettingsKeys::LAST_COMPLETED_LEVEL), 1) << "stored at once";
    EXPECT_TRUE(endEvents.empty()) << "the end is announced only after the win delay";
    const float winDelay = game::LevelManager::Instance().winDelay;
    // The two runs bracket the delay: with a delay of 2 s, the first stops at 1.9 s with no event
    // yet and the second at 2.1 s, when it must have arrived.
    Run(winDelay - 0.1f);
    EXPECT_TRUE(endEvents.empty());
    Run(0.2f);
    // Comparing the whole vector checks both that the level was won and that its end was announced
    // exactly once.
    ASSERT_EQ(endEvents, std::vector<bool>{true});

    // The main scene answers the end by building the next level.
    auto level2 = WaitForNewLevel(level1);
    ASSERT_TRUE(level2);
    // The handle tests false once its object is destroyed, so the old level can be checked without
    // touching it.
    EXPECT_FALSE(level1) << "the finished level is destroyed";
    // Set before level 2 is won, so that completing it reaches the interval of 2 and the level
    // built next is a bonus one.
    game::test::SetBonusInterval(*game::LevelManager::Instance().GetGenerator(), 2);
    const auto second = player.Play(level2);
    ASSERT_TRUE(second.won) << second.failure;
    EXPECT_EQ(Stored(game::StoredSettingsKeys::LAST_COMPLETED_LEVEL), 2);
    Run(winDelay + 0.1f);

    auto bonus = WaitForNewLevel(level2);
    ASSERT_TRUE(bonus);
    // One event for each level built so far: level 1, level 2 and the bonus level, which is
    // therefore at index 2.
    ASSERT_EQ(initializedTypes.size(), 3u);
    EXPECT_EQ(initializedTypes[2], game::ChunkType::Bonus) << "a bonus level follows level 2";

    // Every key the game wrote is one of the documented keys.
    namespace keys = game::StoredSettingsKeys;
    // The publisher kit keeps its debug switch among the stored settings too.
    const std::array<std::string_view, 13> known = {game::RemoteConfigManager::DEBUG_FLAG_KEY,
                                                    keys::LAST_COMPLETED_LEVEL,
                                                    keys::COINS_COUNT,
                                                    keys::IS_NEED_BONUS_LEVEL,
                                                    keys::EXCLUDED_LEVEL_PATHS,
                                                    keys::LAST_SAVED_LEVEL,
                                                    keys::IS_DEFAULT_BACKGROUND,
                                                    keys::IS_HAPTIC_ENABLED,
                                                    keys::IS_RATE_US_SHOWED,
                                                    keys::CURRENT_TEST_GENERATOR,
                                                    keys::PHOTO_NUMBER,
                                                    keys::CHUNK_KEY_PREFIX,
                                                    keys::CHUNK_KEY_PREFIX};
    const auto written = engine::StoredSettings::Current().Keys();
    // With no keys at all the loop below would pass without checking anything.
    EXPECT_FALSE(written.empty());
    for (const auto& key : written) {
        // Searching backwards from position 0 can match only at the start, so this accepts a key
        // that begins with the chunk prefix, whatever follows it.
        const bool listed = std::find(known.begin(), known.end(), key) != known.end() ||
                            key.rfind(keys::CHUNK_KEY_PREFIX, 0) == 0;
        EXPECT_TRUE(listed) << "stored key not in the keys table: " << key;
    }
}
