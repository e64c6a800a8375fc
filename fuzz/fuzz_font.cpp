// Fonts: the table check, then, for a font that passes it, stb_truetype laying out and
// drawing text the way the game does.
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "engine/render/Font.h"
#include "engine/render/FontValidation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    fuzz::Silence();
    if (!engine::ValidateFont(std::span<const std::uint8_t>(data, size)).empty()) {
        return 0;
    }
    const engine::AssetFile file = fuzz::WriteInput("Fonts/Fuzz", ".ttf", data, size);
    if (const auto font = engine::Font::Load(file.path, 24)) {
        font->Measure("Piecewise AVAW 0123");
        font->Rasterize("Piecewise\nAVAW 0123 \xc3\xa9\xe2\x82\xac", engine::TextAlignment::Center);
    }
    return 0;
}
