/*
 * Pins down the camera conventions that the view and projection functions must agree on: looking
 * along +z, x to the right, y up, and screen points counted from the bottom left with the view
 * distance as z. The parameterized tests run once with a perspective and once with an orthographic
 * projection, both built for the same tall viewport. The remaining tests check edges and corners
 * whose screen position can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/render/Projection.h"

namespace engine {
namespace {

// Its middle is (270, 480), where a point straight ahead must land. The projections below use the
// same 540 / 960 aspect ratio.
constexpr Vector2 VIEWPORT{540, 960};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct CameraCase {
    const char* name;
    Matrix4 projection;
};

class CameraConventions : public ::testing::TestWithParam<CameraCase> {};

// A camera at (0, 0, -10) with no rotation looks along +z: world +x is to the right of the
// screen and +y up, for both projections.
TEST_P(CameraConventions, CameraLooksAlongPlusZWithXRightAndYUp) {
    const Matrix4 view = ViewMatrix({0, 0, -10}, Quaternion(1, 0, 0, 0));
    const Matrix4& projection = GetParam().projection;
    // The third component is the distance along the view direction, 0 - (-10) = 10, and not a
    // depth buffer value.
    ExpectNear(WorldToScreenPoint(view, projection, VIEWPORT, {0, 0, 0}), {270, 480, 10});
    const Vector3 right = WorldToScreenPoint(view, projection, VIEWPORT, {1, 0, 0});
    const Vector3 up = WorldToScreenPoint(view, projection, VIEWPORT, {0, 1, 0});
    EXPECT_GT(right.x, 270.0f);
    EXPECT_NEAR(right.y, 480.0f, 1e-3f);
    EXPECT_GT(up.y, 480.0f);
    EXPECT_NEAR(up.x, 270.0f, 1e-3f);
}

TEST_P(CameraConventions, ScreenRayGoesBackThroughTheWorldPoint) {
    const Matrix4 view = LookAtView({3, 4, -8}, {0, 0, 0});
    const Matrix4& projection = GetParam().projection;
    const Vector3 world(0.5f, -0.25f, 1.0f);
    const Vector3 screen = WorldToScreenPoint(view, projection, VIEWPORT, world);
    const ScreenRay ray = ScreenPointToRay(view, projection, VIEWPORT, {screen.x, screen.y});
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-4f);
    const Vector3 toPoint = world - ray.origin;
    // The direction has length 1, so this dot product is the distance along the ray to the spot
    // nearest the point. If that spot is the point itself, the ray passes through it; a positive
    // value means it lies ahead of the origin.
    const float along = glm::dot(toPoint, ray.direction);
    EXPECT_GT(along, 0.0f);
    ExpectNear(ray.origin + ray.direction * along, world, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Projections, CameraConventions,
    ::testing::Values(CameraCase{"Perspective", PerspectiveProjection(60, 540.0f / 960, 0.3f, 100)},
                      CameraCase{"Orthographic",
                                 OrthographicProjection(5, 540.0f / 960, 0.3f, 100)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Projection, PerspectiveHalfHeightMatchesTheFieldOfView) {
    // At distance 10 with a 90 degree field of view, y = 10 is the top edge.
    const Matrix4 view = ViewMatrix({0, 0, 0}, Quaternion(1, 0, 0, 0));
    // Half of 90 degrees has a tangent of 1, so at distance 10 the view reaches 10 * 1 = 10
    // upwards, which maps to y = 100 in a viewport 100 high.
    const Vector3 top =
        WorldToScreenPoint(view, PerspectiveProjection(90, 1, 1, 100), {100, 100}, {0, 10, 10});
    EXPECT_NEAR(top.y, 100.0f, 1e-3f);
}

TEST(Projection, OrthographicSizeIsHalfTheVisibleHeight) {
    const Matrix4 view = ViewMatrix({0, 0, -1}, Quaternion(1, 0, 0, 0));
    const Matrix4 projection = OrthographicProjection(5, 2, 0.1f, 10);
    // Size 5 shows 5 units up and down, and aspect 2 makes that 10 to each side. The point (10,
    // -5) is therefore the bottom right corner, (200, 0), at distance 3 - (-1) = 4.
    ExpectNear(WorldToScreenPoint(view, projection, {200, 100}, {10, -5, 3}), {200, 0, 4});
}

TEST(Projection, TurnedCameraSeesWhatItFaces) {
    // Heading 90 faces +x: a point on +x is straight ahead.
    const Matrix4 view =
        ViewMatrix({0, 0, 0}, glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0)));
    // Turning by 90 degrees about +y carries the forward axis from +z to +x, so the point appears
    // in the middle at distance 5.
    ExpectNear(
        WorldToScreenPoint(view, PerspectiveProjection(60, 1, 0.1f, 100), {100, 100}, {5, 0, 0}),
        {50, 50, 5});
}

}  // namespace
}  // namespace engine
