/*
 * Builds simple meshes out of flat rectangles. Each AddFace call appends four vertices of its own
 * and two triangles, so neighbouring box faces share no vertices and keep separate normals.
 */
#include "engine/render/MeshShapes.h"

#include <array>

namespace engine {

namespace {

// right and up reach from the centre to the edges, so they are half the face's size. They must not
// be zero or parallel, or the normal cannot be normalised.
void AddFace(MeshData& mesh, const Vector3& center, const Vector3& right, const Vector3& up,
             const Color& color) {
    // Taken before the corners are added; for a second face it is 4, giving indices 4, 5, 6 and 4,
    // 6, 7.
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    const Vector3 normal = glm::normalize(glm::cross(up, right));
    const std::array<Vector2, 4> corners{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
    for (const Vector2& c : corners) {
        mesh.positions.push_back(center + right * c.x + up * c.y);
        mesh.normals.push_back(normal);
        mesh.colors.push_back(color);
        // Maps corner -1..1 to uv 0..1, so (-1, 1) becomes (0, 1).
        mesh.uvs.push_back((c + Vector2(1.0f)) * 0.5f);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
        mesh.indices.push_back(base + i);
    }
}

}  // namespace

MeshData MakeBox(const Vector3& size, const Color& color) {
    const Vector3 h = size * 0.5f;
    MeshData mesh;
    // Seen from outside each face, right x up points out of the box (left-handed world).
    AddFace(mesh, {0, 0, -h.z}, {h.x, 0, 0}, {0, h.y, 0}, color);   // front, -z
    // Turning right around flips both the normal and the winding to +z.
    AddFace(mesh, {0, 0, h.z}, {-h.x, 0, 0}, {0, h.y, 0}, color);   // back, +z
    AddFace(mesh, {h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, color);    // right, +x
    AddFace(mesh, {-h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}, color);  // left, -x
    AddFace(mesh, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, color);    // top, +y
    AddFace(mesh, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z}, color);  // bottom, -y
    return mesh;
}

MeshData MakeQuad(const Vector2& size, const Color& color) {
    MeshData mesh;
    AddFace(mesh, {0, 0, 0}, {size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0}, color);
    return mesh;
}

}  // namespace engine
