/*
 * Opens a built level with one built chunk on a hand-stepped engine and checks the board once the
 * opening animation is over. The fixture first points resources at the built content and installs
 * in-memory settings, a tween system and a main camera. The test then loads both prefabs, hands
 * the chunk to the level and steps frames. Last, it compares where the parts stand with the slots
 * the level reports.
 */
#include <gtest/gtest.h>

#include "BuilderFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/graphics/Camera.h"
#include "engine/settings/StoredSettings.h"
#include "engine/tween/TweenSystem.h"
#include "game/board/Chunk.h"
#include "game/board/Level.h"
#include "game/board/LevelInfo.h"
#include "game/board/ObjectPart.h"
#include "game/board/ObjectPartSettings.h"
#include "game/kit/TavKit.h"
#include "tools/builder/ResourceScope.h"

namespace content::builder::test {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// The built level asset and a built chunk, loaded the way the game loads them, make a board
// that opens and waits for the player.
class LevelPlayTest : public BuiltContentTest {
  protected:
    // Members are built in declaration order before this body runs, so the resource root is set,
    // the settings exist and the engine is alive when the tween system and the camera are added.
    LevelPlayTest() : scope(built), settings(engine::StoredSettings::OpenInMemory()) {
        engine::StoredSettings::SetCurrent(settings.get());
        game::TavKit::SetGameConfig({});
        // Drops an instance that an earlier test may have left behind.
        game::ObjectPartSettings::SetInstance(nullptr);
        engine.AddSystem(std::make_unique<engine::TweenSystem>());
        auto camera = engine::SceneObject::Create("Camera");
        camera->SetPosition({0, 2, -10});
        camera->AddComponent<engine::Camera>()->isMainCamera = true;
    }
    ~LevelPlayTest() override {
        // Takes back the raw pointer given out in the constructor. This body runs before the
        // settings member is destroyed, so the global never points at freed memory.
        engine::StoredSettings::SetCurrent(nullptr);
        game::ObjectPartSettings::SetInstance(nullptr);
    }

    ResourceRootScope scope;
    std::unique_ptr<engine::StoredSettings> settings;
    engine::Engine engine;
};

TEST_F(LevelPlayTest, BuiltLevelOpensABuiltChunkOnItsScrambledBoard) {
    auto levelAsset = engine::Resources::Load<engine::Prefab>("Level");
    auto chunkAsset = engine::Resources::Load<engine::Prefab>("Chunks/b/cat");
    ASSERT_TRUE(levelAsset && chunkAsset);
    auto level = engine::Instantiate(levelAsset->Root())->GetComponent<game::Level>();
    auto chunk = engine::Instantiate(chunkAsset->Root())->GetComponent<game::Chunk>();
    ASSERT_TRUE(level && chunk);

    game::LevelInfo info;
    info.chunks = std::make_shared<game::ChunkList>(game::ChunkList{chunk});
    level->Initialize(info);
    const auto& show = level->showObjectAnimationInfo;
    // Runs three frames past the end of the animation, so rounding in the summed steps cannot stop
    // the loop short. With no delay and a duration of 0.5 s it covers 0.55 s, about 33 frames.
    for (float t = 0; t < show.delay + show.duration + 3 * FRAME; t += FRAME) {
        engine.Step(FRAME);
    }

    EXPECT_EQ(level->CurrentLevelState(), game::Level::LevelState::Game);
    EXPECT_FALSE(level->IsLevelEnded());
    // Every part stands on the slot of the starting arrangement, spread by the level's gaps.
    const auto& start = *chunk->RandomPartColumns();
    const auto& slots = level->ObjectPartsStartPositions();
    // Stops the test on a size mismatch, because the loops below index both lists with the same
    // numbers.
    ASSERT_EQ(level->CurrentObjectParts().size(), start.size());
    for (size_t i = 0; i < start.size(); ++i) {
        for (int j = 0; j < start[i].Count(); ++j) {
            EXPECT_EQ(level->CurrentObjectParts()[i][j], start[i][j]);
            const engine::Vector3 at = start[i][j]->Owner().Position();
            EXPECT_NEAR(at.x, slots[i][j].x, 1e-4);
            EXPECT_NEAR(at.y, slots[i][j].y, 1e-4);
        }
    }
    // Neighbouring slots are one part plus one gap apart, rows bottom up.
    const auto& home = level->DefaultPartsPositions();
    // The default positions supply the distance without a gap: if they were 1.0 apart, the slots
    // would have to be 1.3 apart.
    EXPECT_NEAR(slots[1][0].x - slots[0][0].x, home[1][0].x - home[0][0].x + 0.3f, 1e-4);
    EXPECT_GT(slots[0][1].y, slots[0][0].y);
    // A lock loads the lock settings asset.
    EXPECT_NO_THROW(start[0][0]->SetIsLocked(true));
}

}  // namespace
}  // namespace content::builder::test
