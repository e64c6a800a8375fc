#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "game/kit/TavKit.h"
#include "game/levels/LevelManager.h"

namespace {

constexpr float STEP = 1.0f / 60.0f;

struct SwitchCase {
    const char* name;
    int diagonal;
    int fixed;
};

class AutoplaySwitchesTest : public ::testing::TestWithParam<SwitchCase> {};

// The solver wins real levels through the pointer under every control scheme, including
// boards where parts lock as they reach home.
TEST_P(AutoplaySwitchesTest, WinsSeveralRealLevels) {
    engine::Resources::Reset();
    engine::ComponentRegistry::ResetDefault();

    const char* tmp = std::getenv("PW_TEST_TMP");
    app::Options options;
    options.dataDir = std::filesystem::path(tmp ? tmp : "/tmp") / "autoplay" / GetParam().name;
    std::filesystem::remove_all(options.dataDir);
    options.seed = 11;
    app::GameSession session;
    ASSERT_TRUE(session.Start(options, false));
    // After the start: the kit loads its configuration while the session starts.
    game::TavKitGameConfig config;
    config.is_diagonal_control = GetParam().diagonal;
    config.is_fixed_control = GetParam().fixed;
    game::TavKit::SetGameConfig(config);
    // Start beyond the first group, on boards of 3 x 3 and more.
    engine::StoredSettings::Current().SetInt("last_completed_level", 8);

    app::Autoplayer player(session.Engine(), STEP);
    engine::Handle<game::BaseLevel> previous;
    for (int played = 0; played < 3; ++played) {
        auto level = player.WaitForNextLevel(previous, 10.0f);
        ASSERT_TRUE(level) << "level " << played;
        previous = level;
        const auto result = player.Play(level);
        EXPECT_TRUE(result.won) << GetParam().name << " level " << played << ": " << result.failure;
    }
    game::TavKit::SetGameConfig({});
}

INSTANTIATE_TEST_SUITE_P(Controls, AutoplaySwitchesTest,
                         ::testing::Values(SwitchCase{"plain", 0, 0}, SwitchCase{"diagonal", 1, 0},
                                           SwitchCase{"fixed", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
