/*
 * Connects file extensions to the functions that turn such a file into an asset. Textures, text
 * and fonts have their small loaders here, while the other kinds are read by loaders from their
 * own headers. Each registration hands Resources an extension, a loader and, where the extension
 * stands for one asset type, that type. A loader here returns nullptr after the reason has been
 * logged.
 */
#include "engine/assets/EngineAssetLoaders.h"

#include "engine/assets/AssetExtensions.h"
#include "engine/assets/BinaryMeshFile.h"
#include "engine/assets/FontAsset.h"
#include "engine/assets/ImageDecode.h"
#include "engine/assets/MaterialFile.h"
#include "engine/assets/MeshFile.h"
#include "engine/assets/PrefabFile.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SettingsFile.h"
#include "engine/assets/SpriteFile.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"

namespace engine {

namespace {

// Decoding reads from `bytes`, so it has to finish before KeepEncoded takes that buffer over. The
// texture ends up with both the decoded pixels and the encoded file.
std::shared_ptr<Asset> LoadTexture(const AssetFile& file) {
    auto bytes = ReadFileBytes(file);
    if (!bytes) {
        return nullptr;
    }
    std::string error;
    auto pixels = DecodeImagePixels(*bytes, error);
    if (!pixels) {
        file.Error("", error);
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->width = pixels->width;
    texture->height = pixels->height;
    texture->pixels = std::move(pixels->rgba);
    texture->KeepEncoded(std::move(*bytes));
    if (!Resources::KeepsDecodedPixels()) {
        // Decoded above to report a bad file now, not at draw; kept for this frame's upload.
        Resources::HoldFreshPixels(texture);
    }
    return texture;
}

// Serves .txt and plain .json alike. The content is not parsed, so malformed JSON still loads as
// text, and an empty file gives an empty asset rather than nullptr.
std::shared_ptr<Asset> LoadText(const AssetFile& file) {
    auto text = ReadFileText(file);
    return text ? std::make_shared<TextAsset>(std::move(*text)) : nullptr;
}

// Only stores the path and does not open the file, so a missing or damaged font is not noticed
// here.
std::shared_ptr<Asset> LoadFont(const AssetFile& file) {
    return std::make_shared<FontAsset>(file.path);
}

}  // namespace

// The type pointers may be kept for as long as the program runs, because type_info objects live
// until it ends.
void RegisterEngineAssetLoaders() {
    Resources::RegisterLoader(
        PREFAB_EXTENSION, [](const AssetFile& file) { return LoadPrefabFile(file); },
        &typeid(Prefab));
    // Settings assets are of many types: no preference.
    Resources::RegisterLoader(SETTINGS_EXTENSION,
                              [](const AssetFile& file) { return LoadSettingsFile(file); });
    Resources::RegisterLoader(MESH_EXTENSION, LoadBinaryMeshFile, &typeid(Mesh));
    Resources::RegisterLoader(MESH_JSON_EXTENSION, LoadMeshFile, &typeid(Mesh));
    Resources::RegisterLoader(MATERIAL_EXTENSION, LoadMaterialFile, &typeid(Material));
    Resources::RegisterLoader(SPRITE_EXTENSION, LoadSpriteFile, &typeid(Sprite));
    Resources::RegisterLoader(PNG_EXTENSION, LoadTexture, &typeid(Texture));
    Resources::RegisterLoader(TEXT_EXTENSION, LoadText, &typeid(TextAsset));
    Resources::RegisterLoader(JSON_TEXT_EXTENSION, LoadText, &typeid(TextAsset));
    Resources::RegisterLoader(FONT_EXTENSION, LoadFont, &typeid(FontAsset));
}

}  // namespace engine
