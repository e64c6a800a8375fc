#pragma once

namespace engine {

// Registers the loaders of this module with Resources, most specific first: prefabs
// (.prefab.json), settings assets (.asset.json), meshes (binary .mesh, then .mesh.json), materials
// (.mat.json), sprites (.sprite.json), textures (.png), text (.txt and plain .json) and
// fonts (.ttf). Scene files (.scene.json) are read by the scene manager, not cached.
void RegisterEngineAssetLoaders();

}  // namespace engine
