#pragma once

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// Steps the engine's tweens once a frame, after the routines. While it exists its
// manager is the current one, so Tweens:: reaches it.
class TweenSystem : public EngineSystem {
  public:
    TweenSystem() : previous(&TweenManager::Current()) { TweenManager::SetCurrent(&manager); }
    ~TweenSystem() override {
        manager.KillAll();
        TweenManager::SetCurrent(previous == &manager ? nullptr : previous);
    }

    TweenManager& Manager() { return manager; }

    void AfterRoutines() override {
        const TimeState& clock = Engine::Current().Clock();
        manager.Update(clock.deltaTime, clock.unscaledDeltaTime);
    }

  private:
    TweenManager manager;
    TweenManager* previous;
};

}  // namespace engine
