/*
 * Plays, stops and clears the emitters and trails held in two lists, passing over null entries. A
 * one-shot play also starts a tween that destroys the object, while a looping play leaves its
 * removal to other code. That tween carries this component as identifier, so OnDestroy can cancel
 * it.
 */
#include "game/common/EffectHandler.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

namespace game {

void EffectHandler::Visit(engine::FieldVisitor& v) {
    v.Field("particleSystems", particleSystems);
    v.Field("trailsRenderer", trailsRenderer);
    v.Field("destroyDelay", destroyDelay);
}

void EffectHandler::OnDestroy() {
    engine::Tweens::Kill(this);
}

void EffectHandler::PlayEffect() {
    for (const auto& system : particleSystems) {
        if (system) {
            system->Play(true);
        }
    }
    // A tween, not a routine: deactivating the effect must not cancel its destruction.
    const engine::Handle<engine::SceneObject> object = GameObject();
    // The delay counts from the start of play, not from the last particle: with 3 seconds, an
    // effect lasting 4 is cut short.
    engine::Tweens::NewSequence()
        .AppendInterval(destroyDelay)
        .AppendCallback([object] { engine::Destroy(object); })
        .SetId(this)
        .SetLink(object->LifeToken());
}

void EffectHandler::PlayLoopingEffect(bool isNeedLoop) {
    for (const auto& system : particleSystems) {
        if (system) {
            system->Play(true);
            system->SetLoop(isNeedLoop);
        }
    }
    // Trails come on even when isNeedLoop is false.
    for (const auto& trail : trailsRenderer) {
        if (trail) {
            trail->SetEnabled(true);
        }
    }
}

void EffectHandler::StopEffect() {
    for (const auto& system : particleSystems) {
        if (system) {
            system->Stop(true);
        }
    }
    for (const auto& trail : trailsRenderer) {
        if (trail) {
            trail->SetEnabled(false);
        }
    }
}

void EffectHandler::Clear() {
    // Emission has to stop first, or running emitters could add new particles after the clear.
    StopEffect();
    for (const auto& system : particleSystems) {
        if (system) {
            system->Clear(true);
        }
    }
    for (const auto& trail : trailsRenderer) {
        if (trail) {
            trail->Clear();
        }
    }
}

void EffectHandler::FillParticleSystemsAndTrailsRendererDEBUG() {
    // Both lists are replaced, so earlier manual entries are lost.
    particleSystems = Owner().GetComponentsInChildren<engine::ParticleSystem>(true);
    trailsRenderer = Owner().GetComponentsInChildren<engine::TrailRenderer>(true);
}

}  // namespace game
