#pragma once

#include <cstddef>
#include <memory>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/settings/StoredSettings.h"

namespace app {

// Room for assets the last levels let go of (scenery stays the same for a group of levels).
inline constexpr size_t RELEASED_ASSET_BYTES = size_t{16} << 20;

// Everything a running game holds: the player's store, the engine with its systems and the
// loaded main scene. The window and the headless runs drive its engine.
class GameSession {
  public:
    // Registers content types, opens the store and the engine. False with a printed
    // message when the game cannot start (for example, the main scene is missing).
    bool Start(const Options& options, bool withAudioDevice);

    // Ends the game: the engine first, then the content it cached, then the store.
    ~GameSession();

    engine::Engine& Engine() { return *engine; }

  private:
    std::unique_ptr<engine::StoredSettings> settings;
    std::unique_ptr<engine::Engine> engine;
};

// The exit status of a game whose engine was asked to quit (broken content), with its
// message printed; 0 when nothing asked.
int ReportQuit(const engine::Engine& engine);

// Registers the engine's and the game's component types and asset loaders.
void RegisterAllContent();

}  // namespace app
