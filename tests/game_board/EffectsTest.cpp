/*
 * Checks how an effect record creates an effect from its prefab, plays it and lets it go. A small
 * asset is built in code, created in the scene through EffectGenerateInfo, and then watched
 * through the returned handle while frames are run by hand. Delays and lifetimes are bracketed:
 * one look a few frames before the expected moment and one just after it. A handle turns false
 * once its object is gone, which is how the tests see an effect end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "BoardFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/common/EffectGenerateInfo.h"
#include "game/common/EffectHandler.h"

namespace game::test {
namespace {

// An effect asset: a root with the handler and an emitter, and a child emitter and trail.
std::shared_ptr<engine::Prefab> EffectAsset() {
    auto root = std::make_unique<engine::SceneObject>("Effect");
    auto handler = root->AddComponent<EffectHandler>();
    root->AddComponent<engine::ParticleSystem>()->emissionRate = 100.0f;
    auto child = std::make_unique<engine::SceneObject>("Sparks");
    child->AddComponent<engine::ParticleSystem>()->emissionRate = 100.0f;
    child->AddComponent<engine::TrailRenderer>();
    root->AdoptDetachedChild(std::move(child));
    // Has to follow the adoption of the child, because the search covers what hangs under the root
    // by then; the lists would otherwise miss Sparks.
    handler->FillParticleSystemsAndTrailsRendererDEBUG();
    return std::make_shared<engine::Prefab>(std::move(root));
}

class EffectsTest : public BoardTest {
  protected:
    static bool Emitting(const engine::Handle<EffectHandler>& h) {
        // An effect with no emitters would count as emitting, so this suits only assets known to
        // have some.
        for (const auto& system : h->particleSystems) {
            if (!system->IsEmitting()) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(EffectsTest, FillFindsEmittersAndTrailsInSceneOrder) {
    auto asset = EffectAsset();
    auto& handler = *asset->Root().GetComponent<EffectHandler>();
    ASSERT_EQ(handler.particleSystems.size(), 2u);
    EXPECT_EQ(handler.particleSystems[0]->Owner().Name(), "Effect");
    EXPECT_EQ(handler.particleSystems[1]->Owner().Name(), "Sparks");
    EXPECT_EQ(handler.TrailsRenderer().size(), 1u);
}

TEST_F(EffectsTest, RecordWithoutEffectMakesNothing) {
    EffectGenerateInfo info;
    info.delay = 1.0f;
    EXPECT_FALSE(info.CreateEffect(std::nullopt));
    EXPECT_FALSE(info.CreateAndPlayEffect(std::nullopt));
    EXPECT_FALSE(info.CreateAndPlayLoopingEffect(true, std::nullopt));
    EXPECT_FALSE(info.CreateAndPlayEffectNonLooping(std::nullopt));
    EXPECT_EQ(tweens->ActiveCount(), 0u);
}

TEST_F(EffectsTest, DelayedOneShotStartsAfterItsDelayAndGoesAwayAfterItsLifetime) {
    EffectGenerateInfo info;
    info.effect = EffectAsset();
    info.delay = 0.5f;
    auto parent = engine::SceneObject::Create("Holder");
    parent->SetPosition({5.0f, 0.0f, 0.0f});
    info.parent = parent;

    auto handler = info.CreateAndPlayEffect(std::nullopt);
    ASSERT_TRUE(handler);
    EXPECT_TRUE(handler->Owner().IsChildOf(*parent));
    EXPECT_TRUE(handler->particleSystems[1]->Owner().IsChildOf(handler->Owner()));
    EXPECT_TRUE(engine::Math::Approximately(handler->Owner().Position(), {5.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(handler->particleSystems[0]->IsPlaying());

    // Stops two frames short of the 0.5 s delay; the three frames run next end one frame past it.
    Run(0.5f - 2 * FRAME);
    EXPECT_FALSE(handler->particleSystems[0]->IsPlaying());
    Run(3 * FRAME);
    EXPECT_TRUE(Emitting(handler));
    EXPECT_FALSE(handler->particleSystems[0]->loop);

    handler->StopEffect();
    EXPECT_FALSE(handler->particleSystems[1]->IsEmitting());
    EXPECT_FALSE(handler->TrailsRenderer()[0]->Enabled());
    // The clock stands at 0.5 s plus one frame, so this reaches 3.5 s less three frames, and the
    // next run ends one frame past 3.5 s: the 0.5 s delay plus 3 s of life.
    Run(3.0f - 4 * FRAME);
    EXPECT_TRUE(handler) << "a stopped one-shot still lives out its lifetime";
    Run(4 * FRAME);
    EXPECT_FALSE(handler);
}

TEST_F(EffectsTest, LoopingEffectSetsTheLoopFlagAndStays) {
    EffectGenerateInfo info;
    info.effect = EffectAsset();
    info.isLoop = true;
    // The effect stays because of isLoop, while loopAll decides what the emitters' own loop flags
    // become, so here they end up false.
    info.loopAll = false;
    auto handler = info.CreateAndPlayEffect(engine::Vector3(1.0f, 2.0f, 3.0f));
    ASSERT_TRUE(handler);
    EXPECT_TRUE(engine::Math::Approximately(handler->Owner().Position(), {1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(Emitting(handler)) << "no delay: plays at once";
    for (const auto& system : handler->particleSystems) {
        EXPECT_FALSE(system->loop);
    }
    EXPECT_TRUE(handler->TrailsRenderer()[0]->Enabled());
    Run(5.0f);
    EXPECT_TRUE(handler);

    auto all = info.CreateAndPlayLoopingEffect(true, std::nullopt);
    EXPECT_TRUE(all->particleSystems[1]->loop);

    // At 100 particles a second this gives about 20, so Clear has something to remove.
    Run(0.2f);
    ASSERT_FALSE(all->particleSystems[1]->Particles().empty());
    all->Clear();
    EXPECT_TRUE(all->particleSystems[1]->Particles().empty());
    EXPECT_FALSE(all->particleSystems[1]->IsEmitting());
    EXPECT_FALSE(all->TrailsRenderer()[0]->Enabled());
}

TEST_F(EffectsTest, DestroyedRecordDropsItsPendingStarts) {
    engine::Handle<EffectHandler> handler;
    {
        EffectGenerateInfo info;
        info.effect = EffectAsset();
        info.delay = 0.5f;
        handler = info.CreateAndPlayEffect(std::nullopt);
    }
    // Twice the delay. The object was created at once and stays; only the start that waited on the
    // record is dropped.
    Run(1.0f);
    ASSERT_TRUE(handler);
    EXPECT_FALSE(handler->particleSystems[0]->IsPlaying());
}

}  // namespace
}  // namespace game::test
