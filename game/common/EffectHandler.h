#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/particles/ParticleSystem.h"

namespace game {

// The root component of an effect asset: plays, stops and clears its emitters and trails.
// A one-shot instance destroys itself destroyDelay seconds after it starts playing.
class EffectHandler : public engine::Component {
    PW_COMPONENT(EffectHandler)
  public:
    const std::vector<engine::Handle<engine::TrailRenderer>>& TrailsRenderer() const {
        return trailsRenderer;
    }

    // Plays every emitter (children included) and schedules the destruction of this object.
    void PlayEffect();
    // Plays every emitter with the given looping flag and enables the trails; nothing is
    // scheduled for destruction.
    void PlayLoopingEffect(bool isNeedLoop);
    // Stops emitting (live particles finish) and disables the trails. A scheduled
    // destruction still happens.
    void StopEffect();
    // Stops, then removes every live particle and clears every trail.
    void Clear();
    // Authoring: takes every emitter and trail found on this object and below, in scene order.
    void FillParticleSystemsAndTrailsRendererDEBUG();

    void Visit(engine::FieldVisitor& v) override;

    std::vector<engine::Handle<engine::ParticleSystem>> particleSystems;
    std::vector<engine::Handle<engine::TrailRenderer>> trailsRenderer;
    float destroyDelay = 3.0f;

  protected:
    void OnDestroy() override;
};

}  // namespace game
