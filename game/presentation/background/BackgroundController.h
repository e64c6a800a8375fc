#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/UiImage.h"
#include "game/board/ChunkInfo.h"
#include "game/common/MinMaxValue.h"
#include "game/presentation/background/BackgroundObject.h"

namespace game {

// The level's backdrop: sizes (to cover any window shape) and tints the background picture each
// level announces (or the default one under the default-background switch), replaces the drifting
// decorations when a level brings templates for them, and moves them every frame.
class BackgroundController : public engine::Component {
    PW_COMPONENT(BackgroundController)
  public:
    // Placement attempts per decoration before the last candidate is taken anyway.
    static constexpr int MAX_TRY_GENERATION_COUNT = 10;

    // Handler of Level::OnBackgroundChanged.
    void LevelOnBackgroundChanged(const BackgroundSprite& sprite,
                                  const BackgroundObjectList& backgroundObjects);
    // The debug window's switch to the default picture; decorations stay as they are.
    void DebugWindowOnNeedSetDefaultBackground();

    const std::optional<std::vector<engine::Handle<BackgroundObject>>>& ExistedBackgroundObjects()
        const {
        return existedBackgroundObjects;
    }

    void Visit(engine::FieldVisitor& v) override;

    // Editor-set.
    std::shared_ptr<engine::Sprite> defaultBackgroundSprite;
    engine::Color defaultBackgroundColor = engine::Color::White();
    engine::Handle<engine::UiImage> backgroundImage;
    engine::Handle<engine::SceneObject> backgroundObjectsParentTransform;
    // Bounds of the offset from the parent; x and y get a random sign, z is taken as drawn.
    engine::Vector3 minOffset{0.0f};
    engine::Vector3 maxOffset{0.0f};
    MinMaxValue objectsCount;
    // Decorations closer than this in x, or in y, to another one (world units) are placed
    // again.
    engine::Vector2 distanceBetweenObjects{0.0f};
    // The top of the screen (a fraction of its height) where the heads-up display stands:
    // no decoration is placed there, and one drifting into it turns back down. 0: no band.
    float hudBandFraction = 0.0f;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ChangeBackgroundSprite(const std::shared_ptr<engine::Sprite>& sprite,
                                const engine::Color& color);
    void CreateBackgroundObjects(const BackgroundObjectList& backgroundObjects);
    engine::Vector3 ChooseLocalPosition() const;
    bool ConflictsWithExisting(const engine::Vector3& position) const;
    // Whether a world point (with a margin for the decoration's size) shows in the HUD band.
    bool IsInHudBand(const engine::Vector3& world) const;
    // Sizes the picture to cover the screen; again whenever the screen changes size.
    void FitToScreen();

    // Absent until the first level that brings decorations.
    std::optional<std::vector<engine::Handle<BackgroundObject>>> existedBackgroundObjects;
    engine::Vector2 fittedScreen{-1.0f};
    engine::Subscription<const BackgroundSprite&, const BackgroundObjectList&>
        levelOnBackgroundChanged;
    engine::Subscription<> debugWindowOnNeedSetDefaultBackground;
};

}  // namespace game
