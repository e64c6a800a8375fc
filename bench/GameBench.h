#pragma once

#include <filesystem>
#include <string>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/input/InputSystem.h"
#include "game/kit/TavKit.h"

namespace bench {

// Clears what an earlier run left (cached assets, registered components, the game's
// configuration) and gives the options of a seeded run in a fresh data folder.
inline app::Options FreshRun(const std::string& name) {
    engine::Resources::Reset();
    engine::ComponentRegistry::ResetDefault();
    game::TavKit::SetGameConfig({});
    app::Options options;
    options.dataDir = std::filesystem::temp_directory_path() / ("piecewise-bench-" + name);
    std::filesystem::remove_all(options.dataDir);
    options.seed = 1;
    return options;
}

// Starts the game as the headless run does and steps it until the splash is gone and the
// first level is on the board. False when that never happens.
inline bool StartGame(app::GameSession& session, const std::string& name) {
    if (!session.Start(FreshRun(name), false)) {
        return false;
    }
    app::Autoplayer player(session.Engine(), 1.0f / 60.0f);
    return player.WaitForSplash(120.0f) && player.WaitForNextLevel(nullptr, 120.0f);
}

// A tap on the board, away from the menu's buttons: the menu closes and the game window
// opens, as at a player's first touch. Steps two seconds so that both have finished moving.
inline void TouchBoard(app::GameSession& session) {
    const engine::Vector2 corner(8.0f, 8.0f);
    engine::InputSystem::Inject().PointerDown(corner);
    session.Engine().Step(1.0f / 60.0f);
    engine::InputSystem::Inject().PointerUp(corner);
    for (int i = 0; i < 120; ++i) {
        session.Engine().Step(1.0f / 60.0f);
    }
}

}  // namespace bench
