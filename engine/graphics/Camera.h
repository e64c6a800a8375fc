#pragma once

#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/graphics/Ray.h"

namespace engine {

// What a camera clears before it draws.
enum class CameraClearFlags { SolidColor = 0, DepthOnly = 1, Nothing = 2 };

// A view of the scene from the camera's object. Conventions (shared with the renderer):
//   - the camera looks along its own +z, its +y is up and its +x right: camera space is
//     left-handed, like the world;
//   - ViewMatrix() takes world points into camera space (the inverse of the object's
//     position and rotation; its scale is ignored): glm::lookAtLH style;
//   - ProjectionMatrix() is glm::perspectiveLH_NO (or orthoLH_NO): camera z in
//     [near, far] maps to normalised depth -1..1; in perspective w = camera z, so points
//     in front of the camera have positive w;
//   - screen positions are pixels with the origin at the bottom left of the screen; the
//     z of a screen point is its depth along the camera's +z in world units;
//   - viewport positions are 0..1 across the camera's viewportRect.
class Camera : public Component {
    PW_COMPONENT(Camera)
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the visible height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;    // cameras draw in increasing depth
    int cullingMask = -1;  // layers drawn (and hit by pointer rays)
    bool isMainCamera = false;
    // Part of the screen drawn into: x, y from the bottom left, then width and height, in
    // fractions of the screen.
    Vector4 viewportRect{0.0f, 0.0f, 1.0f, 1.0f};

    Camera();
    ~Camera() override;

    void Visit(FieldVisitor& v) override;

    // The enabled camera flagged main in the loaded scenes, else the first enabled camera;
    // empty when there is none.
    static Handle<Camera> Main();
    // Every enabled camera in the loaded scenes, by increasing depth (ties keep scene order).
    static std::vector<Handle<Camera>> AllCameras();

    // The size in pixels that screen positions refer to: the screen's, unless a target
    // size is set (drawing into an off-screen picture).
    Vector2 TargetSize() const;
    void SetTargetSize(const Vector2& pixels) { targetSize = pixels; }
    void ClearTargetSize() { targetSize.reset(); }
    // The camera's own rectangle in pixels and its width over height.
    float PixelWidth() const;
    float PixelHeight() const;
    float Aspect() const;

    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;
    // Camera space to world (position and rotation of the object).
    Matrix4 CameraToWorldMatrix() const;

    // The ray from the near plane through a screen position (z ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
    // z of the result: depth in front of the camera in world units.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // z of the argument: depth in front of the camera in world units.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

  private:
    // Camera-space point at depth z for a viewport position.
    Vector3 ViewportToCamera(const Vector2& viewport, float z) const;
    float TanHalfFov() const;

    std::optional<Vector2> targetSize;
};

}  // namespace engine
