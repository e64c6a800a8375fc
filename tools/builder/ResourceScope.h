#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace content::builder {

// Resources is process wide: this points it at a content folder (with an empty cache) for
// as long as the scope lives, and puts the previous root back afterwards.
class ResourceRootScope {
  public:
    explicit ResourceRootScope(const std::filesystem::path& root);
    ~ResourceRootScope();
    ResourceRootScope(const ResourceRootScope&) = delete;
    ResourceRootScope& operator=(const ResourceRootScope&) = delete;

  private:
    std::filesystem::path previous;
};

// Collects the engine's warnings and errors while it lives instead of printing them, so
// they can be attached to the problem that caused them.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Everything logged since the last call, one message per line, then forgotten.
    std::string Take();

  private:
    engine::Log::Sink previous;
    std::vector<std::string> lines;
};

}  // namespace content::builder
