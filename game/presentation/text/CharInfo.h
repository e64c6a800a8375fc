#pragma once

#include <memory>
#include <string>

#include "engine/assets/Prefab.h"
#include "engine/core/FieldVisitor.h"

namespace game {

// One entry of the glyph table: the character and the glyph asset that draws it (a scene
// object with a mesh and a renderer).
struct CharInfo {
    char16_t number = 0;
    std::shared_ptr<engine::Prefab> meshFilterPrefab;

    // Content writes the character as a one-character text.
    void Visit(engine::FieldVisitor& v);
};

// UTF-8 to 16-bit characters; characters beyond 16 bits and broken bytes become U+FFFD.
std::u16string DecodeUtf8(const std::string& text);
std::string EncodeUtf8(char16_t character);

}  // namespace game
