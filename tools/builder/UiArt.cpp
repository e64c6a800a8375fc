/*
 * Turns the UI's SVG sources into pixel images. FindUiArt lists the sources by name, RenderSvg
 * draws one with librsvg onto a cairo surface and converts the result to the engine's pixel
 * layout, and UiSpritePath maps such a name to a resource path. The functions share no state.
 * Objects from the C libraries are held by unique_ptr with the deleters below, so an early return
 * releases them too.
 */
#include "tools/builder/UiArt.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace content::builder {

namespace {

constexpr int MAX_SIDE = 4096;

struct GObjectDeleter {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};

// Takes over the error: the text is copied out before g_error_free, and the caller's pointer
// dangles afterwards, so both callers return at once. A null error or one without text gives the
// fallback.
std::string TakeMessage(GError* gerror, const char* fallback) {
    std::string message = gerror && gerror->message ? gerror->message : fallback;
    if (gerror) {
        g_error_free(gerror);
    }
    return message;
}

}  // namespace

std::vector<UiArtSource> FindUiArt(const std::filesystem::path& sourcesDir) {
    std::vector<UiArtSource> found;
    const auto folder = sourcesDir / UI_SOURCES_FOLDER;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return found;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            found.push_back({entry.path().stem().string(), entry.path()});
        }
    }
    // Directory iteration has no defined order; sorting keeps the result the same from run to run.
    std::sort(found.begin(), found.end(),
              [](const UiArtSource& a, const UiArtSource& b) { return a.name < b.name; });
    return found;
}

std::optional<engine::Image> RenderSvg(const std::filesystem::path& file, std::string& error) {
    GError* gerror = nullptr;
    std::unique_ptr<RsvgHandle, GObjectDeleter> handle(
        rsvg_handle_new_from_file(file.c_str(), &gerror));
    if (!handle) {
        error = file.string() + ": " + TakeMessage(gerror, "not an SVG picture");
        return std::nullopt;
    }
    double width = 0.0, height = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) || width < 1.0 ||
        height < 1.0 || width > MAX_SIDE || height > MAX_SIDE) {
        error = file.string() + ": needs a width and a height in pixels between 1 and " +
                std::to_string(MAX_SIDE);
        return std::nullopt;
    }
    // The range was checked before rounding, and the result still lies within 1 to MAX_SIDE
    // because both limits are whole numbers: 24.5 becomes 25.
    const int w = static_cast<int>(std::lround(width));
    const int h = static_cast<int>(std::lround(height));
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(surface.get()));
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(w), static_cast<double>(h)};
    if (!rsvg_handle_render_document(handle.get(), context.get(), &viewport, &gerror)) {
        error = file.string() + ": " + TakeMessage(gerror, "could not be drawn");
        return std::nullopt;
    }
    // Pending drawing must reach the surface's memory before the pixels are read directly.
    cairo_surface_flush(surface.get());

    // Cairo keeps premultiplied native-endian ARGB words; images are straight RGBA bytes.
    engine::Image image(w, h);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t word;
            std::memcpy(&word, data + y * stride + x * 4, sizeof word);
            const unsigned a = word >> 24;
            // Undoes the premultiplication, rounded to nearest: with a = 128, c = 64 gives (16320
            // + 64) / 128 = 128. Alpha 0 is answered first because it would divide by zero, and
            // min keeps the result within a byte.
            auto straight = [a](unsigned c) -> std::uint8_t {
                return a == 0 ? 0
                              : static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a));
            };
            image.Set(x, y,
                      {straight((word >> 16) & 0xff), straight((word >> 8) & 0xff),
                       straight(word & 0xff), static_cast<std::uint8_t>(a)});
        }
    }
    return image;
}

std::string UiSpritePath(std::string_view name) {
    return std::string(UI_ART_FOLDER) + "/" + std::string(name);
}

}  // namespace content::builder
