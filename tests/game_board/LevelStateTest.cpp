/*
 * Checks the states a level passes through, None, Show, Game and Win, and what each change sets
 * off. Observed makes a level whose events write lines into a log, so the tests can compare the
 * order of events and what was already true when each was raised. Initialize raises the start and
 * begins the show, whose tween leads to Game and gives input back; a win starts the assembling
 * tweens and the effects before the end event. The last tests cover which parts fixed control
 * locks and how their materials look.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/assets/Material.h"
#include "engine/assets/Prefab.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "game/board/LevelInfo.h"
#include "game/board/TouchManager.h"
#include "game/common/EffectHandler.h"

namespace game::test {
namespace {

// Read as column, then row, each entry naming the part that stands there: only (1, 0) is home, and
// the other three are moved round in a ring, so the board isn't solved at the start.
const Arrangement SCRAMBLED_2X2 = {{{1, 1}, {0, 0}}, {{1, 0}, {0, 1}}};

class LevelStateTest : public BoardTest {
  protected:
    // A level whose start and end events are recorded, with one win effect.
    engine::Handle<Level> Observed() {
        auto level = MakeLevel();
        EffectGenerateInfo effect;
        auto root = std::make_unique<engine::SceneObject>("WinEffect");
        root->AddComponent<EffectHandler>();
        effect.effect = std::make_shared<engine::Prefab>(std::move(root));
        level->winEffectGenerationInfos.push_back(effect);

        const Level* raw = level.Get();
        // Listeners are added before Initialize because the start event is raised inside it. They
        // belong to the level's own events, so the plain pointer is valid when the level calls
        // them.
        level->OnLevelStarted.Add([this, raw] { log.push_back("start in " + State(*raw)); });
        level->OnLevelEnded.Add([this, raw](bool success, int coins, int done, int needed) {
            // For example, "end 1 0 0/1 not ended effects 1 assembling" is a success with 0 coins
            // and 0 of 1 done, raised before the level counts as ended, with one effect in the
            // scene and the finish running.
            log.push_back("end " + std::to_string(success) + " " + std::to_string(coins) + " " +
                          std::to_string(done) + "/" + std::to_string(needed) +
                          (raw->IsLevelEnded() ? " ended" : " not ended") + " effects " +
                          std::to_string(engine->FindObjectsOfType<EffectHandler>().size()) +
                          (tweens->IsTweening(raw->EndPartAnimationId()) ? " assembling" : ""));
        });
        return level;
    }
    static std::string State(const Level& level) {
        return std::to_string(static_cast<int>(level.CurrentLevelState()));
    }
    void Initialize(const engine::Handle<Level>& level, const BuiltChunk& built) {
        LevelInfo info;
        info.chunks = std::make_shared<ChunkList>(ChunkList{built.chunk});
        level->Initialize(info);
    }

    std::vector<std::string> log;
};

TEST_F(LevelStateTest, ShowStartsTheLevelAndItsAnimationEntersGame) {
    auto eventSystem =
        engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    const BuiltChunk built = BuildChunk({.columns = 2, .rows = 2, .start = SCRAMBLED_2X2});
    // A scale other than 1 shows that the show returns to the parent's own scale and not to a
    // fixed one.
    const engine::Vector3 parentScale(2.0f);
    built.chunk->ObjectParentTransform()->SetLocalScale(parentScale);
    auto level = Observed();
    Initialize(level, built);

    EXPECT_EQ(log, (std::vector<std::string>{"start in 0"})) << "raised while None holds";
    EXPECT_EQ(level->CurrentLevelState(), Level::LevelState::Show);
    EXPECT_EQ(built.chunk->ObjectParentTransform()->LocalScale(), engine::Vector3(0.001f));
    EXPECT_FALSE(eventSystem->Enabled()) << "input is held while the level opens";

    // Ends two frames before the show does; the three frames after it pass the end by one.
    Run(level->showObjectAnimationInfo.duration - 2 * FRAME);
    EXPECT_EQ(level->CurrentLevelState(), Level::LevelState::Show);
    Run(3 * FRAME);
    EXPECT_EQ(level->CurrentLevelState(), Level::LevelState::Game);
    EXPECT_EQ(built.chunk->ObjectParentTransform()->LocalScale(), parentScale);
    EXPECT_TRUE(eventSystem->Enabled());
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(LevelStateTest, AShowCutShortGivesInputBackOnEveryPath) {
    const char* paths[] = {"replaced (PreDestroy)", "destroyed"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        auto eventSystem =
            engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        const BuiltChunk built = BuildChunk({.columns = 2, .rows = 2, .start = SCRAMBLED_2X2});
        auto level = Observed();
        Initialize(level, built);
        Run(FRAME);
        ASSERT_TRUE(TouchManager::IsInputDisabled()) << "the show holds input";
        // Compares pointers, which works because path is copied from this same array.
        if (path == paths[0]) {
            level->PreDestroy();
        } else {
            engine::DestroyImmediate(level->GameObject());
        }
        Run(FRAME);
        EXPECT_FALSE(TouchManager::IsInputDisabled());
        EXPECT_TRUE(eventSystem->Enabled());
        engine::DestroyImmediate(eventSystem->GameObject());
    }
}

// A shape without a start arrangement is already solved, so the level wins before Initialize
// returns.
TEST_F(LevelStateTest, SolvedStartWinsInsideInitializeAndEndsOnce) {
    const BuiltChunk built = BuildChunk({.columns = 2, .rows = 2});
    auto level = Observed();
    Initialize(level, built);
    // The finish has started and the effects exist before the end event, which is raised
    // while the old state still holds.
    EXPECT_EQ(log, (std::vector<std::string>{"start in 0",
                                             "end 1 0 0/1 not ended effects 1 assembling"}));
    EXPECT_TRUE(level->IsLevelEnded());
    EXPECT_TRUE(tweens->IsTweening(level->ShowHideObjectId())) << "the show still plays";

    // The show's completion still stores Game, with no second event, and gives input back.
    Run(level->showObjectAnimationInfo.duration + FRAME);
    EXPECT_EQ(level->CurrentLevelState(), Level::LevelState::Game);
    EXPECT_FALSE(TouchManager::IsInputDisabled());
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(LevelStateTest, SettingTheCurrentStateAgainDoesNothing) {
    const BuiltChunk built = BuildChunk({.columns = 2, .rows = 2, .start = SCRAMBLED_2X2});
    auto level = Observed();
    Initialize(level, built);
    // Initialize left the level in Show, so this is a repeat and must not raise the start again.
    level->SetCurrentLevelState(Level::LevelState::Show);
    EXPECT_EQ(log.size(), 1u);

    level->SetCurrentLevelState(Level::LevelState::Win);
    // A second pass through the win would add another effect, another end event and more tweens,
    // which the counts below rule out.
    level->SetCurrentLevelState(Level::LevelState::Win);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(engine->FindObjectsOfType<EffectHandler>().size(), 1u);
    // Kill returns how many tweens it stopped, and a 2 x 2 board has four parts.
    EXPECT_EQ(tweens->Kill(level->EndPartAnimationId()), 4) << "one assembling tween per part";
}

TEST_F(LevelStateTest, FixedControlLocksThePartsThatStartHomeAndGreysTheRest) {
    SetFixedControl(true);
    // (0, 0) and (1, 1) start home; the other two are swapped.
    const Arrangement start = {{{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}};
    // Several materials per part show that all of them are replaced and animated, not just the
    // first.
    const BuiltChunk built =
        BuildChunk({.columns = 2, .rows = 2, .start = start, .materialsPerPart = 3});
    auto level = Observed();
    Initialize(level, built);

    EXPECT_TRUE(built.Part(0, 0)->IsLocked());
    EXPECT_TRUE(built.Part(1, 1)->IsLocked());
    EXPECT_FALSE(built.Part(0, 1)->IsLocked());
    EXPECT_FALSE(built.Part(1, 0)->IsLocked());
    EXPECT_TRUE(level->MovedObjectParts().empty()) << "locked at the opening, not moved";

    // Every part got three fresh materials in the unfilled look.
    const auto& materials = built.Part(0, 1)->partMeshRenderer->SharedMaterials();
    ASSERT_EQ(materials.size(), 3u);
    EXPECT_NE(materials[0], materials[1]);
    for (const auto& material : materials) {
        // The fallback of -1 keeps a missing value from passing as the expected 0.
        EXPECT_EQ(material->GetFloat(ObjectPart::FACTOR_SHADER_ID, -1.0f), 0.0f);
        EXPECT_EQ(material->GetColor(ObjectPart::UNFILLED_COLOR_SHADER_ID), level->fixedColor);
    }
    // Two parts must not share a material: filling a locked one would also fill the other.
    EXPECT_NE(built.Part(0, 1)->partMeshRenderer->SharedMaterials()[0],
              built.Part(1, 0)->partMeshRenderer->SharedMaterials()[0]);

    // The locked parts fill up and bounce back to the normal scale, where they stand.
    Run(0.5f);
    // The factor goes from 0, unfilled, to 1, filled; the part that isn't locked stays at 0.
    for (const auto& material : built.Part(1, 1)->partMeshRenderer->SharedMaterials()) {
        EXPECT_FLOAT_EQ(material->GetFloat(ObjectPart::FACTOR_SHADER_ID), 1.0f);
    }
    EXPECT_FLOAT_EQ(built.Part(0, 1)->partMeshRenderer->SharedMaterials()[0]->GetFloat(
                        ObjectPart::FACTOR_SHADER_ID),
                    0.0f);
    EXPECT_TRUE(
        engine::Math::Approximately(built.Part(1, 1)->Owner().LocalScale(), engine::Vector3(1.0f)));
    EXPECT_TRUE(engine::Math::Approximately(built.Part(1, 1)->Owner().Position(),
                                            level->ObjectPartsStartPositions()[1][1]));
}

TEST_F(LevelStateTest, WithoutFixedControlNothingLocks) {
    const Arrangement start = {{{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}};
    const BuiltChunk built = BuildChunk({.columns = 2, .rows = 2, .start = start});
    auto level = StartLevel(built);
    // Part (0, 0) stands home here too, yet it stays free, and its material has the filled look
    // from the start.
    EXPECT_FALSE(built.Part(0, 0)->IsLocked());
    EXPECT_EQ(built.Part(0, 0)->partMeshRenderer->SharedMaterials()[0]->GetFloat(
                  ObjectPart::FACTOR_SHADER_ID),
              1.0f);
}

}  // namespace
}  // namespace game::test
