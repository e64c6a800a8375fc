/*
 * A plain constexpr value type for RGBA colours, usable in constant expressions; its operations
 * return new colours and leave their inputs unchanged.
 */
#pragma once

namespace engine {

// Linear colour with alpha, each channel a float (normally 0..1).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;

    // Component-wise interpolation, t clamped to 0..1.
    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        // Out-of-range t is held at the ends: t = 1.5 gives k = 1. With t = 0.25, a channel going
        // from 0.2 to 0.6 comes out near 0.3.
        const float k = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return {from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k,
                from.b + (to.b - from.b) * k, from.a + (to.a - from.a) * k};
    }
};

}  // namespace engine
