/*
 * Builds in memory the materials that chunks refer to, each stamped with its resource path; the
 * backgrounds and decorations maps come back empty.
 */
#include "tools/builder/SharedAssets.h"

#include "engine/render/MaterialProperties.h"
#include "game/board/ObjectPart.h"
#include "tools/builder/AssetPaths.h"
#include "tools/builder/Tuning.h"

namespace content::builder {

namespace {

std::shared_ptr<engine::Material> LitMaterial(std::string_view path) {
    auto material = std::make_shared<engine::Material>();
    material->shader = "Lit";
    material->SetColor(engine::COLOR_PROPERTY, engine::Color::White());
    material->SetResourcePath(std::string(path));
    return material;
}

}  // namespace

SharedAssets MakeSharedMaterials() {
    SharedAssets shared;
    shared.partMaterial = std::make_shared<engine::Material>();
    shared.partMaterial->shader = "Part";
    shared.partMaterial->SetColor(engine::COLOR_PROPERTY, engine::Color::White());
    shared.partMaterial->SetFloat(game::ObjectPart::FACTOR_SHADER_ID, 1.0f);
    shared.partMaterial->SetColor(game::ObjectPart::UNFILLED_COLOR_SHADER_ID, UnfilledPartColor());
    shared.partMaterial->SetResourcePath(std::string(PART_MATERIAL_PATH));
    // These three differ only in path, but each is its own object so that a reference to one
    // resolves to its own asset.
    shared.objectMaterial = LitMaterial(OBJECT_MATERIAL_PATH);
    shared.groundMaterial = LitMaterial(GROUND_MATERIAL_PATH);
    shared.decorationMaterial = LitMaterial(DECORATION_MATERIAL_PATH);
    return shared;
}

// Sets the path and nothing else: no picture is loaded, so the sprite can stand in a reference but
// has no pixels to draw.
std::shared_ptr<engine::Sprite> BackgroundSpriteReference(const std::string& name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->SetResourcePath(BackgroundPathOf(name));
    return sprite;
}

}  // namespace content::builder
