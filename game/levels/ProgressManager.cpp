#include "game/levels/ProgressManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/settings/StoredSettings.h"

namespace game {

namespace {
// A stored value outside its range (a damaged or hand-edited store) is clamped and the store
// mended, so that it is reported once and the level arithmetic never overflows.
int ReadClamped(std::string_view key, int highest) {
    engine::StoredSettings& store = engine::StoredSettings::Current();
    const int stored = store.GetInt(key, 0);
    const int clamped = std::clamp(stored, 0, highest);
    if (clamped != stored) {
        engine::Log::Warning("progress: stored \"" + std::string(key) + "\" of " +
                             std::to_string(stored) + " is out of range; using " +
                             std::to_string(clamped));
        store.SetInt(key, clamped);
    }
    return clamped;
}
}  // namespace

int ProgressManager::LastCompletedLevel() const {
    return ReadClamped(LAST_COMPLETED_LEVEL_KEY, MAX_LAST_COMPLETED_LEVEL);
}

void ProgressManager::SetLastCompletedLevel(int value) {
    engine::StoredSettings::Current().SetInt(LAST_COMPLETED_LEVEL_KEY,
                                             std::clamp(value, 0, MAX_LAST_COMPLETED_LEVEL));
}

int ProgressManager::CoinsCount() const {
    return ReadClamped(COINS_COUNT_KEY, MAX_COINS_COUNT);
}

void ProgressManager::SetCoinsCount(int value) {
    engine::StoredSettings::Current().SetInt(COINS_COUNT_KEY, value);
    if (OnCoinsCountChanged.HasSubscribers()) {
        OnCoinsCountChanged.Raise(value);
    }
}

}  // namespace game
