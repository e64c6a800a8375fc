#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/board/BaseChunk.h"

namespace game {

// Puts a level's chunk assets into the scene: instantiates them under a holder, places them
// one after another by a rule its caller supplies, remembers each instance with the asset
// it came from, and optionally merges their grounds into one "ResultGround".
class LevelByChunkGenerator : public engine::Component {
    PW_COMPONENT(LevelByChunkGenerator)
  public:
    // (lastGenerationPosition, newChunk, previousChunk or none) -> world position of newChunk.
    using ChangePositionByChunks = std::function<engine::Vector3(const engine::Vector3&, BaseChunk&,
                                                                 const engine::Handle<BaseChunk>&)>;

    // The instances in the order of chunksPrefabs; one that is not a T stands as none.
    template <class T = BaseChunk>
    std::vector<engine::Handle<T>> GenerateChunks(
        const std::vector<engine::Handle<BaseChunk>>& chunksPrefabs,
        const ChangePositionByChunks& changePositionByChunks);

    // Replaces the instance at index by a fresh copy of its asset at the same world
    // position, with no rotation, under this object; std::out_of_range outside the list.
    engine::Handle<BaseChunk> ResetChunk(int index);
    // Destroys every instance and the merged ground (at the end of the frame).
    void ResetGenerator();

    engine::Handle<engine::SceneObject> ResultGround() const { return resultGround; }
    const std::vector<engine::Handle<BaseChunk>>& ActiveChunks() const { return activeChunks; }
    const std::vector<engine::Handle<BaseChunk>>& ActiveChunksPrefabs() const {
        return activeChunksPrefabs;
    }

    void Visit(engine::FieldVisitor& v) override;

    engine::Handle<engine::SceneObject> chunksTransform;
    bool isNeedCombineMesh = false;

  private:
    // The untyped core of GenerateChunks: one instance per asset, in order. isResultType
    // tells which instances stand in the caller's result (the others stand there as none,
    // and so are no previous chunk to the rule).
    std::vector<engine::Handle<BaseChunk>> Generate(
        const std::vector<engine::Handle<BaseChunk>>& chunksPrefabs,
        const ChangePositionByChunks& changePositionByChunks,
        const std::function<bool(const BaseChunk&)>& isResultType);
    void CombineGrounds(const std::vector<engine::Handle<engine::MeshFilter>>& grounds);

    engine::Handle<engine::SceneObject> resultGround;
    std::vector<engine::Handle<BaseChunk>> activeChunks;
    // Index i is the asset of activeChunks[i].
    std::vector<engine::Handle<BaseChunk>> activeChunksPrefabs;
};

template <class T>
std::vector<engine::Handle<T>> LevelByChunkGenerator::GenerateChunks(
    const std::vector<engine::Handle<BaseChunk>>& chunksPrefabs,
    const ChangePositionByChunks& changePositionByChunks) {
    const std::vector<engine::Handle<BaseChunk>> instances =
        Generate(chunksPrefabs, changePositionByChunks, [](const BaseChunk& chunk) {
            if constexpr (std::is_same_v<T, BaseChunk>) {
                return true;
            } else {
                return dynamic_cast<const T*>(&chunk) != nullptr;
            }
        });
    std::vector<engine::Handle<T>> result;
    result.reserve(instances.size());
    for (const engine::Handle<BaseChunk>& instance : instances) {
        result.push_back(instance.template As<T>());
    }
    return result;
}

}  // namespace game
