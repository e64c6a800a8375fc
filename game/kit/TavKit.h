#pragma once

#include <utility>

#include "game/kit/TavKitGameConfig.h"

namespace game {

// The publisher services kit, as far as the game's remote switches need it.
class TavKit {
  public:
    // The game's remote values. Never none: a fresh record (no texts, zeros) until remote
    // configuration replaces it.
    static TavKitGameConfig& GameConfig() { return gameConfig; }
    static void SetGameConfig(TavKitGameConfig config) { gameConfig = std::move(config); }

  private:
    static inline TavKitGameConfig gameConfig;
};

}  // namespace game
