/*
 * Builds a Sprite from its JSON description. The texture is loaded first, because both the default
 * rectangle and the bounds check need its size; the optional fields then replace defaults one by
 * one. The first bad field logs an error under its JSON path and ends the load with nullptr, so a
 * half-read sprite is never returned.
 */
#include "engine/assets/SpriteFile.h"

#include "engine/assets/Resources.h"

namespace engine {

namespace {

// Accepts only an array of exactly count numbers. Values are stored as they are read, so out may
// be partly overwritten when this returns false.
bool ReadNumbers(const Json& value, size_t count, float* out) {
    if (!value.is_array() || value.size() != count) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) {
            return false;
        }
        out[i] = value[i].get<float>();
    }
    return true;
}

}  // namespace

std::shared_ptr<Sprite> LoadSpriteFile(const AssetFile& file) {
    auto json = ReadJsonFile(file);
    if (!json) {
        return nullptr;
    }
    if (!json->is_object()) {
        file.Error("", R"(expected a sprite: {"texture": "...", ...})");
        return nullptr;
    }
    auto textureName = json->find("texture");
    if (textureName == json->end() || !textureName->is_string()) {
        file.Error("/texture", "expected the texture's resource path");
        return nullptr;
    }
    std::string error;
    auto asset =
        Resources::LoadForReference(textureName->get<std::string>(), typeid(Texture), error);
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::dynamic_pointer_cast<Texture>(asset);
    // The cast gives null both when nothing was loaded and when the asset is of another type; an
    // empty error tells the second case.
    if (!sprite->texture) {
        file.Error("/texture", error.empty()
                                   ? "'" + textureName->get<std::string>() + "' is not a texture"
                                   : error);
        return nullptr;
    }
    const auto& texture = *sprite->texture;
    sprite->rect = {0.0f, 0.0f, static_cast<float>(texture.width),
                    static_cast<float>(texture.height)};
    float f[4];
    if (auto it = json->find("rect"); it != json->end()) {
        if (!ReadNumbers(*it, 4, f) || f[2] <= 0.0f || f[3] <= 0.0f) {
            file.Error("/rect", "expected [x, y, width, height] with a positive size");
            return nullptr;
        }
        // Touching the edge is allowed: in a texture 64 wide, x 48 with width 16 ends at 64 and
        // passes, while x 49 ends at 65 and fails.
        if (f[0] < 0.0f || f[1] < 0.0f || f[0] + f[2] > texture.width ||
            f[1] + f[3] > texture.height) {
            file.Error("/rect", "the rectangle is outside the " + std::to_string(texture.width) +
                                    " x " + std::to_string(texture.height) + " texture");
            return nullptr;
        }
        sprite->rect = {f[0], f[1], f[2], f[3]};
    }
    if (auto it = json->find("pivot"); it != json->end()) {
        // The pivot has no range check, so it may lie outside the rectangle.
        if (!ReadNumbers(*it, 2, f)) {
            file.Error("/pivot", "expected [x, y] as fractions of the rectangle");
            return nullptr;
        }
        sprite->pivot = {f[0], f[1]};
    }
    if (auto it = json->find("pixelsPerUnit"); it != json->end()) {
        // Zero must be refused because Sprite::Size divides by this value.
        if (!it->is_number() || it->get<float>() <= 0.0f) {
            file.Error("/pixelsPerUnit", "expected a positive number");
            return nullptr;
        }
        sprite->pixelsPerUnit = it->get<float>();
    }
    return sprite;
}

}  // namespace engine
