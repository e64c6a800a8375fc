/*
 * Plays whole levels from the opening to the finish and checks that they are won. A chunk comes
 * either from code or from the fixture assets, a level is started on it, and PlayAndWin drags its
 * parts into place through injected pointer events while it listens for the end of the level and
 * the end of the finish animation. Each board is set up to need a single drag. Chunk and level are
 * destroyed after each pass so that the next one starts without them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BoardFixture.h"
#include "engine/assets/EngineAssetLoaders.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Event.h"
#include "engine/core/Instantiate.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/input/InputSystem.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PointerCallbackSystem.h"
#include "game/GameComponents.h"
#include "game/board/LevelInfo.h"
#include "game/board/ObjectPartSettings.h"
#include "game/common/EffectHandler.h"

namespace game::test {
namespace {

enum class Switch { None, Diagonal, Fixed };

// A level played through the injectable pointer only: presses over a part's screen position,
// drag steps of a tenth of a unit per frame, release.
class EndToEndTest : public BoardTest {
  protected:
    EndToEndTest() {
        engine->AddSystem(std::make_unique<engine::InputSystem>());
        engine->AddSystem(std::make_unique<engine::PointerCallbackSystem>());
    }

    // Sets both switches each time, so that a mode left on by the pass before is turned off.
    void Use(Switch on) {
        SetDiagonalControl(on == Switch::Diagonal);
        SetFixedControl(on == Switch::Fixed);
    }

    static engine::Vector2 Screen(const engine::Vector3& world) {
        const engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    void DragPointer(const engine::Vector3& from, const engine::Vector3& to) {
        auto& queue = engine::InputSystem::Inject();
        queue.PointerDown(Screen(from));
        Step();
        // Rounding up keeps each move at a tenth of a unit or less: 0.25 units give 3 moves. Equal
        // ends give none.
        const int steps = static_cast<int>(std::ceil(glm::distance(from, to) / 0.1f));
        for (int k = 1; k <= steps; ++k) {
            // The cast keeps the division in floats; with k equal to steps the fraction is 1 and
            // the pointer lands on the target.
            queue.PointerMove(Screen(glm::mix(from, to, static_cast<float>(k) / steps)));
            Step();
        }
        Step();
        queue.PointerUp();
        Step();
    }

    // Plays the level: each drag moves the pointer from one slot's board position to
    // another's; then the finish plays out. Checks the win and the finish.
    void PlayAndWin(const engine::Handle<Level>& level, const engine::Handle<Chunk>& chunk,
                    const std::vector<std::pair<Slot, Slot>>& drags) {
        std::vector<bool> ends;
        // The listener refers to a local and stays on the level, so callers destroy the level soon
        // after this returns.
        level->OnLevelEnded.Add([&](bool success, int, int, int) { ends.push_back(success); });
        int finished = 0;
        engine::Subscription<> sub(Level::OnFinishAnimation, [&] {
            ++finished;
            // Slot (0, 0) has arrived; the others take their last step in this same frame.
            const auto& homes = level->ObjectParts();
            for (size_t i = 0; i < homes.size(); ++i) {
                for (int j = 0; j < homes[i].Count(); ++j) {
                    EXPECT_LT(glm::distance(homes[i][j]->Owner().Position(),
                                            level->DefaultPartsPositions()[i][j]),
                              0.05f)
                        << "assembled at " << i << ", " << j;
                }
            }
        });
        Run(0.5f);
        ASSERT_EQ(level->CurrentLevelState(), Level::LevelState::Game);

        // These are fixed places on the board, so a drag names where the pointer goes and not
        // which part it carries.
        const auto& slots = level->ObjectPartsStartPositions();
        for (const auto& [from, to] : drags) {
            EXPECT_TRUE(ends.empty());
            DragPointer(slots[from.column][from.row], slots[to.column][to.row]);
        }
        // The win has been raised by the time the last drag's release frame is done, before the
        // finish has played.
        EXPECT_EQ(ends, std::vector<bool>{true});
        EXPECT_TRUE(level->IsLevelEnded());

        const auto full = chunk->FullObject();
        Run(2.0f);
        // By now the finish has run once without raising the end again, and the full object stands
        // in place of the parts, whose parent is gone.
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(ends.size(), 1u);
        EXPECT_TRUE(full->ActiveInHierarchy());
        EXPECT_FALSE(chunk->ObjectParentTransform());
        const float y = full->EulerAngles().y;
        Step();
        // Adding 360 before the remainder handles the wrap: from 350 to 10 degrees gives 20, and
        // from 10 to 12 gives 2.
        EXPECT_GT(std::fmod(full->EulerAngles().y - y + 360.0f, 360.0f), 0.1f) << "spinning";
    }
};

TEST_F(EndToEndTest, CodeBuiltChunkIsWonThroughThePointer) {
    struct Case {
        Switch on;
        ChunkShape shape;
        std::vector<std::pair<Slot, Slot>> drags;
    };
    // Column 0 of a 3 x 3 board rotated by one, solved by dragging its top part to the
    // bottom; and a 2 x 2 board with two opposite corners exchanged, solved by one swap.
    const ChunkShape rotated{
        .columns = 3,
        .rows = 3,
        .start = {{{0, 1}, {0, 2}, {0, 0}}, {{1, 0}, {1, 1}, {1, 2}}, {{2, 0}, {2, 1}, {2, 2}}}};
    // Slots (0, 1) and (1, 0) already hold their own parts, so fixed control locks them and only
    // the two corners can move.
    const ChunkShape corners{
        .columns = 2, .rows = 2, .start = {{{1, 1}, {0, 1}}, {{1, 0}, {0, 0}}}};
    const Case cases[] = {
        {Switch::None, rotated, {{{0, 2}, {0, 0}}}},
        {Switch::Diagonal, corners, {{{0, 0}, {1, 1}}}},
        {Switch::Fixed, corners, {{{0, 0}, {1, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.on));
        Use(c.on);
        const BuiltChunk built = BuildChunk(c.shape);
        auto level = StartLevel(built, false);
        PlayAndWin(level, built.chunk, c.drags);
        engine::DestroyImmediate(built.chunk->GameObject());
        engine::DestroyImmediate(level->GameObject());
    }
}

class ContentEndToEndTest : public EndToEndTest {
  protected:
    // Loaders, root and component types have to be in place before the first Load, which builds
    // prefabs out of registered components.
    ContentEndToEndTest() {
        engine::Resources::Reset();
        engine::RegisterEngineAssetLoaders();
        engine::Resources::SetRoot(PW_BOARD_FIXTURES);
        auto& registry = engine::ComponentRegistry::Default();
        registry.Register<engine::MeshFilter>();
        registry.Register<engine::MeshRenderer>();
        registry.Register<engine::BoxCollider>();
        registry.Register<engine::ParticleSystem>();
        registry.Register<engine::TrailRenderer>();
        RegisterGameComponents(registry);
        // Loaded from the fixtures from now on.
        ObjectPartSettings::SetInstance(nullptr);
    }
    // Drops the loaded assets so that they don't reach later tests.
    ~ContentEndToEndTest() override { engine::Resources::Reset(); }
};

TEST_F(ContentEndToEndTest, LevelAndChunkAssetsLoadWithTheirFields) {
    const auto levelAsset = engine::Resources::Load<engine::Prefab>("Board/Level");
    const auto chunkAsset = engine::Resources::Load<engine::Prefab>("Board/TwoByTwo");
    ASSERT_TRUE(levelAsset);
    ASSERT_TRUE(chunkAsset);
    const auto level = levelAsset->Root().GetComponent<Level>();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->changeObjectsSpeed, 8.0f);
    EXPECT_EQ(level->fastRotateSpeed, 540.0f);
    EXPECT_EQ(level->fixedColor, engine::Color(0.4f, 0.4f, 0.4f, 1.0f));
    EXPECT_EQ(level->showObjectAnimationInfo.duration, 0.25f);
    ASSERT_EQ(level->winEffectGenerationInfos.size(), 1u);
    ASSERT_TRUE(level->winEffectGenerationInfos[0].effect);
    EXPECT_TRUE(level->winEffectGenerationInfos[0].effect->Root().GetComponent<EffectHandler>());

    const auto chunk = chunkAsset->Root().GetComponent<Chunk>();
    ASSERT_TRUE(chunk);
    EXPECT_EQ(chunk->GetChunkGroup(), ChunkGroup::C);
    EXPECT_EQ(chunk->GetChunkComplexityType(), ChunkComplexityType::Easy);
    EXPECT_FLOAT_EQ(chunk->GetChunkInfo().yOffset, 0.4f);
    ASSERT_EQ(chunk->allParts.size(), 2u);
    // The first slot of column 0 holds the piece named for row 1, so the asset is stored already
    // scrambled.
    EXPECT_EQ(chunk->allParts[0][0]->Owner().Name(), "Piece_0_1");

    const auto& lock = ObjectPartSettings::Instance();
    EXPECT_FLOAT_EQ(lock.bounceScale, 1.15f);
    EXPECT_FLOAT_EQ(lock.fillAnimationInfo.duration, 0.2f);
}

TEST_F(ContentEndToEndTest, LoadedChunkIsWonThroughThePointer) {
    const auto levelAsset = engine::Resources::Load<engine::Prefab>("Board/Level");
    const auto chunkAsset = engine::Resources::Load<engine::Prefab>("Board/TwoByTwo");
    ASSERT_TRUE(levelAsset && chunkAsset);
    // Column 0 stands upside down: dragging its top part to the bottom solves it.
    for (const Switch on : {Switch::None, Switch::Diagonal, Switch::Fixed}) {
        SCOPED_TRACE(static_cast<int>(on));
        Use(on);
        // Each pass plays fresh copies, so the loaded assets keep their scrambled start.
        const auto chunk = engine::Instantiate(chunkAsset->Root())->GetComponent<Chunk>();
        const auto level = engine::Instantiate(levelAsset->Root())->GetComponent<Level>();
        ASSERT_TRUE(chunk && level);
        LevelInfo info;
        info.chunks = std::make_shared<ChunkList>(ChunkList{chunk});
        level->Initialize(info);
        if (on == Switch::Fixed) {
            // Column 1 starts home and locks at the opening; column 0 is upside down and stays
            // free.
            EXPECT_TRUE(level->CurrentObjectParts()[1][0]->IsLocked());
            EXPECT_FALSE(level->CurrentObjectParts()[0][0]->IsLocked());
        }
        size_t effects = 0;
        // Counted inside the event, because the effect has to exist by the time listeners hear of
        // the end.
        level->OnLevelEnded.Add([&](bool, int, int, int) {
            effects = engine->FindObjectsOfType<EffectHandler>().size();
        });
        PlayAndWin(level, chunk, {{{0, 1}, {0, 0}}});
        EXPECT_EQ(effects, 1u) << "the win effect plays as the level ends";
        engine::DestroyImmediate(chunk->GameObject());
        engine::DestroyImmediate(level->GameObject());
    }
}

}  // namespace
}  // namespace game::test
