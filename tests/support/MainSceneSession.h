#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "app/GameSession.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "game/board/TouchManager.h"
#include "game/kit/TavKit.h"
#include "game/levels/LevelManager.h"

namespace testing_support {

inline constexpr float FRAME_STEP = 1.0f / 60.0f;

// PW_TEST_TMP/<area>/<running test's name>, emptied.
inline std::filesystem::path FreshTestDataDir(std::string_view area) {
    const char* tmp = std::getenv("PW_TEST_TMP");
    auto dir = std::filesystem::path(tmp ? tmp : "/tmp") / area /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Clears what an earlier session left in the process-wide registries and the kit's game
// configuration, and gives options for a fresh player of the running test.
inline app::Options FreshSessionOptions(std::string_view area, int seed) {
    engine::Resources::Reset();
    engine::ComponentRegistry::ResetDefault();
    game::TavKit::SetGameConfig({});
    app::Options options;
    options.dataDir = FreshTestDataDir(area);
    options.seed = seed;
    return options;
}

// The committed content with no services: nothing listens at the kit's addresses, so it
// gives up on its configuration at once.
inline app::Options OfflineSessionOptions(std::string_view area, int seed,
                                          std::filesystem::path contentDir) {
    app::Options options = FreshSessionOptions(area, seed);
    options.contentDir = std::move(contentDir);
    options.configUrl = "http://127.0.0.1:1";
    options.collectorUrl = "http://127.0.0.1:1";
    return options;
}

inline void RunFor(app::GameSession& session, float seconds) {
    for (float t = 0; t < seconds; t += FRAME_STEP) {
        session.Engine().Step(FRAME_STEP);
    }
}

// The splash hands over to the main scene once the kit has started (its request for the
// configuration ends in real time) and lets input go when it has faded. The level then, or
// null when that took longer than 20 s of game time and 10 s of real time.
inline engine::Handle<game::BaseLevel> WaitForPlayableLevel(app::GameSession& session) {
    const auto start = std::chrono::steady_clock::now();
    for (float t = 0;
         t < 20.0f || std::chrono::steady_clock::now() - start < std::chrono::seconds(10);
         t += FRAME_STEP) {
        auto manager = session.Engine().FindObjectOfType<game::LevelManager>();
        if (manager && manager->CurrentLevel() && !game::TouchManager::IsInputDisabled()) {
            return manager->CurrentLevel();
        }
        session.Engine().Step(FRAME_STEP);
    }
    return nullptr;
}

}  // namespace testing_support
