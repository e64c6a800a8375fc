#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/board/ChunkTypes.h"
#include "game/common/EffectGenerateInfo.h"
#include "game/ui/buttons/ButtonClick.h"
#include "game/ui/windows/BaseWindow.h"

namespace game {

// The window open while a level is played: the restart button, and the win effect when the
// level is won.
class BaseGameWindow : public BaseWindow {
    PW_COMPONENT(BaseGameWindow)
  public:
    static inline engine::Event<> OnRestart;

    void LevelManagerOnLevelEnded(bool isSuccess, ChunkType chunkType, int coinsCount,
                                  bool canRevive, float percent);

    void Visit(engine::FieldVisitor& v) override;

    EffectGenerateInfo winEffectGenerationInfo;
    engine::Handle<engine::Button> restartButton;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Subscription<bool, ChunkType, int, bool, float> levelEnded;
    ButtonClick restartClick;
};

}  // namespace game
