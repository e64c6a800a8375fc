#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/GpuTexture.h"
#include "engine/render/ImmediateGeometry.h"

namespace engine {

namespace {

// Emits the point at fractions t of the quad's rectangle (and uv rectangle).
class QuadMapper {
  public:
    QuadMapper(const UiQuad& quad, ImmediateGeometry& out) : quad(quad), out(out) {}

    std::uint32_t Emit(const Vector2& t) {
        const Vector4 local(quad.rect.x + t.x * quad.rect.width,
                            quad.rect.y + t.y * quad.rect.height, 0.0f, 1.0f);
        const Vector4 placed = quad.transform * local;
        const Vector2 uv(quad.uv.x + t.x * quad.uv.width, quad.uv.y + t.y * quad.uv.height);
        out.vertices.push_back({Vector3(placed), quad.color, uv});
        return static_cast<std::uint32_t>(out.vertices.size() - 1);
    }

    void Rectangle(const Vector2& from, const Vector2& to) {
        const std::uint32_t a = Emit(from);
        const std::uint32_t b = Emit({to.x, from.y});
        const std::uint32_t c = Emit(to);
        const std::uint32_t d = Emit({from.x, to.y});
        out.indices.insert(out.indices.end(), {a, b, c, a, c, d});
    }

  private:
    const UiQuad& quad;
    ImmediateGeometry& out;
};

// The point where a ray from the centre at the given angle leaves the unit square, in
// fractions of the square: the radial fill sweeps evenly in the image's own space.
Vector2 SquareEdgePoint(float degrees) {
    const float radians = degrees * Math::DEG_TO_RAD;
    const Vector2 direction(std::cos(radians), std::sin(radians));
    const float reach = std::max(std::abs(direction.x), std::abs(direction.y));
    return Vector2(0.5f) + direction / reach * 0.5f;
}

void AppendRadial(QuadMapper& mapper, const UiQuad& quad, float amount, ImmediateGeometry& out) {
    static constexpr std::array<float, 4> ORIGIN_DEGREES{270.0f, 0.0f, 90.0f, 180.0f};
    const int origin = std::clamp(quad.fillOrigin, 0, 3);
    const float start = ORIGIN_DEGREES[static_cast<std::size_t>(origin)];
    const float turn = quad.fillClockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360.0f;

    // Boundary points in sweep order: start, the corners passed on the way, end. Every
    // origin is the middle of an edge, so the corners lie 45, 135, 225 and 315 degrees on.
    std::array<float, 6> steps{};
    std::size_t count = 0;
    steps[count++] = 0.0f;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        if (corner < sweep) {
            steps[count++] = corner;
        }
    }
    steps[count++] = sweep;

    const std::uint32_t centre = mapper.Emit(Vector2(0.5f));
    std::uint32_t previous = mapper.Emit(SquareEdgePoint(start));
    for (std::size_t i = 1; i < count; ++i) {
        const std::uint32_t next = mapper.Emit(SquareEdgePoint(start + turn * steps[i]));
        out.indices.insert(out.indices.end(), {centre, previous, next});
        previous = next;
    }
}

}  // namespace

bool HidesTarget(const UiQuad& quad, int width, int height) {
    const bool opaqueTexture = quad.texture == nullptr || quad.texture->Opaque();
    const bool whole = quad.fill == FillMethod::None || quad.fillAmount >= 1.0f;
    if (!opaqueTexture || !whole || quad.color.a < 1.0f) {
        return false;
    }
    // Moved and scaled (not turned, sheared or pushed out of the depth range) it is still a
    // rectangle of the target.
    const Matrix4& m = quad.transform;
    if (m[0][1] != 0.0f || m[1][0] != 0.0f || m[0][2] != 0.0f || m[1][2] != 0.0f ||
        m[0][3] != 0.0f || m[1][3] != 0.0f || m[3][3] != 1.0f || std::abs(m[3][2]) > 1.0f) {
        return false;
    }
    const Vector4 a = m * Vector4(quad.rect.x, quad.rect.y, 0.0f, 1.0f);
    const Vector4 b =
        m * Vector4(quad.rect.x + quad.rect.width, quad.rect.y + quad.rect.height, 0.0f, 1.0f);
    return std::min(a.x, b.x) <= 0.0f && std::min(a.y, b.y) <= 0.0f &&
           std::max(a.x, b.x) >= static_cast<float>(width) &&
           std::max(a.y, b.y) >= static_cast<float>(height);
}

void AppendUiQuad(const UiQuad& quad, ImmediateGeometry& out) {
    QuadMapper mapper(quad, out);
    const float amount = quad.fill == FillMethod::None ? 1.0f : quad.fillAmount;
    if (!(amount > 0.0f)) {
        return;
    }
    if (amount >= 1.0f) {
        mapper.Rectangle({0, 0}, {1, 1});
        return;
    }
    switch (quad.fill) {
        case FillMethod::Horizontal:
            if (quad.fillOrigin == FILL_ORIGIN_RIGHT) {
                mapper.Rectangle({1.0f - amount, 0}, {1, 1});
            } else {
                mapper.Rectangle({0, 0}, {amount, 1});
            }
            break;
        case FillMethod::Vertical:
            if (quad.fillOrigin == FILL_ORIGIN_TOP) {
                mapper.Rectangle({0, 1.0f - amount}, {1, 1});
            } else {
                mapper.Rectangle({0, 0}, {1, amount});
            }
            break;
        case FillMethod::Radial360:
            AppendRadial(mapper, quad, amount, out);
            break;
        case FillMethod::None:
            break;
    }
}

}  // namespace engine
