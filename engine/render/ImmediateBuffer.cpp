/*
 * Streams CPU-built triangles to the GPU through one vertex array and two buffers that live as
 * long as the object. The constructor records the vertex layout once, Upload replaces the
 * contents, and Draw issues ranges of them. Draw binds nothing itself, so it must follow Upload
 * with the vertex array still bound.
 */
#include "engine/render/ImmediateBuffer.h"

#include "engine/render/GlApi.h"

#include <cstddef>

#include "engine/render/GlContext.h"

namespace engine {

ImmediateBuffer::ImmediateBuffer(const ContextRef& context) : context(context) {
    GLuint vao = 0;
    GLuint buffers[2] = {0, 0};
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, buffers);
    vertexArray = vao;
    vertexBuffer = buffers[0];
    indexBuffer = buffers[1];
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // The vertex array remembers this index buffer binding, so Upload gets it back by binding the
    // vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    constexpr auto stride = static_cast<GLsizei>(sizeof(ImmediateVertex));
    auto attribute = [](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        // Captures the buffer now bound to GL_ARRAY_BUFFER, which is why vertexBuffer is bound
        // first.
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attribute(ATTRIBUTE_POSITION, 3, offsetof(ImmediateVertex, position));
    attribute(ATTRIBUTE_COLOR, 4, offsetof(ImmediateVertex, color));
    attribute(ATTRIBUTE_UV, 2, offsetof(ImmediateVertex, uv));
    glBindVertexArray(0);
}

ImmediateBuffer::~ImmediateBuffer() {
    // Without its context the GL names can't be deleted, so they are left alone.
    if (context.Acquire()) {
        const GLuint vao = vertexArray;
        const GLuint buffers[2] = {vertexBuffer, indexBuffer};
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(2, buffers);
    }
}

void ImmediateBuffer::Upload(const ImmediateGeometry& geometry) {
    glBindVertexArray(vertexArray);
    // Unlike the index buffer, this binding isn't part of the vertex array and must be set again.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(ImmediateVertex)),
                 geometry.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint32_t)),
                 geometry.indices.data(), GL_STREAM_DRAW);
}

void ImmediateBuffer::Draw(std::size_t first, std::size_t count) const {
    // GL wants a byte offset here: first 6 becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
}

}  // namespace engine
