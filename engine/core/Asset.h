#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

// Base of content assets (meshes, materials, prefabs, settings records...). Assets are
// shared through std::shared_ptr; the path is empty for assets made at run time.
class Asset : public Object {
  public:
    const std::string& ResourcePath() const { return resourcePath; }
    void SetResourcePath(std::string path) { resourcePath = std::move(path); }

  private:
    std::string resourcePath;
};

}  // namespace engine
