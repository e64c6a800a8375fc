#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SettingsAsset.h"
#include "engine/core/FieldVisitor.h"

namespace engine {
class Prefab;
}

namespace game {

// The chunk assets of one pregenerated level, each a prefab whose root carries the chunk.
struct PregeneratedChunks {
    std::vector<std::shared_ptr<engine::Prefab>> chunks;

    void Visit(engine::FieldVisitor& v) { v.Field("chunks", chunks); }
};

// The authoring side of the catalogue: chunk assets listed directly, turned into the asset-file
// paths that the catalogue stores (as resource paths). Settings assets cannot refer to scene
// objects, so every entry is the chunk's prefab. The game never reads it.
class GeneratorPrefabsInfo : public engine::SettingsAsset {
    PW_SETTINGS_ASSET(GeneratorPrefabsInfo)
  public:
    const std::vector<std::shared_ptr<engine::Prefab>>& StartChunks() const { return startChunks; }
    const std::vector<std::shared_ptr<engine::Prefab>>& EndChunks() const { return endChunks; }

    // Prefabs::PathByGameObject of each entry's root, in order; an entry without an asset
    // file gives an empty path. A missing entry throws engine::MissingObjectError.
    std::vector<std::string> TestChunkPaths() const;
    std::vector<std::string> PregeneratedBonusChunksInfo() const;
    // One list per pregenerated level.
    std::vector<std::vector<std::string>> PregeneratedChunksInfo() const;

    // The content tool makes the pregenerated levels from the sources; in the game these two
    // have nothing to edit.
    void InsertLevel() {}
    void SetNewPregeneratedLevels(const std::vector<PregeneratedChunks>& /*newPregenerated*/) {}

    void Visit(engine::FieldVisitor& v) override;

    bool isTest = false;
    std::vector<std::shared_ptr<engine::Prefab>> testChunks;
    std::vector<PregeneratedChunks> pregeneratedChunks;
    std::vector<std::shared_ptr<engine::Prefab>> startChunks;
    std::vector<std::shared_ptr<engine::Prefab>> endChunks;
    std::vector<std::shared_ptr<engine::Prefab>> pregeneratedBonusChunks;
    int insertedLevelNumber = 0;
};

}  // namespace game
