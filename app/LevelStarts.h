#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/replay/SessionRecord.h"
#include "engine/settings/StoredSettings.h"

namespace app {

// What a level start holds beyond the engine's clock and generator: the level's number, the
// stored settings, the kit's files and in-memory state, and the game's flow. False while no
// replay could begin there (the splash still up, the kit not started yet).
bool FillLevelStart(engine::replay::LevelStart& start, const engine::StoredSettings& settings,
                    const std::filesystem::path& dataDir, const std::string& flow);

// The game's flow as a level is made, before the game turns to it: the open windows, the bars,
// the last end window and the menu's state.
std::string CaptureFlow();

// Before the main scene makes its level: the flow put back as CaptureFlow found it (the last
// end window open, the bars where they were), so that the level is made into the same
// screens. Empty when it could, else why not.
std::string PrepareFlow(const std::string& flow);

// Whether the game has booted into the level a replay from `start` begins at.
bool IsAtLevelStart();

// Puts the clock, the generator, the kit and the flow back as they were at `start`. Empty
// when it could, else why not.
std::string RestoreLevelStart(engine::Engine& engine, const engine::replay::LevelStart& start);

}  // namespace app
