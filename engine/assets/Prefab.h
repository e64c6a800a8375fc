#pragma once

#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/SceneObject.h"

namespace engine {

// A content asset holding a tree of scene objects as a template outside any scene: its
// components are never awoken or updated. Use it with engine::Instantiate(prefab->Root(),
// parent); references inside the tree point into the copy.
class Prefab : public Asset {
  public:
    explicit Prefab(std::unique_ptr<SceneObject> root) : root(std::move(root)) {}

    SceneObject& Root() { return *root; }
    const SceneObject& Root() const { return *root; }

  private:
    std::unique_ptr<SceneObject> root;
};

}  // namespace engine
