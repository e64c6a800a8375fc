#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/board/ChunkTypes.h"
#include "game/flow/haptics/HapticPatternType.h"

namespace game {

// Asks for a haptic when a part changes its place and when a level ends (won or lost).
class HapticController : public engine::Component {
    PW_COMPONENT(HapticController)
  public:
    HapticPatternType objectPartPlaceChangedHapticType{};
    HapticPatternType winHapticType{};

    void Visit(engine::FieldVisitor& v) override {
        v.Field("objectPartPlaceChangedHapticType", objectPartPlaceChangedHapticType);
        v.Field("winHapticType", winHapticType);
    }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void LevelOnObjectPlaceChanged();
    void LevelManagerOnLevelEnded(bool isSuccess, ChunkType chunkType, int coinsCount,
                                  bool canRevive, float percent);

    engine::Subscription<> placeChanged;
    engine::Subscription<bool, ChunkType, int, bool, float> levelEnded;
};

}  // namespace game
