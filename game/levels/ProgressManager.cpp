#include "game/levels/ProgressManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/settings/StoredSettings.h"

namespace game {

namespace {
// A stored value outside its range (a damaged or hand-edited store) is clamped and the store
// mended, so that it is reported once and the level arithmetic never overflows. A value that
// is there but reads as no integer at all (text, or a number wider than 32 bits) counts as 0,
// likewise reported and mended.
int ReadClamped(std::string_view key, int highest) {
    engine::StoredSettings& store = engine::StoredSettings::Current();
    const int stored = store.GetInt(key, 0);
    if (stored == 0 && store.HasKey(key) && store.GetInt(key, 1) == 1) {
        const std::string text = store.GetString(key);
        engine::Log::Warning("progress: stored \"" + std::string(key) + "\" " +
                             (text.empty() ? std::string("is not a whole number of 32 bits")
                                           : "holds the text \"" + text.substr(0, 40) + "\"") +
                             "; using 0");
        store.SetInt(key, 0);
        return 0;
    }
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
    if (value > MAX_LAST_COMPLETED_LEVEL) {
        // Past the last level number play starts again from level 1, rather than replaying
        // the last one for ever.
        engine::Log::Warning("progress: level " + std::to_string(value) +
                             " was the last level number; playing on from level 1");
        value = 0;
    }
    engine::StoredSettings::Current().SetInt(LAST_COMPLETED_LEVEL_KEY, std::max(value, 0));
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
