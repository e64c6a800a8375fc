#pragma once

#include <string_view>

#include "engine/core/Event.h"
#include "game/common/Singleton.h"
#include "game/common/StoredSettingsKeys.h"

namespace game {

// The player's progress. Nothing is kept in memory: every read goes to the stored settings
// and every write goes there at once.
class ProgressManager : public Singleton<ProgressManager> {
    PW_COMPONENT(ProgressManager)
  public:
    static constexpr std::string_view LAST_COMPLETED_LEVEL_KEY =
        StoredSettingsKeys::LAST_COMPLETED_LEVEL;
    static constexpr std::string_view COINS_COUNT_KEY = StoredSettingsKeys::COINS_COUNT;
    // Sane ranges: reads are clamped to them (from 0), so that "level + 1" cannot overflow
    // and a damaged store never plays level -4. The last level number is
    // MAX_LAST_COMPLETED_LEVEL + 1; completing it sets the last completed level to 0, so play
    // goes on from level 1.
    static constexpr int MAX_LAST_COMPLETED_LEVEL = 1'000'000;
    static constexpr int MAX_COINS_COUNT = 1'000'000'000;

    // Raised with the new total on every write, also when it is unchanged.
    static inline engine::Event<int> OnCoinsCountChanged;

    int LastCompletedLevel() const;
    void SetLastCompletedLevel(int value);
    int CoinsCount() const;
    void SetCoinsCount(int value);
};

}  // namespace game
