#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Identity.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/board/ChunkTypes.h"
#include "game/common/AnimationInfo.h"
#include "game/ui/hud/ProgressBarRound.h"

namespace game {

// The row of level markers at the top of the screen: one marker per level of the run
// between two bonus levels and a crowned one for the bonus level, over a fill that reaches
// the level being played. A bonus level shows a caption instead of the row.
class ProgressBar : public engine::Component {
    PW_COMPONENT(ProgressBar)
  public:
    void Show();
    void Hide(bool isImmediately);
    bool IsHided() const { return isHided; }

    void LevelManagerOnLevelInitialized(ChunkType chunkType);
    void LevelManagerOnLevelEnded(bool isGood, ChunkType chunkType, int coinCount, bool canRevive,
                                  float percent);
    void DebugWindowOnSetLevel();

    const std::vector<engine::Handle<ProgressBarRound>>& Rounds() const { return rounds; }
    int LevelNumber() const { return levelNumber; }
    int LevelsBetweenBonus() const { return levelsBetweenBonus; }
    float Shag() const { return shag; }

    void Visit(engine::FieldVisitor& v) override;

    engine::Handle<engine::UiImage> frontProgressImage;
    // A prefab whose root carries the marker.
    std::shared_ptr<engine::Prefab> round;
    std::shared_ptr<engine::Material> colorMaterial;
    std::shared_ptr<engine::Material> emptyMaterial;
    AnimationInfo showAnimationInfo;
    float yOffset = 0.0f;
    engine::Handle<engine::RectTransform> rectTransform;
    engine::Handle<engine::SceneObject> barTransform;
    engine::Handle<engine::SceneObject> bonusText;
    float offset = 50.0f;
    engine::Vector3 currentPos{0.0f};

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Generate();
    void SetRounds();
    void CheckLevelNumber();
    void ShowBonusText();
    void HideBonusText();
    void CaptureBeginY();
    void SlideTo(float y, bool isImmediately);

    std::vector<engine::Handle<ProgressBarRound>> rounds;
    int levelNumber = 1;
    float shag = 0.0f;
    std::optional<float> beginYPosition;
    bool isHided = false;
    int levelsBetweenBonus = 1;
    // The marker update after a level: the slides' Hide must not drop it.
    engine::Identity roundsUpdateId;

    engine::Subscription<ChunkType> levelInitialized;
    engine::Subscription<bool, ChunkType, int, bool, float> levelEnded;
    engine::Subscription<> debugSetLevel;
};

}  // namespace game
