/*
 * Builds a row of chunk instances from their assets and tears it down again. Generate walks the
 * assets in order, feeding each computed position into the rule for the next one, and then hands
 * the grounds to CombineGrounds if merging is on. ResetChunk and ResetGenerator work on the lists
 * that Generate filled, where an instance and its asset share an index. Because Generate replaces
 * the asset list but appends to the instance list, ResetGenerator has to run between two
 * generations.
 */
#include "game/levels/LevelByChunkGenerator.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/MeshCollider.h"
#include "game/levels/MeshCombiner.h"

namespace game {

namespace {

// The copy's BaseChunk is the component at the same place on the copied root.
engine::Handle<BaseChunk> InstantiateChunk(const BaseChunk& asset, const engine::Vector3& position,
                                           const engine::Quaternion& rotation,
                                           engine::Handle<engine::SceneObject> parent) {
    const engine::SceneObject& owner = asset.Owner();
    size_t index = 0;
    // The search has no end check: it relies on the asset being one of its owner's components. The
    // index then finds the counterpart on the copy.
    while (&owner.ComponentAt(index) != &asset) {
        ++index;
    }
    engine::Handle<engine::SceneObject> copy =
        engine::Instantiate(owner, position, rotation, parent);
    return engine::Handle<BaseChunk>(dynamic_cast<BaseChunk*>(&copy->ComponentAt(index)));
}

}  // namespace

std::vector<engine::Handle<BaseChunk>> LevelByChunkGenerator::Generate(
    const std::vector<engine::Handle<BaseChunk>>& chunksPrefabs,
    const ChangePositionByChunks& changePositionByChunks,
    const std::function<bool(const BaseChunk&)>& isResultType) {
    activeChunksPrefabs = chunksPrefabs;
    // The first chunk's rule starts from the holder's world position; later ones start from the
    // position just given to the chunk before.
    engine::Vector3 position = chunksTransform->Position();
    std::vector<engine::Handle<BaseChunk>> instances;
    std::vector<engine::Handle<engine::MeshFilter>> grounds;

    for (size_t i = 0; i < chunksPrefabs.size(); ++i) {
        // The asset's own placement counts as local under the holder.
        engine::Handle<BaseChunk> instance =
            engine::Instantiate(*chunksPrefabs[i], chunksTransform);
        engine::Handle<BaseChunk> previous;
        // The first chunk has no predecessor, and one that is gone or of another type is passed to
        // the rule as none.
        if (i > 0 && instances[i - 1] && isResultType(*instances[i - 1])) {
            previous = instances[i - 1];
        }
        position = changePositionByChunks(position, *instance, previous);
        instance->Owner().SetPosition(position);

        instances.push_back(instance);
        activeChunks.push_back(instance);
        if (isNeedCombineMesh) {
            grounds.push_back(instance->GroundMeshFilter());
        }
    }
    if (isNeedCombineMesh) {
        CombineGrounds(grounds);
    }
    return instances;
}

void LevelByChunkGenerator::CombineGrounds(
    const std::vector<engine::Handle<engine::MeshFilter>>& grounds) {
    // With merging on, an empty chunk list ends here, before the layer is read from the first
    // ground.
    if (grounds.empty()) {
        throw std::invalid_argument("LevelByChunkGenerator: no chunk ground to combine");
    }
    // Made at the root, then parented keeping the world placement: it stays at the origin.
    engine::Handle<engine::SceneObject> ground = engine::SceneObject::Create("ResultGround");
    ground->SetParent(GameObject(), true);
    resultGround = ground;
    ground->SetLayer(grounds.front()->Owner().Layer());

    auto filter = ground->AddComponent<engine::MeshFilter>();
    auto renderer = ground->AddComponent<engine::MeshRenderer>();
    std::vector<std::shared_ptr<engine::Material>> materials;
    // The merged vertices are in world coordinates, which is why the object has to sit at the
    // origin. Passing true destroys the source ground objects.
    filter->SetSharedMesh(MeshCombiner::CombineMeshes(grounds, true, materials));
    renderer->SetSharedMaterials(std::move(materials));
    auto collider = ground->AddComponent<engine::MeshCollider>();
    collider->SetSharedMesh(filter->SharedMesh());
}

engine::Handle<BaseChunk> LevelByChunkGenerator::ResetChunk(int index) {
    if (index < 0 || index >= static_cast<int>(activeChunks.size())) {
        throw std::out_of_range("LevelByChunkGenerator::ResetChunk: index " +
                                std::to_string(index) + " is outside the " +
                                std::to_string(activeChunks.size()) + " active chunks");
    }
    // The old instance's position is read before it is destroyed, and the copy takes over the same
    // slot, so the indices of the other chunks stay valid.
    engine::Handle<BaseChunk> old = activeChunks[index];
    const BaseChunk& asset = *activeChunksPrefabs.at(index);
    const engine::Vector3 position = old->Owner().Position();
    engine::Destroy(old->GameObject());

    engine::Handle<BaseChunk> fresh =
        InstantiateChunk(asset, position, engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), GameObject());
    activeChunks[index] = fresh;
    return fresh;
}

// Can be called with nothing generated. The asset list is left as it is, because the next Generate
// overwrites it.
void LevelByChunkGenerator::ResetGenerator() {
    while (!activeChunks.empty()) {
        // An instance destroyed by someone else has nothing left to destroy.
        if (activeChunks.front()) {
            engine::Destroy(activeChunks.front()->GameObject());
        }
        activeChunks.erase(activeChunks.begin());
    }
    if (resultGround) {
        engine::Destroy(resultGround);
    }
    resultGround = nullptr;
}

void LevelByChunkGenerator::Visit(engine::FieldVisitor& v) {
    v.Field("chunksTransform", chunksTransform);
    v.Field("isNeedCombineMesh", isNeedCombineMesh);
}

}  // namespace game
