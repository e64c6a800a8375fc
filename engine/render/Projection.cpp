/*
 * Builds view and projection matrices with GLM's left-handed, -1..1 depth functions and converts
 * between world points and pixels. WorldToScreenPoint applies view, then projection;
 * ScreenPointToRay undoes both with one inverse, so the two agree only when given the same
 * matrices and viewport.
 */
#include "engine/render/Projection.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

namespace engine {

Matrix4 PerspectiveProjection(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveLH_NO(fovYDegrees * Math::DEG_TO_RAD, aspect, nearPlane, farPlane);
}

// The width follows from the aspect: size 5 with aspect 2 shows 10 units in height and 20 in
// width.
Matrix4 OrthographicProjection(float size, float aspect, float nearPlane, float farPlane) {
    return glm::orthoLH_NO(-size * aspect, size * aspect, -size, size, nearPlane, farPlane);
}

Matrix4 ViewMatrix(const Vector3& position, const Quaternion& rotation) {
    // Rotates first and moves second; the other order would swing the position around the origin.
    const Matrix4 placement = glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::inverse(placement);
}

Matrix4 LookAtView(const Vector3& eye, const Vector3& target, const Vector3& up) {
    return glm::lookAtLH(eye, target, up);
}

Vector3 WorldToScreenPoint(const Matrix4& view, const Matrix4& projection,
                           const Vector2& viewportSize, const Vector3& world) {
    const Vector4 viewPoint = view * Vector4(world, 1.0f);
    const Vector4 clip = projection * viewPoint;
    // With a perspective projection w is 0 in the camera's own plane; the tiny value avoids
    // dividing by zero.
    const float w = clip.w != 0.0f ? clip.w : 1e-20f;
    const Vector2 ndc(clip.x / w, clip.y / w);
    return {(ndc.x * 0.5f + 0.5f) * viewportSize.x, (ndc.y * 0.5f + 0.5f) * viewportSize.y,
            viewPoint.z};
}

ScreenRay ScreenPointToRay(const Matrix4& view, const Matrix4& projection,
                           const Vector2& viewportSize, const Vector2& screenPoint) {
    const Matrix4 inverse = glm::inverse(projection * view);
    // Pixel 600 of 800 becomes 0.5. An empty viewport falls back to the centre, 0.
    const Vector2 ndc(viewportSize.x > 0.0f ? screenPoint.x / viewportSize.x * 2.0f - 1.0f : 0.0f,
                      viewportSize.y > 0.0f ? screenPoint.y / viewportSize.y * 2.0f - 1.0f : 0.0f);
    Vector4 nearPoint = inverse * Vector4(ndc, -1.0f, 1.0f);
    Vector4 farPoint = inverse * Vector4(ndc, 1.0f, 1.0f);
    // The inverse yields homogeneous points, which must be divided by w before they can be
    // subtracted.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {Vector3(nearPoint), Math::Normalized(Vector3(farPoint - nearPoint))};
}

}  // namespace engine
