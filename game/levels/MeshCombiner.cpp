/*
 * Merges the meshes of several filters into one mesh with world-space vertices, keeping a separate
 * sub-mesh and its materials for each source sub-mesh. CombineMeshes first collects the entries,
 * the attributes needed and the materials, and only then lets AppendSubMesh copy vertices, because
 * the attribute set must be known before the first vertex is written. Combine puts the result on a
 * scene object of its own and hides the sources, while other callers can have the sources
 * destroyed instead.
 */
#include "game/levels/MeshCombiner.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/MeshCollider.h"

namespace game {

namespace {

// Marks a source vertex that has no place in the merged mesh yet.
constexpr std::uint32_t UNUSED = std::numeric_limits<std::uint32_t>::max();

// One source sub-mesh to copy. It holds the mesh and a copy of the matrix, so the copying does not
// depend on the source object any more.
struct CombineEntry {
    std::shared_ptr<engine::Mesh> mesh;
    size_t subMeshIndex = 0;
    engine::Matrix4 matrix{1.0f};
};

// Which optional vertex attributes the merged mesh needs: any source that has one makes
// every merged vertex carry it (sources without it get a neutral value).
struct Attributes {
    bool normals = false;
    bool colors = false;
    bool uvs = false;
};

// Appends the vertices that one sub-mesh uses, placed by the entry's matrix, and returns
// its triangles renumbered into the merged mesh.
std::vector<std::uint32_t> AppendSubMesh(const CombineEntry& entry, const Attributes& wanted,
                                         engine::Mesh& result) {
    const engine::Mesh& source = *entry.mesh;
    const std::vector<std::uint32_t>& indices = source.subMeshes[entry.subMeshIndex];
    // The inverse transpose keeps normals perpendicular under uneven scale: with x scaled by 2,
    // the direction (1, 1, 0) becomes (0.5, 1, 0) before it is normalized.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(entry.matrix)));
    // A mirroring matrix turns the faces inside out; swapping two corners turns them back.
    const bool mirrored = glm::determinant(glm::mat3(entry.matrix)) < 0.0f;

    // Maps source vertices to merged ones for this sub-mesh alone, so a vertex used by two
    // sub-meshes is copied twice. If the result already has 10 vertices, the indices 5, 7, 5
    // become 10, 11, 10.
    std::vector<std::uint32_t> remap(source.positions.size(), UNUSED);
    std::vector<std::uint32_t> triangles;
    triangles.reserve(indices.size());
    for (std::uint32_t index : indices) {
        // Checked before the index is used on remap, which has just one slot per source position.
        if (index >= source.positions.size()) {
            throw std::out_of_range("MeshCombiner: a sub-mesh names vertex " +
                                    std::to_string(index) + " of a mesh with " +
                                    std::to_string(source.positions.size()));
        }
        // A vertex is copied on its first use. The wanted attributes are appended in the same step
        // as the position, which keeps the arrays parallel.
        if (remap[index] == UNUSED) {
            remap[index] = static_cast<std::uint32_t>(result.positions.size());
            result.positions.push_back(
                engine::Vector3(entry.matrix * engine::Vector4(source.positions[index], 1.0f)));
            if (wanted.normals) {
                result.normals.push_back(
                    source.normals.empty()
                        ? engine::Vector3(0.0f, 1.0f, 0.0f)
                        : engine::Math::Normalized(normalMatrix * source.normals[index]));
            }
            if (wanted.colors) {
                result.colors.push_back(source.colors.empty() ? engine::Color::White()
                                                              : source.colors[index]);
            }
            if (wanted.uvs) {
                result.uvs.push_back(source.uvs.empty() ? engine::Vector2(0.0f)
                                                        : source.uvs[index]);
            }
        }
        triangles.push_back(remap[index]);
    }
    if (mirrored) {
        // Turns each triangle (a, b, c) into (a, c, b); the bound leaves an incomplete group at
        // the end alone.
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            std::swap(triangles[i + 1], triangles[i + 2]);
        }
    }
    return triangles;
}

}  // namespace

std::shared_ptr<engine::Mesh> MeshCombiner::CombineMeshes(
    const std::vector<engine::Handle<engine::MeshFilter>>& meshFilters, bool isNeedDestroy,
    std::vector<std::shared_ptr<engine::Material>>& materials) {
    // The output list starts empty, so materials from an earlier call do not shift the order.
    materials.clear();
    std::vector<CombineEntry> entries;
    Attributes wanted;
    for (const engine::Handle<engine::MeshFilter>& filter : meshFilters) {
        const std::shared_ptr<engine::Mesh>& mesh = filter->SharedMesh();
        engine::SceneObject& object = filter->Owner();
        if (!mesh) {
            throw engine::MissingObjectError("MeshCombiner: the mesh filter on \"" + object.Name() +
                                             "\" has no mesh");
        }
        for (size_t j = 0; j < mesh->SubMeshCount(); ++j) {
            entries.push_back({mesh, j, object.LocalToWorldMatrix()});
        }
        // One source with colours is enough to give the whole merged mesh colours; the same holds
        // for normals and texture coordinates.
        wanted.normals = wanted.normals || !mesh->normals.empty();
        wanted.colors = wanted.colors || !mesh->colors.empty();
        wanted.uvs = wanted.uvs || !mesh->uvs.empty();

        if (isNeedDestroy) {
            // Destruction takes effect at the end of the frame, so the renderer can still be read
            // below.
            engine::Destroy(object.Self());
        } else {
            object.SetActive(false);
        }
        // Materials are added in the same filter order as the sub-meshes. They line up one to one
        // as long as each renderer has as many materials as its mesh has sub-meshes.
        if (auto renderer = object.GetComponent<engine::MeshRenderer>()) {
            const auto& shared = renderer->SharedMaterials();
            materials.insert(materials.end(), shared.begin(), shared.end());
        }
    }

    auto combined = std::make_shared<engine::Mesh>();
    for (const CombineEntry& entry : entries) {
        combined->subMeshes.push_back(AppendSubMesh(entry, wanted, *combined));
    }
    // The bounds depend on the positions, so they are computed after the last sub-mesh has been
    // added.
    combined->RecalculateBounds();
    combined->MarkChanged();
    return combined;
}

void MeshCombiner::Combine() {
    // A result filter that is already set is reused, so combining again replaces its mesh instead
    // of adding another object.
    if (!resultMeshFilter) {
        auto object = engine::SceneObject::Create("ResultMeshFilter", GameObject());
        object->SetLocalPosition(engine::Vector3(0.0f));
        resultMeshFilter = object->AddComponent<engine::MeshFilter>();
    }
    engine::SceneObject& resultObject = resultMeshFilter->Owner();
    // Looked up before anything changes: a collider made below is not "found".
    const bool hadCollider = static_cast<bool>(resultObject.GetComponent<engine::MeshCollider>());

    std::vector<std::shared_ptr<engine::Material>> materials;
    resultMeshFilter->SetSharedMesh(CombineMeshes(meshFilters, false, materials));

    // Needed when the result's own filter is among the sources, since CombineMeshes has then just
    // hidden it.
    resultObject.SetActive(true);
    // The layer comes from the first source; with an empty list, at() throws std::out_of_range.
    resultObject.SetLayer(meshFilters.at(0)->Owner().Layer());

    auto renderer = resultObject.GetComponent<engine::MeshRenderer>();
    if (!renderer) {
        renderer = resultObject.AddComponent<engine::MeshRenderer>();
    }
    renderer->SetSharedMaterials(std::move(materials));

    // Only a collider made here is given the merged mesh; one that was there before keeps its own
    // setup.
    if (!hadCollider) {
        auto collider = resultObject.AddComponent<engine::MeshCollider>();
        collider->SetSharedMesh(resultMeshFilter->SharedMesh());
    }
}

void MeshCombiner::Visit(engine::FieldVisitor& v) {
    v.Field("meshFilters", meshFilters);
    v.Field("resultMeshFilter", resultMeshFilter);
    v.Field("meshName", meshName);
    v.Field("counter", counter);
}

}  // namespace game
