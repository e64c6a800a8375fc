/*
 * Paints small sky pictures from a fixed table of colours. PaintBackground looks up the name,
 * fills the image row by row with a vertical gradient, then lets Sprinkles blend dots over it, so
 * the gradient has to be complete first. The dots come from a generator seeded by the sky's name,
 * which makes their order of drawing and of random draws part of the picture.
 */
#include "tools/builder/Backgrounds.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/content/Scramble.h"

namespace content::builder {

namespace {

struct Rgb {
    float r, g, b;
};

enum class Sprinkle { None, Stars, Confetti, Bubbles };

struct Sky {
    std::string_view name;
    Rgb top;
    Rgb horizon;  // the light band two fifths up from the bottom
    Rgb bottom;
    Sprinkle sprinkle;
};

// Each name here is both the key PaintBackground searches for and the seed of the sky's dots, so
// renaming an entry also moves its stars, confetti or bubbles.
constexpr std::array SKIES = {
    Sky{"sky_city",
        {0.42f, 0.55f, 0.78f},
        {0.95f, 0.78f, 0.62f},
        {0.55f, 0.52f, 0.62f},
        Sprinkle::None},
    Sky{"sky_day",
        {0.35f, 0.62f, 0.95f},
        {0.82f, 0.92f, 1.0f},
        {0.62f, 0.80f, 0.98f},
        Sprinkle::None},
    Sky{"sky_desert",
        {0.55f, 0.72f, 0.92f},
        {1.0f, 0.88f, 0.62f},
        {0.95f, 0.74f, 0.46f},
        Sprinkle::None},
    Sky{"sky_meadow",
        {0.45f, 0.72f, 0.98f},
        {0.90f, 0.97f, 1.0f},
        {0.70f, 0.88f, 0.62f},
        Sprinkle::None},
    Sky{"sky_night",
        {0.05f, 0.07f, 0.20f},
        {0.22f, 0.22f, 0.45f},
        {0.10f, 0.12f, 0.28f},
        Sprinkle::Stars},
    Sky{"sky_party",
        {0.62f, 0.38f, 0.85f},
        {1.0f, 0.72f, 0.82f},
        {0.95f, 0.55f, 0.62f},
        Sprinkle::Confetti},
    Sky{"sky_pond",
        {0.50f, 0.78f, 0.88f},
        {0.88f, 0.98f, 0.92f},
        {0.45f, 0.72f, 0.62f},
        Sprinkle::None},
    Sky{"sky_sea",
        {0.30f, 0.62f, 0.90f},
        {0.85f, 0.95f, 1.0f},
        {0.18f, 0.48f, 0.72f},
        Sprinkle::Bubbles},
    Sky{"sky_snow",
        {0.62f, 0.72f, 0.85f},
        {0.95f, 0.97f, 1.0f},
        {0.85f, 0.90f, 0.96f},
        Sprinkle::Stars},
    Sky{"sky_space",
        {0.02f, 0.02f, 0.08f},
        {0.18f, 0.10f, 0.32f},
        {0.04f, 0.04f, 0.14f},
        Sprinkle::Stars},
};

Rgb Mix(const Rgb& a, const Rgb& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Clamping comes before the scaling, so a value outside 0 to 1 saturates instead of wrapping
// around in the byte.
std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Smooth from the top through the horizon band to the bottom.
Rgb SkyAt(const Sky& sky, float fromTop) {
    constexpr float HORIZON = 0.6f;
    if (fromTop < HORIZON) {
        const float t = fromTop / HORIZON;
        // Squaring t keeps the top colour for longer: at fromTop 0.3, t is 0.5 and only a quarter
        // of the horizon colour is mixed in.
        return Mix(sky.top, sky.horizon, t * t);
    }
    const float t = (fromTop - HORIZON) / (1.0f - HORIZON);
    // The square root leaves the horizon colour quickly: at fromTop 0.7, t is 0.25 and the mix is
    // already halfway to the bottom colour.
    return Mix(sky.horizon, sky.bottom, std::sqrt(t));
}

void Dot(engine::Image& image, int cx, int cy, int radius, const Rgb& color, float alpha) {
    for (int y = cy - radius; y <= cy + radius; ++y) {
        for (int x = cx - radius; x <= cx + radius; ++x) {
            // Dots may be centred near an edge, so the pixels that fall outside the picture are
            // skipped.
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
                continue;
            }
            // The extra half pixel keeps the divisor above zero for radius 0, which paints just
            // the centre pixel at full alpha. With radius 1 the divisor is 1.5, so a direct
            // neighbour has d of about 0.67 and gets about 0.56 of alpha, and a diagonal one about
            // 0.11.
            const float d = std::hypot(float(x - cx), float(y - cy)) / (radius + 0.5f);
            if (d > 1.0f) {
                continue;
            }
            const float a = alpha * (1.0f - d * d);
            const engine::Rgba8 old = image.At(x, y);
            const Rgb base{old.r / 255.0f, old.g / 255.0f, old.b / 255.0f};
            const Rgb mixed = Mix(base, color, a);
            image.Set(x, y, {Channel(mixed.r), Channel(mixed.g), Channel(mixed.b), 255});
        }
    }
}

void Sprinkles(engine::Image& image, const Sky& sky) {
    // Seeded by the name, so a rebuild paints the same picture.
    std::uint64_t seed = 1469598103934665603ull;
    for (char c : sky.name) {
        // The cast gives the same seed whether plain char is signed or not.
        seed = (seed ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    SplitMix64 random(seed);
    auto below = [&](int bound) { return static_cast<int>(random.Below(bound)); };
    switch (sky.sprinkle) {
        case Sprinkle::None:
            break;
        case Sprinkle::Stars:
            for (int i = 0; i < 90; ++i) {
                // Stars stay in the upper two thirds, rows 0 to 319 of 480. About one in three has
                // radius 1, the others are single pixels, and their alpha runs from 0.5 to 0.99.
                const int y = below(image.height * 2 / 3);
                Dot(image, below(image.width), y, below(3) == 0 ? 1 : 0, {1, 1, 0.92f},
                    0.5f + below(50) / 100.0f);
            }
            break;
        case Sprinkle::Confetti: {
            const Rgb colors[] = {{1, 0.9f, 0.4f}, {0.5f, 0.9f, 1}, {1, 1, 1}, {0.7f, 1, 0.6f}};
            for (int i = 0; i < 70; ++i) {
                Dot(image, below(image.width), below(image.height), 1 + below(2), colors[below(4)],
                    0.7f);
            }
            break;
        }
        case Sprinkle::Bubbles:
            for (int i = 0; i < 25; ++i) {
                // Bubbles keep their centres in the lower half, rows 240 to 479, with radii from 2
                // to 5.
                const int y = image.height / 2 + below(image.height / 2);
                Dot(image, below(image.width), y, 2 + below(4), {0.9f, 0.97f, 1}, 0.35f);
            }
            break;
    }
}

}  // namespace

std::vector<std::string> BackgroundNames() {
    std::vector<std::string> names;
    for (const Sky& sky : SKIES) {
        names.emplace_back(sky.name);
    }
    return names;
}

std::optional<engine::Image> PaintBackground(std::string_view name) {
    const auto sky = std::find_if(SKIES.begin(), SKIES.end(),
                                  [&](const Sky& entry) { return entry.name == name; });
    if (sky == SKIES.end()) {
        return std::nullopt;
    }
    engine::Image image(BACKGROUND_WIDTH, BACKGROUND_HEIGHT);
    for (int y = 0; y < image.height; ++y) {
        // Row 0 is the top of the picture. Dividing by height - 1 makes the last row exactly 1, so
        // it gets the pure bottom colour.
        const Rgb color = SkyAt(*sky, static_cast<float>(y) / (image.height - 1));
        for (int x = 0; x < image.width; ++x) {
            image.Set(x, y, {Channel(color.r), Channel(color.g), Channel(color.b), 255});
        }
    }
    Sprinkles(image, *sky);
    return image;
}

}  // namespace content::builder
