#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/board/ChunkTypes.h"

namespace game {

// Until the game flow and its windows exist, the main scene answers a level's end by
// replacing it with the next level, the way claiming the reward does.
class LevelChain : public engine::Component {
    PW_COMPONENT(LevelChain)
  public:
    int LevelsEnded() const { return levelsEnded; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void LevelManagerOnLevelEnded();

    engine::Subscription<bool, ChunkType, int, bool, float> subscription;
    int levelsEnded = 0;
};

}  // namespace game
