#include "game/levels/ProgressManager.h"

#include "engine/settings/StoredSettings.h"

namespace game {

int ProgressManager::LastCompletedLevel() const {
    return engine::StoredSettings::Current().GetInt(LAST_COMPLETED_LEVEL_KEY, 0);
}

void ProgressManager::SetLastCompletedLevel(int value) {
    engine::StoredSettings::Current().SetInt(LAST_COMPLETED_LEVEL_KEY, value);
}

int ProgressManager::CoinsCount() const {
    return engine::StoredSettings::Current().GetInt(COINS_COUNT_KEY, 0);
}

void ProgressManager::SetCoinsCount(int value) {
    engine::StoredSettings::Current().SetInt(COINS_COUNT_KEY, value);
    if (OnCoinsCountChanged.HasSubscribers()) {
        OnCoinsCountChanged.Raise(value);
    }
}

}  // namespace game
