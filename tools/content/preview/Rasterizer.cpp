/*
 * Renders triangle meshes to an image in software. The view becomes one rotation; a first pass
 * over the vertices finds the projected bounds, and from them the scale and centre, a second fills
 * triangles into enlarged colour and depth buffers, and a last one averages blocks of samples into
 * pixels. The first two passes must apply the same rotation and offsets, or the drawing would no
 * longer fit the picture.
 */
#include "tools/content/preview/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

namespace content::preview {
namespace {

struct ViewTransform {
    engine::Matrix4 rotation{1.0f};

    engine::Vector3 Apply(const engine::Vector3& p) const {
        return engine::Vector3(rotation * engine::Vector4(p, 1.0f));
    }
    engine::Vector3 Turn(const engine::Vector3& n) const {
        return engine::Vector3(rotation * engine::Vector4(n, 0.0f));
    }
};

// The right-hand factor acts first, so the yaw turns about the object's own vertical axis before
// the tilt. With pitch 20 a top normal (0, 1, 0) ends at z = -sin(20°), about -0.34, and passes
// the facing test in Render; with pitch 0 it is edge-on and gets skipped.
ViewTransform MakeView(ViewAngles view) {
    const float yaw = glm::radians(view.yaw);
    const float pitch = glm::radians(view.pitch);
    ViewTransform transform;
    // Tilting by -pitch about x brings the top faces toward the camera at -z.
    transform.rotation = glm::rotate(engine::Matrix4(1.0f), -pitch, engine::Vector3(1, 0, 0)) *
                         glm::rotate(engine::Matrix4(1.0f), yaw, engine::Vector3(0, 1, 0));
    return transform;
}

// Twice the signed area of the triangle a, b, p; the sign tells on which side of the line from a
// to b the point p lies.
float EdgeFunction(const engine::Vector2& a, const engine::Vector2& b, const engine::Vector2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

Image Render(const std::vector<Instance>& instances, int width, int height, ViewAngles view,
             Rgba background, int supersample) {
    const ViewTransform transform = MakeView(view);
    const int sw = width * supersample, sh = height * supersample;

    // Fit the projected extent into the picture with a small margin.
    engine::Vector2 low(std::numeric_limits<float>::max()),
        high(std::numeric_limits<float>::lowest());
    for (const auto& instance : instances) {
        for (const auto& p : instance.mesh->positions) {
            const engine::Vector3 v = transform.Apply(p + instance.offset);
            low = glm::min(low, engine::Vector2(v.x, v.y));
            high = glm::max(high, engine::Vector2(v.x, v.y));
        }
    }
    // The bounds still hold their starting values, so there was no vertex to fit.
    if (low.x > high.x) {
        return Image(width, height, background);
    }
    // The lower limit avoids a division by zero when the vertices share one x or one y.
    const engine::Vector2 extent = glm::max(high - low, engine::Vector2(1e-3f));
    // The tighter axis decides, and 0.9 leaves 5% free on either side. An extent of 2 x 1 in 660 x
    // 660 samples gives 0.9 * min(330, 660) = 297, so the drawing is 594 samples wide.
    const float scale = 0.9f * std::min(sw / extent.x, sh / extent.y);
    const engine::Vector2 centre = (low + high) * 0.5f;
    // y is subtracted because rows count downward while world y points up.
    const auto toScreen = [&](const engine::Vector3& v) {
        return engine::Vector2(sw * 0.5f + (v.x - centre.x) * scale,
                               sh * 0.5f - (v.y - centre.y) * scale);
    };

    std::vector<engine::Vector3> color(
        static_cast<std::size_t>(sw) * sh,
        engine::Vector3(background.r, background.g, background.b) / 255.0f);
    std::vector<float> depth(color.size(), std::numeric_limits<float>::max());
    // Light from the upper left, in front of the object.
    const engine::Vector3 light = glm::normalize(engine::Vector3(-0.45f, 0.75f, -0.5f));

    for (const auto& instance : instances) {
        const MeshData& mesh = *instance.mesh;
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const std::uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1],
                                i2 = mesh.indices[t + 2];
            // Normal and colour are read from the first corner alone, so the three corners must
            // share them for the face to be shaded correctly.
            const engine::Vector3 normal = transform.Turn(mesh.normals[i0]);
            if (normal.z >= 0.0f) {
                continue;  // faces away from the camera
            }
            const engine::Vector3 v0 = transform.Apply(mesh.positions[i0] + instance.offset);
            const engine::Vector3 v1 = transform.Apply(mesh.positions[i1] + instance.offset);
            const engine::Vector3 v2 = transform.Apply(mesh.positions[i2] + instance.offset);
            const engine::Vector2 s0 = toScreen(v0), s1 = toScreen(v1), s2 = toScreen(v2);
            const float area = EdgeFunction(s0, s1, s2);
            if (std::fabs(area) < 1e-8f) {
                continue;
            }
            const float light0 = std::max(0.0f, glm::dot(glm::normalize(normal), light));
            const engine::Color& c = mesh.colors[i0];
            // Brightness runs from 0.52 for faces turned away from the light to 1.07 for those
            // facing it; any excess over full white is cut when the samples are averaged.
            const engine::Vector3 shaded =
                engine::Vector3(c.r, c.g, c.b) * (0.52f + 0.55f * light0);

            const int x0 = std::max(0, static_cast<int>(std::floor(std::min({s0.x, s1.x, s2.x}))));
            const int x1 =
                std::min(sw - 1, static_cast<int>(std::ceil(std::max({s0.x, s1.x, s2.x}))));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min({s0.y, s1.y, s2.y}))));
            const int y1 =
                std::min(sh - 1, static_cast<int>(std::ceil(std::max({s0.y, s1.y, s2.y}))));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const engine::Vector2 p(x + 0.5f, y + 0.5f);
                    // Dividing by the signed area makes the weights non-negative inside the
                    // triangle for either winding. Corners (0, 0), (4, 0), (0, 4) with p = (0.5,
                    // 0.5) give 12/16, 2/16 and 2/16, which sum to 1.
                    float w0 = EdgeFunction(s1, s2, p) / area;
                    float w1 = EdgeFunction(s2, s0, p) / area;
                    float w2 = EdgeFunction(s0, s1, p) / area;
                    if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) {
                        continue;
                    }
                    const float z = w0 * v0.z + w1 * v1.z + w2 * v2.z;
                    const std::size_t index = static_cast<std::size_t>(y) * sw + x;
                    // Smaller z is nearer, as the camera looks along +z. On a tie the triangle
                    // drawn first stays.
                    if (z < depth[index]) {
                        depth[index] = z;
                        color[index] = shaded;
                    }
                }
            }
        }
    }

    Image image(width, height, background);
    const float samples = static_cast<float>(supersample * supersample);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            engine::Vector3 sum(0.0f);
            for (int sy = 0; sy < supersample; ++sy) {
                for (int sx = 0; sx < supersample; ++sx) {
                    sum += color[static_cast<std::size_t>(y * supersample + sy) * sw +
                                 x * supersample + sx];
                }
            }
            // The clamp keeps the result within a byte, and adding 0.5 before the cast rounds to
            // nearest.
            const engine::Vector3 average = glm::clamp(sum / samples, 0.0f, 1.0f) * 255.0f;
            image.At(x, y) = {static_cast<std::uint8_t>(average.x + 0.5f),
                              static_cast<std::uint8_t>(average.y + 0.5f),
                              static_cast<std::uint8_t>(average.z + 0.5f), 255};
        }
    }
    return image;
}

}  // namespace content::preview
