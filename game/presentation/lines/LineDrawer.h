#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene_render/LineRenderer.h"
#include "engine/tween/Identity.h"
#include "game/common/AnimationInfo.h"
#include "game/common/EffectGenerateInfo.h"
#include "game/common/EffectHandler.h"

namespace game {

// Draws a path on the ground plane from a stream of movement deltas: the live segment is
// committed once it is long enough, each committed corner is rounded into a small arc, and
// a marker (turned to the drawing direction) and a pen follow the tip.
class LineDrawer : public engine::Component {
    PW_COMPONENT(LineDrawer)
  public:
    void Visit(engine::FieldVisitor& v) override;

    void Initialize(const engine::Vector3& newBeginPosition);
    void CreateNewLine(const engine::Vector3& deltaPosition);
    // Needs a line (Initialize first); without one it logs an error and does nothing.
    void AddToPosition(const engine::Vector3& delta);
    void CorrectLine();
    void UpdateLastObjectAngle();
    void ChangeFirstPosition(engine::Vector3 position);
    void ResetLine();
    // Throws std::out_of_range for a line that does not exist.
    std::vector<engine::Vector3> GetPositions(int lineNumber) const;
    static void PasteObjectBetweenPositions(engine::SceneObject& go,
                                            const engine::Vector3& beginPoint,
                                            const engine::Vector3& endPoint, float yPosition);
    void PlayDrawEffect();
    void StopDrawEffect();

    const engine::Handle<engine::SceneObject>& FeltPenObject() const { return feltPenObject; }
    const std::vector<engine::Handle<engine::LineRenderer>>& LineRenders() const {
        return lineRenders;
    }
    int LineDrawerNumber() const { return lineDrawerNumber; }
    engine::Vector3 LastPosition() const { return lastPosition; }
    void SetLastPosition(const engine::Vector3& value);
    engine::Vector3 BeginPosition() const { return beginPosition; }
    engine::TweenId FeltPenMoveId() const { return feltPenMoveId.Id(); }

    // Editor-set.
    std::shared_ptr<engine::Prefab> lineRendererPrefab;  // root carries a LineRenderer
    float maxUnionSize = 0.4f;
    float yPosition = 0.0f;
    AnimationInfo hideLineAnimationInfo;
    float roundDistance = 0.0f;
    float roundStep = 0.0f;
    engine::Handle<engine::SceneObject> lastObject;
    float offset = 0.0f;
    engine::Handle<engine::SceneObject> feltPenObject;
    engine::Vector3 feltPenOffset{0.0f};
    EffectGenerateInfo drawEffectGenerateInfo;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // The line being drawn; null when there is none.
    engine::LineRenderer* CurrentLine() const;

    engine::Handle<EffectHandler> currentEffect;
    std::vector<engine::Handle<engine::LineRenderer>> lineRenders;
    int lineDrawerNumber = -1;
    engine::Vector3 lastPosition{0.0f};
    engine::Vector3 beginPosition{0.0f};
    engine::Identity feltPenMoveId;
    engine::Identity hideLineId;
};

}  // namespace game
