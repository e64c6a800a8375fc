/*
 * Instantiates an effect prefab and starts it, either at once or from a tween sequence that waits
 * out the delay. Both play paths create the instance first and then hand StartAfter the one call
 * that differs between them. Waiting starts share the record's delayId, so a record destroyed too
 * early leaves its instance in the scene without playing it.
 */
#include "game/common/EffectGenerateInfo.h"

#include <functional>

#include "engine/core/Instantiate.h"
#include "engine/core/Math.h"
#include "engine/tween/Tweens.h"
#include "game/common/CustomDebug.h"
#include "game/common/EffectHandler.h"

namespace game {

namespace {

// Runs start at once when delay is (about) 0, otherwise after the delay.
void StartAfter(float delay, engine::TweenId id, const engine::Handle<EffectHandler>& handler,
                std::function<void(EffectHandler&)> start) {
    // With no delay the start runs inside this call, so the effect is already playing when the
    // caller receives its handle.
    if (engine::Math::Approximately(delay, 0.0f)) {
        start(*handler);
        return;
    }
    engine::Tweens::NewSequence()
        .AppendInterval(delay)
        .AppendCallback([handler, start = std::move(start)] {
            // The instance may be destroyed during the wait, so the handle is resolved again here
            // and a dead one skips the start.
            if (EffectHandler* h = handler.Get()) {
                start(*h);
            }
        })
        .SetId(id);
}

}  // namespace

EffectGenerateInfo::~EffectGenerateInfo() {
    if (delayId.Id() != nullptr) {
        engine::Tweens::Kill(delayId.Id());
    }
}

void EffectGenerateInfo::Visit(engine::FieldVisitor& v) {
    v.Field("delay", delay);
    v.Field("isLoop", isLoop);
    v.Field("loopAll", loopAll);
    v.Field("effect", effect);
    v.Field("parent", parent);
}

engine::Handle<EffectHandler> EffectGenerateInfo::CreateEffect(
    std::optional<engine::Vector3> position) {
    if (!effect) {
        return nullptr;
    }
    const engine::Handle<engine::SceneObject> instance =
        engine::Instantiate(effect->Root(), parent);
    if (position) {
        instance->SetPosition(*position);
    }
    // A missing handler is logged and returned as null, which is why both play methods test the
    // result before scheduling.
    engine::Handle<EffectHandler> handler = instance->GetComponent<EffectHandler>();
    if (!handler) {
        CustomDebug::LogError("EffectGenerateInfo: the effect \"" + effect->ResourcePath() +
                              "\" has no EffectHandler on its root");
    }
    return handler;
}

engine::Handle<EffectHandler> EffectGenerateInfo::CreateAndPlayEffect(
    std::optional<engine::Vector3> position) {
    if (isLoop) {
        return CreateAndPlayLoopingEffect(loopAll, position);
    }
    return CreateAndPlayEffectNonLooping(position);
}

engine::Handle<EffectHandler> EffectGenerateInfo::CreateAndPlayLoopingEffect(
    bool isAllLoop, std::optional<engine::Vector3> position) {
    engine::Handle<EffectHandler> handler = CreateEffect(position);
    if (handler) {
        // The flag is captured by value because the callback can run after this method has
        // returned.
        StartAfter(delay, delayId.Id(), handler,
                   [isAllLoop](EffectHandler& h) { h.PlayLoopingEffect(isAllLoop); });
    }
    return handler;
}

engine::Handle<EffectHandler> EffectGenerateInfo::CreateAndPlayEffectNonLooping(
    std::optional<engine::Vector3> position) {
    engine::Handle<EffectHandler> handler = CreateEffect(position);
    if (handler) {
        StartAfter(delay, delayId.Id(), handler, [](EffectHandler& h) { h.PlayEffect(); });
    }
    return handler;
}

}  // namespace game
