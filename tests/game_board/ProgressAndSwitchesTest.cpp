/*
 * Checks the values a player keeps between runs and the switches that come from remote config.
 * Progress and the background flag go through whichever StoredSettings is current, mostly one in
 * memory, while the control switches and level lists are read from TavKit's game config. Both are
 * shared by the whole process, so the fixture sets them up before a test and clears them after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/settings/StoredSettings.h"
#include "game/common/StoredSettingsKeys.h"
#include "game/flow/services/AbTestController.h"
#include "game/flow/services/TavKitController.h"
#include "game/kit/TavKit.h"
#include "game/levels/ProgressManager.h"

namespace game::test {
namespace {

class ProgressTest : public ::testing::Test {
  protected:
    ProgressTest() : store(engine::StoredSettings::OpenInMemory()) {
        engine::StoredSettings::SetCurrent(store.get());
        TavKit::SetGameConfig({});
    }
    ~ProgressTest() override {
        // Runs before the members are destroyed, so the current store is cleared while the object
        // it points to still exists.
        engine::StoredSettings::SetCurrent(nullptr);
        TavKit::SetGameConfig({});
    }

    engine::Engine engine;
    std::unique_ptr<engine::StoredSettings> store;
};

TEST_F(ProgressTest, FreshStoreStartsAtLevelOneWithNoCoins) {
    ProgressManager& progress = ProgressManager::Instance();
    // Zero completed levels means that level 1 comes next.
    EXPECT_EQ(progress.LastCompletedLevel(), 0);
    EXPECT_EQ(progress.CoinsCount(), 0);
    EXPECT_EQ(store->GetInt(StoredSettingsKeys::IS_HAPTIC_ENABLED,
                            StoredSettingsKeys::IS_HAPTIC_ENABLED_DEFAULT),
              1);
    EXPECT_FALSE(AbTestController::IsDefaultBackground());
}

TEST_F(ProgressTest, EveryCoinWriteIsStoredAndAnnouncedButLevelWritesAreSilent) {
    ProgressManager& progress = ProgressManager::Instance();
    std::vector<int> announced;
    engine::Subscription<int> sub(ProgressManager::OnCoinsCountChanged,
                                  [&](int total) { announced.push_back(total); });
    progress.SetCoinsCount(12);
    // The same total is announced again, since a write isn't compared with the stored value;
    // negative totals are kept as they are.
    progress.SetCoinsCount(12);
    progress.SetCoinsCount(-3);
    progress.SetLastCompletedLevel(4);
    EXPECT_EQ(announced, (std::vector<int>{12, 12, -3}));
    EXPECT_EQ(store->GetInt("coins_count"), -3);
    EXPECT_EQ(store->GetInt("last_completed_level"), 4);
    EXPECT_EQ(progress.LastCompletedLevel(), 4);

    // Nothing is cached: a value written behind the manager's back is read at once.
    store->SetInt("coins_count", 40);
    EXPECT_EQ(progress.CoinsCount(), 40);
}

TEST_F(ProgressTest, DefaultBackgroundSurvivesARestart) {
    // The process id keeps test runs side by side from sharing a database, and a leftover from an
    // earlier run is removed first.
    const auto file =
        std::filesystem::temp_directory_path() / ("pw-board-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    {
        auto onDisk = engine::StoredSettings::Open(file);
        engine::StoredSettings::SetCurrent(onDisk.get());
        AbTestController::SetIsDefaultBackground(true);
        // The current store has to be switched back before onDisk goes out of scope, or it would
        // point to a destroyed object.
        engine::StoredSettings::SetCurrent(store.get());
    }
    // A new store on the same file, so the flag must have come from disk.
    auto reopened = engine::StoredSettings::Open(file);
    engine::StoredSettings::SetCurrent(reopened.get());
    EXPECT_TRUE(AbTestController::IsDefaultBackground());
    EXPECT_EQ(reopened->GetInt("is_default_background"), 1);
    AbTestController::SetIsDefaultBackground(false);
    EXPECT_FALSE(AbTestController::IsDefaultBackground());
    engine::StoredSettings::SetCurrent(store.get());
    // Closed before the file is removed, and only after another store is current.
    reopened.reset();
    std::filesystem::remove(file);
}

TEST_F(ProgressTest, ControlSwitchesTakeOnlyTheRemoteValueOne) {
    struct Case {
        int remote;
        bool on;
    };
    // The values 2 and -1 rule out a plain test for nonzero.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
        TavKit::GameConfig().is_fixed_control = c.remote;
        TavKit::GameConfig().is_diagonal_control = c.remote;
        EXPECT_EQ(AbTestController::IsFixedControl(), c.on) << c.remote;
        EXPECT_EQ(AbTestController::IsDiagonalControl(), c.on) << c.remote;
    }
}

TEST_F(ProgressTest, WritingRemoteSwitchesChangesNothing) {
    TavKit::GameConfig().is_fixed_control = 1;
    TavKit::GameConfig().pregenerated_levels = "1,2;3";
    // The setters leave the remote config alone, so fixed control still reads the 1 set above and
    // diagonal control stays off although true is written.
    AbTestController::SetIsFixedControl(false);
    AbTestController::SetIsDiagonalControl(true);
    AbTestController::SetPregeneratedLevelPaths("9");
    EXPECT_TRUE(AbTestController::IsFixedControl());
    EXPECT_FALSE(AbTestController::IsDiagonalControl());
    EXPECT_EQ(AbTestController::PregeneratedLevelPaths(), "1,2;3");
}

TEST_F(ProgressTest, FreshRemoteValuesAreEmpty) {
    // The two lists are optional, so a value that was not sent differs from a text; the interval
    // has no such state and reads 0.
    EXPECT_FALSE(TavKitController::PregeneratedLevels().has_value());
    EXPECT_FALSE(TavKitController::DisabledChunks().has_value());
    EXPECT_EQ(TavKitController::LevelsBetweenBonusLevel(), 0);
    TavKit::GameConfig().levels_between_bonus_level = 4;
    TavKit::GameConfig().disabled_chunks = "3,5";
    EXPECT_EQ(TavKitController::LevelsBetweenBonusLevel(), 4);
    EXPECT_EQ(TavKitController::DisabledChunks(), "3,5");
}

}  // namespace
}  // namespace game::test
