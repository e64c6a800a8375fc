#pragma once

#include "engine/render/MeshData.h"

namespace engine {

// An axis-aligned box centred on the origin, 24 vertices with flat normals, uv 0..1 on
// every face, one colour.
MeshData MakeBox(const Vector3& size, const Color& color = Color::White());
// A width x height rectangle in the xy plane centred on the origin, facing -z (towards a
// camera at negative z looking along +z), uv (0, 0) at the bottom left.
MeshData MakeQuad(const Vector2& size, const Color& color = Color::White());

}  // namespace engine
