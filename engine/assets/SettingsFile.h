#pragma once

#include <filesystem>
#include <memory>

#include "engine/assets/AssetFile.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SettingsAsset.h"

namespace engine {

// A settings file is {"type": "<registered settings type>", "fields": {...}}. Fields may
// refer to other assets by resource path, not to scene objects. Nullptr after logging.
std::shared_ptr<SettingsAsset> LoadSettingsFile(
    const AssetFile& file, const ComponentRegistry& registry = ComponentRegistry::Default());

// Writes the record as a settings file. False (and no file touched) with a logged error.
bool SaveSettingsAsset(const SettingsAsset& asset, const std::filesystem::path& file);

}  // namespace engine
