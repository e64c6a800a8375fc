/*
 * Packs a mesh's separate arrays into one interleaved vertex buffer and keeps it with an index
 * buffer under one vertex array. Create and Update validate the data first, then go through
 * Upload, which refills both buffers and recomputes the sub-meshes, bounds and vertex count. The
 * GL names last as long as the object, so the attribute setup done at construction holds across
 * updates.
 */
#include "engine/render/GpuMesh.h"

#include "engine/render/GlApi.h"

#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/VertexLayout.h"

namespace engine {

namespace {

// The attribute pointers take their offsets from this struct, so members may be reordered, but a
// change of component count or type must also be made in the constructor.
struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Color color;
    Vector2 uv;
};

}  // namespace

GpuMesh::GpuMesh(ContextRef context) : context(std::move(context)) {
    GLuint names[2] = {0, 0};
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, names);
    vertexArray = vao;
    vertexBuffer = names[0];
    indexBuffer = names[1];

    // The vertex array records the attribute pointers and the index buffer binding, so it has to
    // be bound before them. Create has already made the context current.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    auto attribute = [](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attribute(ATTRIBUTE_POSITION, 3, offsetof(MeshVertex, position));
    attribute(ATTRIBUTE_NORMAL, 3, offsetof(MeshVertex, normal));
    attribute(ATTRIBUTE_COLOR, 4, offsetof(MeshVertex, color));
    attribute(ATTRIBUTE_UV, 2, offsetof(MeshVertex, uv));
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    if (vertexArray != 0 && context.Acquire()) {
        const GLuint vao = vertexArray;
        const GLuint buffers[2] = {vertexBuffer, indexBuffer};
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(2, buffers);
    }
}

std::unique_ptr<GpuMesh> GpuMesh::Create(GraphicsDevice& device, const MeshData& data) {
    ContextRef context(device.Context());
    const std::string problem = ValidateMeshData(data);
    if (!problem.empty()) {
        Log::Error("Mesh: " + problem);
        return nullptr;
    }
    if (!context.Acquire()) {
        return nullptr;
    }
    std::unique_ptr<GpuMesh> mesh(new GpuMesh(context));
    // On failure the unique_ptr destroys the mesh, whose destructor deletes the GL names.
    if (!mesh->Upload(data)) {
        return nullptr;
    }
    return mesh;
}

bool GpuMesh::Update(const MeshData& data) {
    const std::string problem = ValidateMeshData(data);
    if (!problem.empty()) {
        Log::Error("Mesh: " + problem);
        return false;
    }
    return Upload(data);
}

bool GpuMesh::Upload(const MeshData& data) {
    if (!context.Acquire()) {
        return false;
    }
    const std::size_t count = data.positions.size();
    std::vector<MeshVertex> vertices(count);
    for (std::size_t i = 0; i < count; ++i) {
        // An empty optional array gives every vertex a default. A non-empty one is read at each
        // index below count, so it must be at least as long as positions.
        vertices[i] = {data.positions[i], data.normals.empty() ? Vector3(0, 1, 0) : data.normals[i],
                       data.colors.empty() ? Color::White() : data.colors[i],
                       data.uvs.empty() ? Vector2(0.0f) : data.uvs[i]};
    }
    // The index buffer binding belongs to the bound vertex array; unbinding that first keeps the
    // binds below from altering another mesh's.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    subMeshes = data.subMeshes;
    // Without sub-meshes one range covers everything: 36 indices give {0, 36}.
    if (subMeshes.empty()) {
        subMeshes.push_back({0, static_cast<std::uint32_t>(data.indices.size())});
    }
    bounds = ComputeBounds(data);
    vertexCount = count;
    return true;
}

}  // namespace engine
