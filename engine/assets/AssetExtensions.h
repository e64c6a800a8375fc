#pragma once

namespace engine {

// File extensions of the content kinds; a resource path plus one of these is the file.
inline constexpr const char* PREFAB_EXTENSION = ".prefab.json";
inline constexpr const char* SCENE_EXTENSION = ".scene.json";
inline constexpr const char* SETTINGS_EXTENSION = ".asset.json";
// Binary, what the content tool writes; the JSON form is for meshes made or read by hand.
inline constexpr const char* MESH_EXTENSION = ".mesh";
inline constexpr const char* MESH_JSON_EXTENSION = ".mesh.json";
inline constexpr const char* MATERIAL_EXTENSION = ".mat.json";
inline constexpr const char* SPRITE_EXTENSION = ".sprite.json";
inline constexpr const char* PNG_EXTENSION = ".png";
inline constexpr const char* TEXT_EXTENSION = ".txt";
inline constexpr const char* JSON_TEXT_EXTENSION = ".json";
inline constexpr const char* FONT_EXTENSION = ".ttf";

}  // namespace engine
