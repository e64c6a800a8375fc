#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/FontAsset.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace content::builder {

// Small helpers for laying out the UI content: elements in canvas units of the
// 1080 x 1920 reference screen, the bundled font and the UI pictures by name.
namespace Ui {

inline constexpr std::string_view FONT_PATH = "Fonts/Comfortaa-Bold";

// The house colours the pictures use as well.
inline const engine::Color CREAM{1.0f, 0.973f, 0.925f, 1.0f};
inline const engine::Color BROWN{0.478f, 0.353f, 0.227f, 1.0f};
inline const engine::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline const engine::Color SHADOW{0.0f, 0.0f, 0.0f, 0.45f};
inline const engine::Color DIM{0.08f, 0.06f, 0.12f, 0.55f};

// An asset that is only named (the prefab file keeps the resource path).
std::shared_ptr<engine::Sprite> Sprite(std::string_view name);
std::shared_ptr<engine::FontAsset> Font();

struct Place {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 position{0.0f, 0.0f};
    engine::Vector2 size{100.0f, 100.0f};
};
// A fixed-size element at an anchor point (0..1 of the parent).
Place At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
// Fills the parent, inset by margin on every side.
Place Stretch(float margin = 0.0f);

// A root element of a UI prefab, filling the screen.
std::unique_ptr<engine::SceneObject> Root(std::string name);
engine::SceneObject& Element(engine::SceneObject& parent, std::string name, const Place& place);
engine::Handle<engine::UiImage> Image(engine::SceneObject& object, std::string_view sprite,
                                      engine::Color color = WHITE, bool raycastTarget = false);
engine::Handle<engine::UiText> Text(
    engine::SceneObject& object, std::string text, int fontSize, engine::Color color = WHITE,
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A text child filling the element, with a soft drop shadow behind it.
engine::Handle<engine::UiText> Caption(engine::SceneObject& parent, std::string text, int fontSize,
                                       engine::Color color = WHITE, bool shadow = true);
// A button face with a caption; the image is the button's hit area.
engine::Handle<engine::Button> Button(engine::SceneObject& object, std::string_view face);

std::shared_ptr<engine::Prefab> MakePrefab(std::unique_ptr<engine::SceneObject> root,
                                           std::string resourcePath);

}  // namespace Ui

}  // namespace content::builder
