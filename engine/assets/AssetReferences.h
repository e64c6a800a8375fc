#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/Asset.h"

namespace engine {

// Calls visit for every reference the asset holds to another asset, once per holding
// pointer: the fields of a prefab's components and of a settings asset, a sprite's texture,
// a material's textures. Other kinds hold none.
void ForEachAssetReference(const Asset& asset,
                           const std::function<void(const std::shared_ptr<Asset>&)>& visit);

// Roughly how much memory the asset's own data takes (not what it references).
size_t EstimatedBytes(const Asset& asset);

}  // namespace engine
