#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/core/Asset.h"
#include "engine/core/Color.h"

namespace engine {

// A shader by name with named float, colour and texture properties. Shared by every
// renderer that uses it; Copy makes one a renderer can own and change alone.
class Material : public Asset {
  public:
    std::string shader = "Lit";
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
    // Drawn after opaque materials, back to front, blended.
    bool transparent = false;

    bool HasProperty(std::string_view name) const {
        return floats.contains(name) || colors.contains(name) || textures.contains(name);
    }
    float GetFloat(std::string_view name, float fallback = 0.0f) const {
        auto it = floats.find(name);
        return it == floats.end() ? fallback : it->second;
    }
    void SetFloat(std::string_view name, float value) { floats[std::string(name)] = value; }
    Color GetColor(std::string_view name, Color fallback = Color::White()) const {
        auto it = colors.find(name);
        return it == colors.end() ? fallback : it->second;
    }
    void SetColor(std::string_view name, const Color& value) { colors[std::string(name)] = value; }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const {
        auto it = textures.find(name);
        return it == textures.end() ? nullptr : it->second;
    }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
        textures[std::string(name)] = std::move(value);
    }

    // A run-time copy with the same shader and properties and no resource path.
    std::shared_ptr<Material> Copy() const {
        auto copy = std::make_shared<Material>();
        copy->shader = shader;
        copy->floats = floats;
        copy->colors = colors;
        copy->textures = textures;
        copy->transparent = transparent;
        return copy;
    }
};

}  // namespace engine
