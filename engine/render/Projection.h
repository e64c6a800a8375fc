#pragma once

#include "engine/core/Math.h"

namespace engine {

// The camera looks along its own +z, y up, x right: view space is left-handed. These
// projections map view z in [near, far] to GL depth -1..1 with w = z, so points in front
// of the camera have positive view z.

Matrix4 PerspectiveProjection(float fovYDegrees, float aspect, float nearPlane, float farPlane);
// size: half the visible height in world units.
Matrix4 OrthographicProjection(float size, float aspect, float nearPlane, float farPlane);

// The view matrix of a camera placed at position with rotation (the inverse of its
// placement; scale is ignored).
Matrix4 ViewMatrix(const Vector3& position, const Quaternion& rotation);
// The view matrix of a camera at eye looking at target.
Matrix4 LookAtView(const Vector3& eye, const Vector3& target, const Vector3& up = {0, 1, 0});

// Pixel position of a world point in a viewport of the given size (origin bottom left);
// z is the point's view depth (positive in front of the camera).
Vector3 WorldToScreenPoint(const Matrix4& view, const Matrix4& projection,
                           const Vector2& viewportSize, const Vector3& world);

struct ScreenRay {
    Vector3 origin{0.0f};     // on the near plane
    Vector3 direction{0.0f};  // unit length, away from the camera
};
// The ray through a pixel position (origin bottom left) of a viewport of the given size.
ScreenRay ScreenPointToRay(const Matrix4& view, const Matrix4& projection,
                           const Vector2& viewportSize, const Vector2& screenPoint);

}  // namespace engine
