#pragma once

#include <string>
#include <vector>

#include "engine/assets/AssetFile.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Writes trees of scene objects in the object format of prefab and scene files. Every
// object and component is numbered first, so references between them in any direction
// become {"ref": id}; only referenced ones get an "id". Assets are written by resource path.
// errors gets "<pointer>: <reason>" for what cannot be written: references to objects
// outside the trees, assets without a resource path, component types the default registry
// does not know (the file could not be loaded again).
std::vector<OrderedJson> WriteObjectTrees(const std::vector<const SceneObject*>& roots,
                                          const std::vector<std::string>& pointers,
                                          std::vector<std::string>& errors);

}  // namespace engine
