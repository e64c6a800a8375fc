/*
 * Builds the win effect as a prefab in memory. A root object gets an EffectHandler, then emitter
 * children that are created with shared defaults and tuned through the reference AddEmitter hands
 * back. The handler's fill call runs after the children are attached, and the finished tree then
 * moves into a Prefab that is given its resource path.
 */
#include "tools/builder/WinEffect.h"

#include <string>

#include "engine/particles/ParticleSystem.h"
#include "game/common/EffectHandler.h"
#include "tools/builder/AssetPaths.h"

namespace content::builder {

namespace {

// The reference stays good after the child moves into the root: the move passes on ownership,
// while the object keeps its address.
engine::ParticleSystem& AddEmitter(engine::SceneObject& root, std::string name,
                                   const engine::Color& start, const engine::Color& end) {
    auto child = std::make_unique<engine::SceneObject>(std::move(name));
    engine::ParticleSystem& emitter = *child->AddComponent<engine::ParticleSystem>();
    emitter.duration = 0.3f;
    emitter.loop = false;
    emitter.playOnAwake = false;
    // With no steady emission, the burstCount each caller sets is what supplies the particles.
    emitter.emissionRate = 0.0f;
    emitter.startColor = start;
    emitter.endColor = end;
    emitter.worldSpace = true;
    root.AdoptDetachedChild(std::move(child));
    return emitter;
}

}  // namespace

std::shared_ptr<engine::Prefab> MakeWinEffect() {
    auto root = std::make_unique<engine::SceneObject>("WinConfetti");
    root->SetLocalPosition({0.0f, 3.8f, -0.6f});
    auto handler = root->AddComponent<game::EffectHandler>();
    // This is longer than the emitter duration plus the longest confetti life: 0.3 + 1.8 = 2.1.
    handler->destroyDelay = 3.0f;

    // Two colours of confetti thrown up and out, falling back under gravity.
    for (const auto& [name, start, end] :
         {std::tuple{"ConfettiWarm", engine::Color(1.0f, 0.78f, 0.25f),
                     engine::Color(1.0f, 0.35f, 0.55f, 0.0f)},
          std::tuple{"ConfettiCool", engine::Color(0.35f, 0.85f, 1.0f),
                     engine::Color(0.55f, 1.0f, 0.55f, 0.0f)}}) {
        engine::ParticleSystem& confetti = AddEmitter(*root, name, start, end);
        confetti.burstCount = 45;
        confetti.startLifetime = {1.2f, 1.8f};
        confetti.startSpeed = {3.0f, 5.5f};
        confetti.startSize = {0.06f, 0.12f};
        confetti.gravityModifier = 0.8f;
        confetti.shapeRadius = 0.25f;
        confetti.spreadAngle = 55.0f;
        confetti.maxParticles = 120;
    }
    // A soft flash of sparkles where the object stands.
    engine::ParticleSystem& sparkles = AddEmitter(*root, "Sparkles", engine::Color(1, 1, 0.9f),
                                                  engine::Color(1.0f, 0.9f, 0.4f, 0.0f));
    sparkles.burstCount = 25;
    sparkles.startLifetime = {0.5f, 0.9f};
    sparkles.startSpeed = {1.0f, 2.5f};
    sparkles.startSize = {0.1f, 0.22f};
    sparkles.gravityModifier = 0.1f;
    sparkles.shapeRadius = 0.6f;
    sparkles.spreadAngle = 180.0f;
    sparkles.maxParticles = 40;

    // Keep this after the last AddEmitter call, so that every emitter already hangs under the
    // root.
    handler->FillParticleSystemsAndTrailsRendererDEBUG();
    auto prefab = std::make_shared<engine::Prefab>(std::move(root));
    prefab->SetResourcePath(std::string(WIN_EFFECT_PATH));
    return prefab;
}

}  // namespace content::builder
