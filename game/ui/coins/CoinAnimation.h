#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/common/AnimationInfo.h"
#include "game/ui/coins/CoinAnimationInfo.h"

namespace game {

// One flying coin: it pops out of its start with a hop while it grows in, then follows a
// quadratic curve to its end, carrying coinsCount coins.
class CoinAnimation : public engine::Component {
    PW_COMPONENT(CoinAnimation)
  public:
    // Corners of the random hop.
    engine::Vector2 maxOffset{0.0f, 0.0f};
    engine::Vector2 minOffset{0.0f, 0.0f};
    // Corners of the random scatter of the start.
    engine::Vector2 maxPositionOffset{0.0f, 0.0f};
    engine::Vector2 minPositionOffset{0.0f, 0.0f};
    // Duration and ease of the grow-in (delay unused).
    AnimationInfo scaleAnimationInfo;

    void Initialize(const engine::Vector3& position, engine::Handle<engine::SceneObject> parent,
                    const CoinAnimationInfo& coinAnimationInfo, int coinCount);
    void StartAnimation(const engine::Vector3& endPosition, std::function<void(int)> onStartFly,
                        std::function<void(int)> onEndFly);

    int CoinsCount() const { return coinsCount; }
    bool IsMoveAvailable() const { return isMoveAvailable; }
    const std::vector<engine::Vector3>& Points() const { return points; }

    void Visit(engine::FieldVisitor& v) override;

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    int coinsCount = 0;
    CoinAnimationInfo info;
    std::function<void()> endMoveCallback;
    bool isMoveAvailable = false;
    float bezierTime = 0.0f;
    float currentTime = 0.0f;
    std::vector<engine::Vector3> points;
};

}  // namespace game
