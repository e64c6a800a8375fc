/*
 * Turns the cells of a Grid into one coloured mesh and gives it to the MeshFilter on the same
 * object. Start builds it once; after that the drawing is a snapshot, and Rebuild must be called
 * to show a changed grid.
 */
#include "game/presentation/pathfinding/GridGizmos.h"

#include "engine/core/SceneObject.h"
#include "engine/graphics/MeshFilter.h"

namespace game {

void GridGizmos::Visit(engine::FieldVisitor& v) {
    v.Field("grid", grid);
    v.Field("height", height);
    v.Field("cellGap", cellGap);
    v.Field("alpha", alpha);
}

// The grid is made when its component is created; by the first frame it is there.
void GridGizmos::Start() {
    Rebuild();
}

void GridGizmos::Rebuild() {
    if (!grid) {
        return;
    }
    // The same Mesh is refilled on later calls, so those who hold it from CellMesh see the new
    // quads.
    if (!mesh) {
        mesh = std::make_shared<engine::Mesh>();
    }
    mesh->positions.clear();
    mesh->normals.clear();
    mesh->colors.clear();
    mesh->subMeshes.assign(1, {});
    auto& indices = mesh->subMeshes.front();
    // Half the gap is taken from each side of the cell: radius 0.5 and gap 0.08 give 0.46, a quad
    // 0.92 wide.
    const float half = grid->nodeRadius - cellGap / 2.0f;
    const float low = static_cast<float>(grid->PenaltyMin());
    const float high = static_cast<float>(grid->PenaltyMax());
    for (int x = 0; x < grid->GridSizeX(); ++x) {
        for (int y = 0; y < grid->GridSizeY(); ++y) {
            const Node& node = grid->GetNode(x, y);
            // Blocked cells stand out more strongly than the penalty shades.
            engine::Color color{1.0f, 0.1f, 0.1f, engine::Math::Clamp01(alpha * 1.8f)};
            if (node.walkable) {
                const float shade = 1.0f - engine::Math::InverseLerp(
                                               low, high, static_cast<float>(node.movementPenalty));
                color = {shade, shade, shade, alpha};
            }
            // Mesh points are local to this object.
            const engine::Vector3 centre =
                Owner().InverseTransformPoint(node.worldPosition + engine::Vector3(0, height, 0));
            // Index of this cell's first corner. Each cell adds four, so the third cell starts at
            // 8.
            const auto first = static_cast<std::uint32_t>(mesh->positions.size());
            for (const engine::Vector2 corner :
                 {engine::Vector2(-half, -half), engine::Vector2(-half, half),
                  engine::Vector2(half, half), engine::Vector2(half, -half)}) {
                // The corner offsets are added in local space, so the object's own rotation and
                // scale act on the quads.
                mesh->positions.push_back(centre + engine::Vector3(corner.x, 0.0f, corner.y));
                mesh->normals.push_back({0, 1, 0});
                mesh->colors.push_back(color);
            }
            // Two triangles that share the diagonal from the first corner to the third.
            indices.insert(indices.end(),
                           {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
    // Bounds depend on the positions, so they are recomputed only after the last quad is in.
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    if (auto filter = GetComponent<engine::MeshFilter>()) {
        filter->SetSharedMesh(mesh);
    }
}

}  // namespace game
