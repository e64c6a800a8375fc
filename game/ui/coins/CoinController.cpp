/*
 * Splits a reward over a series of coin objects and takes each through creation, a wait, its
 * curved flight and its landing. A routine creates the coins and holds touch input meanwhile; the
 * waits are tweens under this component's id, so they carry on after the routine has ended. The
 * lambdas of a flight share one callbacks object, which keeps it alive until the last of them is
 * gone.
 */
#include "game/ui/coins/CoinController.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/tween/Tweens.h"
#include "game/board/TouchManager.h"
#include "game/ui/coins/CoinAnimation.h"

namespace game {

void CoinController::StartCoinAnimation(
    const engine::Vector3& startCoinPosition, const engine::Vector3& endCoinPosition, int reward,
    std::shared_ptr<CoinAnimationCallbacks> coinAnimationCallbacks) {
    // An empty set stands in for null, so the rest of the flight can raise events without
    // checking.
    if (!coinAnimationCallbacks) {
        coinAnimationCallbacks = std::make_shared<CoinAnimationCallbacks>();
    }
    StartRoutine(
        Flight(startCoinPosition, endCoinPosition, reward, std::move(coinAnimationCallbacks)));
}

// The parameters are values because the routine suspends between coins and would outlive
// references to the caller's arguments.
engine::Routine CoinController::Flight(engine::Vector3 startCoinPosition,
                                       engine::Vector3 endCoinPosition, int reward,
                                       std::shared_ptr<CoinAnimationCallbacks> callbacks) {
    const CoinAnimationInfo info = coinAnimationInfo;
    const int count = info.animationsCoinsCount;
    // A reward of 25 over 10 coins gives a step of 2: nine coins carry 18 and the last carries 7.
    // A reward below the count gives a step of 0, and the last coin carries it all. With no coins,
    // no callback is raised.
    const int step = count > 0 ? reward / count : 0;
    int running = 0;
    std::vector<engine::Handle<CoinAnimation>> coins(static_cast<size_t>(count > 0 ? count : 0));
    TouchManager::DisableInput(this);
    for (int i = 0; i < count; ++i) {
        int carried = step;
        if (i == count - 1) {
            carried = reward - running;
        } else {
            running += step;
        }
        engine::Handle<engine::SceneObject> object =
            engine::Instantiate(animationCoinPrefab->Root(), GameObject());
        engine::Handle<CoinAnimation> coin = object->GetComponent<CoinAnimation>();
        if (!coin) {
            engine::Destroy(object);
            // The throw skips the release at the end of the routine, so input is given back here.
            TouchManager::EnableInput(this);
            throw engine::MissingObjectError("CoinController: the coin prefab \"" +
                                             animationCoinPrefab->ResourcePath() +
                                             "\" has no CoinAnimation on its root");
        }
        coins[static_cast<size_t>(i)] = coin;
        coin->Initialize(startCoinPosition, GameObject(), info, carried);
        callbacks->onInitialized.Raise(carried);

        // The end of the flight hangs on the landing of the coin created last, not on a count of
        // landings.
        const bool last = i == count - 1;
        auto landed = [this, callbacks, coin, last, delay = info.delayAfterAnimation](int n) {
            callbacks->onEndFly.Raise(n);
            if (last) {
                engine::Tweens::NewSequence()
                    .AppendInterval(delay)
                    .AppendCallback([callbacks] { callbacks->animationEnded.Raise(); })
                    .SetId(this);
            }
            if (coin) {
                engine::Destroy(coin->GameObject());
            }
        };
        // The wait is a tween and not part of the routine, so coins overlap: with a 0.4 wait and
        // 0.1 between coins, the first takes off while later ones are still being made.
        engine::Tweens::NewSequence()
            .AppendInterval(info.delayForStartFly)
            .AppendCallback([coin, endCoinPosition, callbacks, landed] {
                if (coin) {
                    coin->StartAnimation(
                        endCoinPosition, [callbacks](int n) { callbacks->onStartFly.Raise(n); },
                        landed);
                }
            })
            .SetId(this);
        // This also runs after the last coin, so input returns one pause after the last creation
        // and does not wait for landings.
        co_await engine::WaitSeconds{info.delayBetweenCoins};
    }
    TouchManager::EnableInput(this);
}

// The flight routine stops with the object; it must not leave input held.
void CoinController::OnDisable() {
    if (!Owner().ActiveInHierarchy()) {
        TouchManager::EnableInput(this);
    }
}

void CoinController::OnDestroy() {
    // The pending sequences belong to this component and can outlast the routine, so they are
    // stopped separately.
    engine::Tweens::Kill(this);
    TouchManager::EnableInput(this);
}

void CoinController::Visit(engine::FieldVisitor& v) {
    v.Field("animationCoinPrefab", animationCoinPrefab);
    v.Field("coinAnimationInfo", coinAnimationInfo);
}

}  // namespace game
