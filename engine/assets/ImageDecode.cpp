#include "engine/assets/ImageDecode.h"

#include <spng.h>

#include <memory>

// PNG through libspng: it checks every chunk length against the bytes present and inflates
// into the one buffer sized from the header, so what a file can make us allocate is bounded
// by the limits below before any pixel is decoded.
namespace engine {
namespace {

// Text, colour profiles and the like: the game reads none, a bad file must not make us hold
// megabytes of them.
constexpr std::size_t MAX_CHUNK_BYTES = 1 << 20;
constexpr std::size_t MAX_CACHED_CHUNK_BYTES = 4 << 20;

struct ContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

std::string Problem(int code) {
    return std::string("cannot decode the picture (") + spng_strerror(code) + ")";
}

}  // namespace

std::optional<DecodedPixels> DecodeImagePixels(std::span<const std::uint8_t> bytes,
                                               std::string& error) {
    if (bytes.empty()) {
        error = "the file is empty";
        return std::nullopt;
    }
    const std::unique_ptr<spng_ctx, ContextFree> context(spng_ctx_new(0));
    if (!context) {
        error = "cannot decode the picture (out of memory)";
        return std::nullopt;
    }
    spng_ctx* png = context.get();
    spng_set_chunk_limits(png, MAX_CHUNK_BYTES, MAX_CACHED_CHUNK_BYTES);
    if (int code = spng_set_png_buffer(png, bytes.data(), bytes.size())) {
        error = Problem(code);
        return std::nullopt;
    }
    spng_ihdr header{};
    if (int code = spng_get_ihdr(png, &header)) {
        error = Problem(code);
        return std::nullopt;
    }
    if (header.width > static_cast<std::uint32_t>(MAX_IMAGE_SIZE) ||
        header.height > static_cast<std::uint32_t>(MAX_IMAGE_SIZE)) {
        error = "the picture is " + std::to_string(header.width) + "x" +
                std::to_string(header.height) + ", larger than " + std::to_string(MAX_IMAGE_SIZE) +
                " on a side";
        return std::nullopt;
    }
    std::size_t size = 0;
    if (int code = spng_decoded_image_size(png, SPNG_FMT_RGBA8, &size)) {
        error = Problem(code);
        return std::nullopt;
    }
    DecodedPixels pixels;
    pixels.width = static_cast<int>(header.width);
    pixels.height = static_cast<int>(header.height);
    pixels.rgba.resize(size);
    if (int code = spng_decode_image(png, pixels.rgba.data(), pixels.rgba.size(), SPNG_FMT_RGBA8,
                                     SPNG_DECODE_TRNS)) {
        error = Problem(code);
        return std::nullopt;
    }
    return pixels;
}

}  // namespace engine
