#pragma once

#include <memory>

#include "engine/assets/SettingsAsset.h"
#include "game/board/LevelInfo.h"

namespace game {

class BaseLevel;

// Makes the kind of level info that fits a level asset; the caller fills in the chunks.
class LevelInfoByType : public engine::SettingsAsset {
  public:
    virtual std::unique_ptr<BaseLevelInfo> GetLevelInfo(const BaseLevel& levelPrefab) const = 0;
};

// The one the game uses: a LevelInfo for a puzzle level, a plain BaseLevelInfo otherwise.
class LevelInfoByTypeIntegration : public LevelInfoByType {
    PW_SETTINGS_ASSET(LevelInfoByTypeIntegration)
  public:
    std::unique_ptr<BaseLevelInfo> GetLevelInfo(const BaseLevel& levelPrefab) const override;
};

}  // namespace game
