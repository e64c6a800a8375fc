#pragma once

#include <memory>

#include "engine/assets/Texture.h"
#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace engine {

// A rectangle in texture pixels; x and y from the bottom left of the texture.
struct SpriteRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const SpriteRect&, const SpriteRect&) = default;
};

// A picture cut from a texture: the rectangle, the pivot as a fraction of the rectangle
// (0.5, 0.5 is its centre) and how many texture pixels make one world unit.
class Sprite : public Asset {
  public:
    std::shared_ptr<Texture> texture;
    SpriteRect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    // Size in world units.
    Vector2 Size() const { return Vector2(rect.width, rect.height) / pixelsPerUnit; }
    // The rectangle in texture coordinates (0..1, v up): bottom left and top right.
    Vector2 UvMin() const;
    Vector2 UvMax() const;
};

inline Vector2 Sprite::UvMin() const {
    if (!texture || texture->width <= 0 || texture->height <= 0) {
        return {0.0f, 0.0f};
    }
    return {rect.x / texture->width, rect.y / texture->height};
}

inline Vector2 Sprite::UvMax() const {
    if (!texture || texture->width <= 0 || texture->height <= 0) {
        return {1.0f, 1.0f};
    }
    return {(rect.x + rect.width) / texture->width, (rect.y + rect.height) / texture->height};
}

}  // namespace engine
