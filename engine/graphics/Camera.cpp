/*
 * Picks cameras for drawing and pointing, and converts points between screen pixels, viewport
 * fractions, camera space and world space. Cameras register themselves for as long as they exist,
 * and the static lookups filter that shared registry down to enabled ones with a place in the
 * scene order. Screen conversions pass through viewport positions, and those pass through camera
 * space before the owner's position and rotation apply. Nothing is cached, so each call follows
 * the current screen or target size, fields and placement.
 */
#include "engine/graphics/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/InstanceRegistry.h"
#include "engine/core/SceneOrder.h"
#include "engine/graphics/Screen.h"

namespace engine {

namespace {

struct Ranked {
    Camera* camera;
    std::vector<size_t> key;
};

// The enabled cameras of the current engine's scenes, in scene order.
std::vector<Ranked> EnabledCameras() {
    std::vector<Ranked> cameras;
    for (Camera* camera : InstanceRegistry<Camera>::All()) {
        if (camera->IsActiveAndEnabled()) {
            // An empty key means no loaded scene. Building each key once here spares the sort from
            // walking the parents at every comparison.
            if (auto key = SceneOrderKey(*camera); !key.empty()) {
                cameras.push_back({camera, std::move(key)});
            }
        }
    }
    // Keys compare element by element: a camera on the first root of scene 0 has {0, 1, 0, i},
    // ahead of {0, 1, 1, 0, i} on that root's first child.
    std::sort(cameras.begin(), cameras.end(),
              [](const Ranked& a, const Ranked& b) { return a.key < b.key; });
    return cameras;
}

}  // namespace

Camera::Camera() {
    InstanceRegistry<Camera>::Add(this);
}

// The lookups dereference the registry's raw pointers, so a destroyed camera must not stay listed.
Camera::~Camera() {
    InstanceRegistry<Camera>::Remove(this);
}

void Camera::Visit(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView);
    v.Field("orthographic", orthographic);
    v.Field("orthographicSize", orthographicSize);
    v.Field("nearClipPlane", nearClipPlane);
    v.Field("farClipPlane", farClipPlane);
    v.Field("clearFlags", clearFlags);
    v.Field("clearColor", clearColor);
    v.Field("depth", depth);
    v.Field("cullingMask", cullingMask);
    v.Field("isMainCamera", isMainCamera);
    v.Field("viewportRect", viewportRect);
}

std::vector<Handle<Camera>> Camera::AllCameras() {
    std::vector<Handle<Camera>> cameras;
    for (const Ranked& ranked : EnabledCameras()) {
        cameras.push_back(HandleOf(*ranked.camera));
    }
    // The sort must be stable to keep scene order among equals: A, B, C with depths 1, 0, 0 become
    // B, C, A.
    std::stable_sort(
        cameras.begin(), cameras.end(),
        [](const Handle<Camera>& a, const Handle<Camera>& b) { return a->depth < b->depth; });
    return cameras;
}

Handle<Camera> Camera::Main() {
    // Asked every frame (the pointer, the background): compared in place, no keys built.
    const auto before = [](const Camera& a, const Camera* b) {
        // With no candidate yet, any camera wins; a missing order counts as a tie and keeps the
        // current candidate.
        return !b || CompareSceneOrder(a, *b).value_or(0) < 0;
    };
    Camera* first = nullptr;
    Camera* main = nullptr;
    for (Camera* camera : InstanceRegistry<Camera>::All()) {
        if (!camera->IsActiveAndEnabled() || !HasSceneOrder(*camera)) {
            continue;
        }
        if (camera->isMainCamera && before(*camera, main)) {
            main = camera;
        }
        // Flagged cameras compete here too, but this result only counts when no camera is flagged.
        // Depth plays no part in either choice.
        if (before(*camera, first)) {
            first = camera;
        }
    }
    Camera* chosen = main ? main : first;
    return chosen ? HandleOf(*chosen) : nullptr;
}

Vector2 Camera::TargetSize() const {
    if (targetSize) {
        return *targetSize;
    }
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

float Camera::PixelWidth() const {
    return TargetSize().x * viewportRect.z;
}

float Camera::PixelHeight() const {
    return TargetSize().y * viewportRect.w;
}

float Camera::Aspect() const {
    const float height = PixelHeight();
    // A 540 by 960 view gives 0.5625; an empty one gives 1 instead of dividing by zero.
    return height > 0.0f ? PixelWidth() / height : 1.0f;
}

float Camera::TanHalfFov() const {
    return std::tan(fieldOfView * 0.5f * Math::DEG_TO_RAD);
}

Matrix4 Camera::CameraToWorldMatrix() const {
    return glm::translate(Matrix4(1.0f), Owner().Position()) * glm::mat4_cast(Owner().Rotation());
}

Matrix4 Camera::ViewMatrix() const {
    // The inverse of a rigid placement: rotate back, then translate back.
    const Quaternion inverse = glm::conjugate(Owner().Rotation());
    // glm::translate multiplies on the right, so a point is first moved by the negated position,
    // then rotated.
    return glm::translate(glm::mat4_cast(inverse), -Owner().Position());
}

Matrix4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic) {
        const float h = orthographicSize;
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(fieldOfView * Math::DEG_TO_RAD, aspect, nearClipPlane,
                                 farClipPlane);
}

// Viewport 0..1 becomes -1..1 around the centre. Perspective offsets grow with z, orthographic
// ones do not: at 60 degrees, aspect 1 and z 10, viewport (1, 0.5) gives about (5.77, 0, 10).
Vector3 Camera::ViewportToCamera(const Vector2& viewport, float z) const {
    const Vector2 ndc = viewport * 2.0f - 1.0f;
    const float aspect = Aspect();
    if (orthographic) {
        return {ndc.x * orthographicSize * aspect, ndc.y * orthographicSize, z};
    }
    const float t = TanHalfFov();
    return {ndc.x * t * aspect * z, ndc.y * t * z, z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Vector2 size = TargetSize();
    const float w = PixelWidth();
    const float h = PixelHeight();
    // With a 540 pixel target and a rect starting at 0.5 with width 0.5, screen x 405 gives (405 -
    // 270) / 270 = 0.5.
    return {w > 0.0f ? (screen.x - viewportRect.x * size.x) / w : 0.0f,
            h > 0.0f ? (screen.y - viewportRect.y * size.y) / h : 0.0f, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Vector2 size = TargetSize();
    return {viewportRect.x * size.x + viewport.x * PixelWidth(),
            viewportRect.y * size.y + viewport.y * PixelHeight(), viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Vector3 local = ViewportToCamera({viewport.x, viewport.y}, viewport.z);
    return Owner().Position() + Owner().Rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 local = glm::conjugate(Owner().Rotation()) * (world - Owner().Position());
    const float aspect = Aspect();
    Vector2 ndc;
    if (orthographic) {
        ndc = {local.x / (orthographicSize * aspect), local.y / orthographicSize};
    } else {
        // Points in the camera's plane have no projection; keep the sign and stay finite.
        float z = local.z;
        if (std::abs(z) < 1e-20f) {
            // signbit also tells -0.0 from 0.0.
            z = std::signbit(z) ? -1e-20f : 1e-20f;
        }
        const float t = TanHalfFov();
        ndc = {local.x / (z * t * aspect), local.y / (z * t)};
    }
    // Returns the true depth, not the adjusted divisor. Behind a perspective camera it is negative
    // and x and y come out mirrored, so check z before using them.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector2 v(viewport.x, viewport.y);
    const Vector3 nearPoint = ViewportToCamera(v, nearClipPlane);
    // Any positive depth gives the same perspective direction, since Ray normalizes it. Distances
    // along the ray count from the near plane, not from the camera.
    const Vector3 direction = orthographic ? Vector3(0, 0, 1) : ViewportToCamera(v, 1.0f);
    const Quaternion rotation = Owner().Rotation();
    return Ray(Owner().Position() + rotation * nearPoint, rotation * direction);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
