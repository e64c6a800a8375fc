/*
 * Checks how cameras map between world, screen and clip space, how the main camera is picked, and
 * the light and plane helpers. The camera tests take their cameras from MakeCamera and count on a
 * starting screen of 540 x 960, whose centre is (270, 480). Space is left-handed: an unturned
 * camera looks along +z, and screen y grows upward. The z of a screen point is its depth in front
 * of the camera.
 */
#include <glm/ext/matrix_transform.hpp>

#include "WorldFixture.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Plane.h"

using namespace engine;
using engine::test::ExpectNear;

namespace {

class CameraTest : public test::WorldTest {};

struct CameraCase {
    const char* name;
    Vector3 position;
    Vector3 euler;
    bool orthographic;
    // Position and size as fractions of the screen. Read as two corners, the last case would have
    // no height.
    Vector4 viewportRect;
};

const CameraCase CAMERA_CASES[] = {
    {"perspective", {0, 0, -10}, {0, 0, 0}, false, {0, 0, 1, 1}},
    {"turned perspective", {3, 4, -5}, {20, 35, 10}, false, {0, 0, 1, 1}},
    {"orthographic", {1, 2, -3}, {0, 90, 0}, true, {0, 0, 1, 1}},
    {"viewport rect", {0, 1, -8}, {10, 0, 0}, false, {0.25f, 0.5f, 0.5f, 0.5f}},
};

}  // namespace

TEST_F(CameraTest, ScreenAndWorldRoundTrip) {
    for (const auto& c : CAMERA_CASES) {
        SCOPED_TRACE(c.name);
        auto camera = MakeCamera(c.position, c.euler);
        camera->orthographic = c.orthographic;
        camera->viewportRect = c.viewportRect;
        // In the viewport rect case some of these pixels lie outside the camera's rectangle. The
        // mapping has to extend past the edges for them to come back unchanged.
        const Vector3 screenPoints[] = {{270, 480, 7}, {10, 900, 2.5f}, {500, 30, 40}};
        for (const Vector3& screen : screenPoints) {
            const Vector3 world = camera->ScreenToWorldPoint(screen);
            ExpectNear(camera->WorldToScreenPoint(world), screen, 2e-3f);
            // The ray through the pixel passes the same world point.
            const Ray ray = camera->ScreenPointToRay(screen);
            const Vector3 toPoint = world - ray.origin;
            ExpectNear(glm::normalize(toPoint), ray.direction, 1e-4f);
            // Rays start on the near plane, so the origin maps back to the same pixel at the near
            // distance of 0.3.
            ExpectNear(camera->WorldToScreenPoint(ray.origin), {screen.x, screen.y, 0.3f}, 2e-3f);
        }
        // Removed at once, so that no camera of one case is left for the next.
        DestroyImmediate(camera->GameObject());
    }
}

TEST_F(CameraTest, ScreenCentreRayGoesAlongCameraForward) {
    auto camera = MakeCamera({1, 2, 3}, {30, 45, 0});
    const Ray ray = camera->ScreenPointToRay(Vector3(270, 480, 0));
    const Vector3 forward = camera->Owner().Forward();
    ExpectNear(ray.direction, forward, 1e-5f);
    // The origin is the camera position pushed forward to the near plane, not the position itself.
    ExpectNear(ray.origin, Vector3(1, 2, 3) + forward * camera->nearClipPlane, 1e-5f);
    // Unturned, the centre ray is world +z, and up on screen is world +y.
    auto plain = MakeCamera({0, 0, -10});
    ExpectNear(plain->ScreenPointToRay(Vector3(270, 480, 0)).direction, {0, 0, 1}, 1e-6f);
    EXPECT_GT(plain->WorldToScreenPoint({0, 1, 0}).y, 480.0f);
    EXPECT_GT(plain->WorldToScreenPoint({1, 0, 0}).x, 270.0f);
}

TEST_F(CameraTest, MatricesAgreeWithScreenMapping) {
    auto camera = MakeCamera({3, 4, -5}, {20, 35, 10});
    const Vector3 world(1, -2, 6);
    const Vector4 clip = camera->ProjectionMatrix() * camera->ViewMatrix() * Vector4(world, 1);
    const Vector3 screen = camera->WorldToScreenPoint(world);
    // Dividing by w gives -1 to 1, which is then stretched over the screen: 0 becomes 0.5 and
    // lands on pixel 270.
    EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * 540.0f, screen.x, 1e-2f);
    EXPECT_NEAR((clip.y / clip.w * 0.5f + 0.5f) * 960.0f, screen.y, 1e-2f);
    // In a perspective projection w carries the view depth, which is the z of a screen point.
    EXPECT_NEAR(clip.w, screen.z, 1e-4f);
    // Depth maps near to -1 and far to +1 (OpenGL clip range).
    auto plain = MakeCamera({0, 0, 0});
    const Matrix4 vp = plain->ProjectionMatrix() * plain->ViewMatrix();
    const Vector4 nearClip = vp * Vector4(0, 0, plain->nearClipPlane, 1);
    const Vector4 farClip = vp * Vector4(0, 0, plain->farClipPlane, 1);
    EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-4f);
    EXPECT_NEAR(farClip.z / farClip.w, 1.0f, 1e-4f);
    // The view matrix is a left-handed look along the camera's forward.
    const Vector3 eye = camera->Owner().Position();
    const Matrix4 look = glm::lookAtLH(eye, eye + camera->Owner().Forward(), camera->Owner().Up());
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // glm matrices are indexed by column first, then row.
            EXPECT_NEAR(camera->ViewMatrix()[c][r], look[c][r], 1e-5f);
        }
    }
}

TEST_F(CameraTest, AspectFollowsScreenOrTargetSize) {
    auto camera = MakeCamera({0, 0, -10});
    EXPECT_FLOAT_EQ(camera->Aspect(), 540.0f / 960.0f);
    Screen::SetSize(1080, 2340);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1080.0f / 2340.0f);
    // A target size takes the place of the screen size until it is cleared.
    camera->SetTargetSize({2048, 1536});
    EXPECT_FLOAT_EQ(camera->Aspect(), 2048.0f / 1536.0f);
    // (1024, 768) is the centre of the target, so the ray must be measured against it and not
    // against the screen.
    ExpectNear(camera->ScreenPointToRay(Vector3(1024, 768, 0)).direction, {0, 0, 1}, 1e-6f);
    camera->ClearTargetSize();
    // Clearing returns to the current screen width, not to the 540 the camera was created with.
    EXPECT_FLOAT_EQ(camera->PixelWidth(), 1080.0f);
    EXPECT_THROW(Screen::SetSize(0, 100), std::invalid_argument);
}

TEST_F(CameraTest, MainPrefersFlaggedThenFirstEnabled) {
    EXPECT_FALSE(Camera::Main());
    auto first = MakeCamera({0, 0, 0});
    auto second = MakeCamera({0, 0, 0});
    // With no camera flagged, the first one is taken.
    EXPECT_EQ(Camera::Main(), first);
    second->isMainCamera = true;
    EXPECT_EQ(Camera::Main(), second);
    second->SetEnabled(false);
    // A flagged camera that is disabled does not count, so the choice falls back to the first
    // enabled one.
    EXPECT_EQ(Camera::Main(), first);
    first->Owner().SetActive(false);
    EXPECT_FALSE(Camera::Main());
    second->SetEnabled(true);
    second->depth = -1;
    first->Owner().SetActive(true);
    const auto all = Camera::AllCameras();
    ASSERT_EQ(all.size(), 2u);
    // Cameras are listed by rising depth, so -1 puts the later camera in front.
    EXPECT_EQ(all[0], second);
}

TEST_F(CameraTest, LightShinesAlongItsForward) {
    EXPECT_FALSE(Light::Main());
    auto object = MakeObject("Sun", {0, 10, 0});
    // A pitch of 90 degrees turns the forward direction from +z to straight down.
    object->SetEulerAngles({90, 0, 0});
    auto light = object->AddComponent<Light>();
    EXPECT_EQ(Light::Main(), light);
    ExpectNear(light->Direction(), {0, -1, 0}, 1e-5f);
}

TEST(Plane, Raycast) {
    // The normal comes first, then a point on the plane, which makes this the plane z = 0.
    const Plane board(Vector3(0, 0, 1), Vector3(0, 0, 0));
    struct Case {
        const char* name;
        Ray ray;
        bool hits;
        float enter;
    };
    // Enter is a distance along the normalized direction. In the slanted case (0, 4, 3) has length
    // 5, so each unit of travel gains 0.6 in z and the 3 units to the plane take 5.
    const Case cases[] = {
        {"straight on", Ray({1, 2, -10}, {0, 0, 1}), true, 10.0f},
        {"from behind the normal", Ray({0, 0, 4}, {0, 0, -1}), true, 4.0f},
        {"slanted", Ray({0, 0, -3}, {0, 4, 3}), true, 5.0f},
        {"plane behind the ray", Ray({0, 0, -3}, {0, 0, -1}), false, -3.0f},
        {"parallel", Ray({0, 0, -3}, {1, 0, 0}), false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The start value matches no expected result, which shows that enter is written on a miss
        // too: negative for a plane behind, 0 for a parallel ray.
        float enter = 123.0f;
        EXPECT_EQ(board.Raycast(c.ray, enter), c.hits);
        EXPECT_NEAR(enter, c.enter, 1e-5f);
    }
    const Plane raised(Vector3(0, 2, 0), Vector3(0, 3, 0));
    // The normal was given with length 2. A distance of 7 - 3 = 4, and not 8, shows that it gets
    // normalized.
    EXPECT_FLOAT_EQ(raised.GetDistanceToPoint({5, 7, 1}), 4.0f);
    ExpectNear(raised.ClosestPointOnPlane({5, 7, 1}), {5, 3, 1});
}
