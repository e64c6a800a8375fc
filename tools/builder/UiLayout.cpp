/*
 * Builds trees of UI scene objects in code. Root makes the screen-filling top, Element hangs a
 * placed child under a parent, and Image, Text, Caption and Button dress objects made that way;
 * MakePrefab then takes ownership of the finished root. Pictures and the font are fresh asset
 * objects that carry just a resource path, so no pixels or glyphs are loaded here.
 */
#include "tools/builder/UiLayout.h"

#include <utility>

#include "engine/core/EventBinding.h"

#include "tools/builder/UiArt.h"

namespace content::builder::Ui {

std::shared_ptr<engine::Sprite> Sprite(std::string_view name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->SetResourcePath(UiSpritePath(name));
    return sprite;
}

std::shared_ptr<engine::FontAsset> Font() {
    auto font = std::make_shared<engine::FontAsset>();
    font->SetResourcePath(std::string(FONT_PATH));
    return font;
}

Place At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
    return {anchor, anchor, {0.5f, 0.5f}, position, size};
}

// With the anchors on the parent's opposite corners, size is a difference from the parent's size,
// not a size of its own. A margin of 20 gives -40 each way, which the centred pivot splits into 20
// per side.
Place Stretch(float margin) {
    return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-2 * margin, -2 * margin}};
}

static void Lay(engine::SceneObject& object, const Place& place) {
    auto rect = object.AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(place.anchorMin);
    rect->SetAnchorMax(place.anchorMax);
    rect->SetPivot(place.pivot);
    rect->SetSizeDelta(place.size);
    rect->SetAnchoredPosition(place.position);
}

std::unique_ptr<engine::SceneObject> Root(std::string name) {
    auto root = std::make_unique<engine::SceneObject>(std::move(name));
    Lay(*root, Stretch());
    return root;
}

engine::SceneObject& Element(engine::SceneObject& parent, std::string name, const Place& place) {
    auto child = std::make_unique<engine::SceneObject>(std::move(name));
    // The reference is taken before the pointer is moved away; the object itself stays where it
    // is, so callers can go on filling it while the parent owns it.
    engine::SceneObject& object = *child;
    Lay(object, place);
    parent.AdoptDetachedChild(std::move(child));
    return object;
}

engine::Handle<engine::UiImage> Image(engine::SceneObject& object, std::string_view sprite,
                                      engine::Color color, bool raycastTarget) {
    auto image = object.AddComponent<engine::UiImage>();
    if (!sprite.empty()) {
        image->sprite = Sprite(sprite);
    }
    image->color = color;
    image->raycastTarget = raycastTarget;
    return image;
}

engine::Handle<engine::UiText> Text(engine::SceneObject& object, std::string text, int fontSize,
                                    engine::Color color, engine::TextAnchor alignment) {
    auto label = object.AddComponent<engine::UiText>();
    label->text = std::move(text);
    label->font = Font();
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    // A label takes no part in hit testing, so a press on a button's caption is left to the image
    // that is the hit area.
    label->raycastTarget = false;
    return label;
}

engine::Handle<engine::UiText> Caption(engine::SceneObject& parent, std::string text, int fontSize,
                                       engine::Color color, bool shadow) {
    if (shadow) {
        // The shadow's offset grows with the font: size 50 gives a drop of 4, so the shadow sits 2
        // to the right and 4 down. It is added before the label so that it lies behind.
        const float drop = static_cast<float>(fontSize) * 0.06f + 1.0f;
        engine::SceneObject& under = Element(parent, "Shadow", Stretch());
        under.GetComponent<engine::RectTransform>()->SetAnchoredPosition({drop * 0.5f, -drop});
        // The shadow gets a copy of the text; the label below may then move from it. The returned
        // handle is the label's alone.
        Text(under, text, fontSize, {0.0f, 0.0f, 0.0f, 0.28f});
    }
    engine::SceneObject& label = Element(parent, "Text", Stretch());
    return Text(label, std::move(text), fontSize, color);
}

// Adds the face, the button and its click sound to an existing object. It makes no text; a caption
// needs a separate call to Caption.
engine::Handle<engine::Button> Button(engine::SceneObject& object, std::string_view face) {
    auto image = Image(object, face, WHITE, true);
    auto button = object.AddComponent<engine::Button>();
    button->targetGraphic = image;
    // Every press is heard: the sound manager plays the button sound.
    auto click = object.AddComponent<engine::EventBinding>();
    click->source = button;
    click->eventName = "onClick";
    // The receiver is named by strings, which the compiler can't check against the class or its
    // operation.
    click->targetType = "SoundManger";
    click->operation = "PlayButton";
    return button;
}

std::shared_ptr<engine::Prefab> MakePrefab(std::unique_ptr<engine::SceneObject> root,
                                           std::string resourcePath) {
    auto prefab = std::make_shared<engine::Prefab>(std::move(root));
    prefab->SetResourcePath(std::move(resourcePath));
    return prefab;
}

}  // namespace content::builder::Ui
