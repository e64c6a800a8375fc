#pragma once

#include <memory>

#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/ui/coins/CoinAnimationCallbacks.h"
#include "game/ui/coins/CoinAnimationInfo.h"

namespace game {

// Turns a reward into a handful of flying coins, created one after the other, that share the
// reward (the last one takes what the even split leaves over). UI input is held off while
// the coins are being created.
class CoinController : public engine::Component {
    PW_COMPONENT(CoinController)
  public:
    // A prefab whose root carries the CoinAnimation of one flying coin.
    std::shared_ptr<engine::Prefab> animationCoinPrefab;
    CoinAnimationInfo coinAnimationInfo;

    // Starts the flight and returns; the first coin is made before it returns.
    void StartCoinAnimation(const engine::Vector3& startCoinPosition,
                            const engine::Vector3& endCoinPosition, int reward,
                            std::shared_ptr<CoinAnimationCallbacks> coinAnimationCallbacks);

    void Visit(engine::FieldVisitor& v) override;

  protected:
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Routine Flight(engine::Vector3 startCoinPosition, engine::Vector3 endCoinPosition,
                           int reward, std::shared_ptr<CoinAnimationCallbacks> callbacks);
};

}  // namespace game
