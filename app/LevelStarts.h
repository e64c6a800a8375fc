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
                    const std::filesystem::path& dataDir);

// Whether the game has booted into the level a replay from `start` begins at.
bool IsAtLevelStart();

// Puts the clock, the generator, the kit and the flow back as they were at `start`. Empty
// when it could, else why not.
std::string RestoreLevelStart(engine::Engine& engine, const engine::replay::LevelStart& start);

}  // namespace app
