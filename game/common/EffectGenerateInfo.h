#pragma once

#include <memory>
#include <optional>

#include "engine/assets/Prefab.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Identity.h"

namespace game {

class EffectHandler;

// Where and how to create one particle effect: an effect asset (a prefab whose root carries
// an EffectHandler), its parent, a start delay and whether it loops.
struct EffectGenerateInfo {
    EffectGenerateInfo() = default;
    EffectGenerateInfo(const EffectGenerateInfo&) = default;
    EffectGenerateInfo(EffectGenerateInfo&&) = default;
    EffectGenerateInfo& operator=(const EffectGenerateInfo&) = default;
    EffectGenerateInfo& operator=(EffectGenerateInfo&&) = default;
    // Drops the delayed starts this record scheduled.
    ~EffectGenerateInfo();

    float delay = 0.0f;
    bool isLoop = false;
    bool loopAll = false;
    std::shared_ptr<engine::Prefab> effect;
    engine::Handle<engine::SceneObject> parent;  // none: the scene root

    // The instance under parent (at position when given), not playing; none without an
    // effect or when the effect's root has no EffectHandler.
    engine::Handle<EffectHandler> CreateEffect(std::optional<engine::Vector3> position);
    // Looping or one-shot, as isLoop says. Returns the instance at once, also when its
    // start waits for the delay.
    engine::Handle<EffectHandler> CreateAndPlayEffect(std::optional<engine::Vector3> position);
    engine::Handle<EffectHandler> CreateAndPlayLoopingEffect(
        bool isAllLoop, std::optional<engine::Vector3> position);
    engine::Handle<EffectHandler> CreateAndPlayEffectNonLooping(
        std::optional<engine::Vector3> position);

    void Visit(engine::FieldVisitor& v);

  private:
    // Tween identifier of the delayed starts; a copied record gets its own.
    engine::Identity delayId;
};

}  // namespace game
