#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class GpuTexture;

// The built-in shaders a mesh can be drawn with.
enum class ShaderKind {
    // Vertex colour x _Color x _MainTex, one directional light plus ambient, alpha.
    Lit,
    // The object part look: unfilled colour at _Factor 0, the part's own (vertex colour x
    // _Color x _MainTex) at 1, blended between; lit like Lit.
    Part,
    // Vertex colour x _Color x _MainTex, no light.
    Unlit,
};

inline constexpr std::string_view COLOR_PROPERTY = "_Color";                   // white
inline constexpr std::string_view MAIN_TEXTURE_PROPERTY = "_MainTex";          // white
inline constexpr std::string_view FACTOR_PROPERTY = "_Factor";                 // 1
inline constexpr std::string_view UNFILLED_COLOR_PROPERTY = "_UnFilledColor";  // white

// Named shader inputs of one material: floats, colours and textures. A shader reads the
// names it knows (defaults above when unset) and ignores the others.
class MaterialProperties {
  public:
    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, const Color& value);
    // A null texture removes the entry (the shader then samples white).
    void SetTexture(std::string_view name, std::shared_ptr<const GpuTexture> texture);

    std::optional<float> GetFloat(std::string_view name) const;
    std::optional<Color> GetColor(std::string_view name) const;
    const GpuTexture* GetTexture(std::string_view name) const;

    const std::vector<std::pair<std::string, float>>& Floats() const { return floats; }
    const std::vector<std::pair<std::string, Color>>& Colors() const { return colors; }
    const std::vector<std::pair<std::string, std::shared_ptr<const GpuTexture>>>& Textures() const {
        return textures;
    }

    friend bool operator==(const MaterialProperties&, const MaterialProperties&) = default;

  private:
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, Color>> colors;
    std::vector<std::pair<std::string, std::shared_ptr<const GpuTexture>>> textures;
};

}  // namespace engine
