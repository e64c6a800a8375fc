/*
 * Turns a voxel-derived chunk model into an in-memory prefab plus the meshes it refers to.
 * AssembleChunk builds either a playable puzzle or plain start and end scenery, depending on the
 * source's role; AssembleDecoration builds a single background object. Both grow a detached object
 * tree under a root they own, collect each new mesh in the result, and hand the root to the prefab
 * last. Background pictures, decorations and materials come from SharedAssets, so the assets a
 * source names must be in there before its chunk is assembled.
 */
#include "tools/builder/ChunkAssembler.h"

#include <limits>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FileReferences.h"
#include "engine/core/JsonFields.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "game/board/BaseChunk.h"
#include "game/board/Chunk.h"
#include "game/board/ObjectPart.h"
#include "tools/builder/AssetPaths.h"
#include "tools/builder/EngineMesh.h"
#include "tools/builder/Tuning.h"
#include "tools/content/ContentError.h"

namespace content::builder {

namespace {

using engine::Handle;
using engine::SceneObject;

// A child of parent showing mesh with material; returns the child.
SceneObject& AddMeshObject(SceneObject& parent, std::string name, const engine::Vector3& position,
                           const std::shared_ptr<engine::Mesh>& mesh,
                           const std::shared_ptr<engine::Material>& material) {
    // The reference is taken before ownership moves to the parent. Moving the unique_ptr doesn't
    // move the object, so callers can go on adding components through the returned reference.
    auto child = std::make_unique<SceneObject>(std::move(name));
    child->SetLocalPosition(position);
    child->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    child->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({material});
    SceneObject& added = *child;
    parent.AdoptDetachedChild(std::move(child));
    return added;
}

// The mesh goes both on the object and into out.meshes, because the prefab only refers to it and
// the caller needs the list to have the mesh itself. The returned filter becomes the chunk's
// groundMeshFilter, which ChunkCheck requires to be set with a non-empty mesh.
Handle<engine::MeshFilter> AddGround(SceneObject& root, const ChunkModel& model,
                                     const SharedAssets& shared, AssembledAsset& out) {
    auto mesh = ToEngineMesh(model.ground, MeshPathOf(model.source, "Ground"));
    out.meshes.push_back(mesh);
    SceneObject& ground = AddMeshObject(root, "Ground", {0, 0, 0}, mesh, shared.groundMaterial);
    return ground.GetComponent<engine::MeshFilter>();
}

game::ChunkInfo MakeChunkInfo(const ChunkModel& model, const SharedAssets& shared) {
    const VoxelSource& source = model.source;
    game::ChunkInfo info;
    info.isOverrideDistanceBetweenParts = source.isOverrideDistanceBetweenParts;
    info.distanceBetweenParts = model.gap;
    // An empty sprite name is allowed and leaves the info's default sprite in place; a name that
    // isn't in the shared map stops the assembly with an error that names the source file.
    if (!source.backgroundSprite.empty()) {
        auto sprite = shared.backgrounds.find(source.backgroundSprite);
        if (sprite == shared.backgrounds.end()) {
            throw ContentError(source.file, 0,
                               "no background picture named '" + source.backgroundSprite + "'");
        }
        info.backgroundSprite = sprite->second;
    }
    // Order and duplicates are kept: a decoration named twice in the source is pushed twice.
    for (const auto& name : source.backgroundObjects) {
        auto decoration = shared.decorations.find(name);
        if (decoration == shared.decorations.end()) {
            throw ContentError(source.file, 0, "no decoration named '" + name + "'");
        }
        info.backgroundObjects.push_back(decoration->second);
    }
    info.winRotation = source.winRotation;
    info.winRotationAnimationInfo = WinRotationAnimation(source.winRotationTiming);
    info.yOffset = source.yOffset;
    info.winYOffsetAnimationInfo = WinRiseAnimation(source.winYOffsetTiming);
    return info;
}

// The casts carry over the numeric value only, so the content enums and the game enums must number
// their entries alike; changing one side alone would silently reclassify chunks. A source without
// a group lands in group A.
void Classify(game::BaseChunk& chunk, const VoxelSource& source) {
    chunk.chunkComplexityType = static_cast<game::ChunkComplexityType>(source.complexity);
    chunk.chunkType = static_cast<game::ChunkType>(source.type);
    chunk.chunkGroup = static_cast<game::ChunkGroup>(source.group.value_or(ChunkGroup::A));
}

// The parts' parent stands in the middle of the assembled object, so that the board grows
// out of its centre when the level shows it.
engine::Vector3 PartsCentre(const ChunkModel& model) {
    // Starting from the opposite extremes lets the first part set both corners. Half a cell is
    // added on each side, so the box covers whole cells and not just their centres: parts of size
    // 1 at x = 0 and x = 2 span -0.5 to 2.5, giving a centre of 1. Without any parts the extremes
    // cancel out and the centre is the origin.
    engine::Vector3 min(std::numeric_limits<float>::max());
    engine::Vector3 max(std::numeric_limits<float>::lowest());
    for (const auto& column : model.parts) {
        for (const auto& part : column) {
            min = glm::min(min, part.position - part.cellSize * 0.5f);
            max = glm::max(max, part.position + part.cellSize * 0.5f);
        }
    }
    return (min + max) * 0.5f;
}

// Builds the parts once, in home order, and then fills the scrambled list with handles to those
// same parts. byHome is indexed by column and by row from the bottom, while the lists in the chunk
// run from the top, so with three rows the part at byHome[c][2] is entry 0 of its column.
void AddPuzzle(SceneObject& root, game::Chunk& chunk, const ChunkModel& model,
               const SharedAssets& shared, AssembledAsset& out) {
    const engine::Vector3 centre = PartsCentre(model);
    auto partsObject = std::make_unique<SceneObject>("Parts");
    partsObject->SetLocalPosition(centre);
    SceneObject& parts = *partsObject;
    root.AdoptDetachedChild(std::move(partsObject));

    // Home arrangement: columns left to right, each from its top part down.
    std::vector<std::vector<Handle<game::ObjectPart>>> byHome(model.Columns());
    for (int c = 0; c < model.Columns(); ++c) {
        byHome[c].resize(model.Rows());
        game::ObjectPartColumn& column = chunk.allParts.emplace_back();
        for (int r = model.Rows() - 1; r >= 0; --r) {
            const PartModel& part = model.PartAt({c, r});
            const std::string name = PartObjectName(c, r);
            auto mesh = ToEngineMesh(part.mesh, MeshPathOf(model.source, name));
            out.meshes.push_back(mesh);
            // Subtracting the centre cancels the offset of the parent, so each part still ends up
            // at part.position within the root.
            SceneObject& object =
                AddMeshObject(parts, name, part.position - centre, mesh, shared.partMaterial);
            // The collider takes the bounds of the part's own mesh, so it fits the visible shape
            // even where that differs from the full cell.
            const engine::Bounds bounds = mesh->GetBounds();
            auto collider = object.AddComponent<engine::BoxCollider>();
            collider->center = bounds.center;
            collider->size = bounds.Size();
            byHome[c][r] = object.AddComponent<game::ObjectPart>();
            column.Add(byHome[c][r]);
        }
    }
    // Starting arrangement, the same top-down way: model.start[c][r] is the home of the part
    // that stands in slot (c, r), row 0 at the bottom.
    for (int c = 0; c < model.Columns(); ++c) {
        game::ObjectPartColumn& column = chunk.randomPartColumns.emplace_back();
        for (int r = model.Rows() - 1; r >= 0; --r) {
            // For example, if start[0][0] is {2, 1}, the bottom slot of column 0 receives the part
            // whose home is column 2, row 1. The at() calls throw on a slot outside the board
            // instead of reading past the end.
            const Slot home = model.start.at(c).at(r);
            column.Add(byHome.at(home.column).at(home.row));
        }
    }
    chunk.objectParentTransform = parts.Self();
}

// The end scenery stands right behind the board: paler and greyer, as far things look, so
// that parts of its colours (a red car before a red barn) stand out in front of it.
void HazeTowardsTheSky(engine::Mesh& mesh) {
    // Worked through for pure red (1, 0, 0): grey is 0.3, the muted colour is (0.755, 0.105,
    // 0.105), and the haze then gives about (0.80, 0.43, 0.45). Alpha is left as it was.
    constexpr float HAZE = 0.4f;
    constexpr float DESATURATE = 0.35f;
    const engine::Color sky{0.86f, 0.92f, 0.97f, 1.0f};
    for (auto& c : mesh.colors) {
        const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        auto blend = [&](float channel, float skyChannel) {
            const float muted = channel + (grey - channel) * DESATURATE;
            return muted + (skyChannel - muted) * HAZE;
        };
        c = {blend(c.r, sky.r), blend(c.g, sky.g), blend(c.b, sky.b), c.a};
    }
}

}  // namespace

AssembledAsset AssembleChunk(const ChunkModel& model, const SharedAssets& shared) {
    const VoxelSource& source = model.source;
    AssembledAsset out;
    auto root = std::make_unique<SceneObject>(source.name);
    auto full = ToEngineMesh(model.fullObject, MeshPathOf(source, "FullObject"));
    // Both branches use the mesh of the whole object, but in a level it is the hidden picture of
    // the solved board, while in scenery it is what the player sees.
    if (source.role == SourceRole::Level) {
        Handle<game::Chunk> chunk = root->AddComponent<game::Chunk>();
        Classify(*chunk, source);
        chunk->chunkInfo = MakeChunkInfo(model, shared);
        chunk->groundMeshFilter = AddGround(*root, model, shared, out);
        AddPuzzle(*root, *chunk, model, shared, out);
        out.meshes.push_back(full);
        SceneObject& whole =
            AddMeshObject(*root, "FullObject", model.objectPosition, full, shared.objectMaterial);
        whole.SetActive(false);
        chunk->fullObject = whole.Self();
        // The chunk's own authoring commands. No Prefabs hooks are installed while the build
        // assembles, so their save does nothing: the build writes the prefab itself.
        chunk->FillModulePartMeshRendererDebug();
        chunk->Resize();
    } else {
        Handle<game::BaseChunk> chunk = root->AddComponent<game::BaseChunk>();
        Classify(*chunk, source);
        chunk->groundMeshFilter = AddGround(*root, model, shared, out);
        if (source.role == SourceRole::End) {
            // Changes the vertex colours in place, so it affects this chunk's own mesh and not the
            // shared object material.
            HazeTowardsTheSky(*full);
        }
        out.meshes.push_back(full);
        AddMeshObject(*root, "Scenery", model.objectPosition, full, shared.objectMaterial);
    }
    out.prefab = std::make_shared<engine::Prefab>(std::move(root));
    out.prefab->SetResourcePath(PrefabPathOf(source));
    return out;
}

AssembledAsset AssembleDecoration(const ChunkModel& model, const SharedAssets& shared) {
    const VoxelSource& source = model.source;
    AssembledAsset out;
    auto root = std::make_unique<SceneObject>(source.name);
    // The background moves and turns the root, so the mesh sits on it.
    auto mesh = ToEngineMesh(model.fullObject, MeshPathOf(source, "Decoration"));
    out.meshes.push_back(mesh);
    root->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    root->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({shared.decorationMaterial});

    // Made by name: the background's component is filled from its field list.
    auto motion = engine::ComponentRegistry::Default().CreateComponent("BackgroundObject");
    // A missing component isn't an error here: the decoration is still returned with its mesh, and
    // complete tells the caller that it lacks its motion.
    if (!motion) {
        out.complete = false;
    } else {
        const DecorationMotion m = MotionOfDecoration(source.name);
        auto vector = [](const engine::Vector3& v) { return engine::Json::array({v.x, v.y, v.z}); };
        const engine::Json fields = {
            {"minRotateSpeed", vector(m.minRotateSpeed)},
            {"maxRotateSpeed", vector(m.maxRotateSpeed)},
            {"minMoveSpeed", vector(m.minMoveSpeed)},
            {"maxMoveSpeed", vector(m.maxMoveSpeed)},
            {"minStartEulerAngles", vector(m.minStartEulerAngles)},
            {"maxStartEulerAngles", vector(m.maxStartEulerAngles)},
        };
        engine::FileReferenceResolver resolver(nullptr);
        engine::JsonFieldReader reader(fields, resolver);
        // The fields are read while the component is still detached, and it joins the root only if
        // the reader reports no errors. The keys above must match the component's field names;
        // only the first error is passed on.
        motion->Visit(reader);
        if (!reader.Errors().empty()) {
            throw ContentError(source.file, 0,
                               "the decoration's motion does not fit BackgroundObject: " +
                                   reader.Errors().front());
        }
        root->AddComponentInstance(std::move(motion));
    }
    out.prefab = std::make_shared<engine::Prefab>(std::move(root));
    out.prefab->SetResourcePath(PrefabPathOf(source));
    return out;
}

}  // namespace content::builder
