#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/settings/StoredSettings.h"
#include "engine/tween/TweenManager.h"
#include "game/board/BaseChunk.h"
#include "game/board/ChunkTypes.h"

namespace game::test {

inline constexpr float FRAME = 1.0f / 60.0f;

// The shape of a code-built chunk: a root with BaseChunk and a child "Ground" whose box mesh
// is groundSize large, centred groundCenter in the root's space.
struct ChunkShape {
    ChunkGroup group = ChunkGroup::A;
    ChunkType type = ChunkType::Game;
    engine::Vector3 groundSize{4.0f, 0.2f, 10.0f};
    engine::Vector3 groundCenter{0.0f};
    int subMeshes = 1;  // the ground's triangles, one sub-mesh each (up to 12)
    std::vector<std::shared_ptr<engine::Material>> materials;
    // Not empty: a puzzle chunk (Chunk) showing the background picture of this resource path.
    std::string background;
};

// A chunk template outside any scene (nothing runs on it), as chunk assets hold it.
std::unique_ptr<engine::SceneObject> MakeChunkObject(const ChunkShape& shape);

std::shared_ptr<engine::Material> NamedMaterial(const std::string& name);

// An engine with tweens stepped in its frame loop, an in-memory store, a seeded random
// generator, fresh remote values and analytics, and a content root of its own in which
// chunk assets are written as small ".testchunk" files that load as code-built prefabs.
class LevelsTest : public ::testing::Test {
  protected:
    LevelsTest();
    ~LevelsTest() override;

    void Step(int frames = 1);
    // Steps whole frames until at least `seconds` have passed.
    void Run(float seconds);

    // Writes a chunk asset loadable at the resource path.
    void WriteChunk(const std::string& path, ChunkGroup group, ChunkType type = ChunkType::Game,
                    const std::string& background = {});

    engine::StoredSettings& Store() { return *settings; }

    std::filesystem::path contentRoot;
    std::unique_ptr<engine::TweenManager> tweens;
    std::unique_ptr<engine::StoredSettings> settings;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace game::test
