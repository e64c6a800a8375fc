#pragma once
// The range of every number in the remote configuration, for the service's answer, the cached
// copy and the copy shipped with the game alike. A value outside its range makes the whole
// configuration unusable: the kit keeps the copy it had, and the content checker refuses a
// shipped copy that holds one. Only plain constants here, so tools can include it alone.
#include <climits>
#include <iterator>
#include <string_view>

namespace game {

struct RemoteNumberRange {
    std::string_view record;  // the key of the record that holds it ("" for the top level)
    std::string_view key;
    int min;
    int max;

    constexpr bool Holds(long long value) const { return value >= min && value <= max; }
};

namespace remote_range {

constexpr int DAY_SECONDS = 24 * 60 * 60;

// ads_groups entries (seconds, impressions, requests).
inline constexpr RemoteNumberRange SKIP_AFTER_START{"ads_groups", "skip_after_start", 0,
                                                    DAY_SECONDS};
inline constexpr RemoteNumberRange SKIP_AFTER_INTERSTITIAL{"ads_groups", "skip_after_interstitial",
                                                           0, DAY_SECONDS};
inline constexpr RemoteNumberRange SKIP_AFTER_REWARDED{"ads_groups", "skip_after_rewarded", 0,
                                                       DAY_SECONDS};
inline constexpr RemoteNumberRange SKIP_PERIOD_DURATION{"ads_groups", "skip_period_duration", 0,
                                                        30 * DAY_SECONDS};
inline constexpr RemoteNumberRange SKIP_PERIOD_LIMIT{"ads_groups", "skip_period_limit", 0, 10000};
inline constexpr RemoteNumberRange FORCE_IMPRESSION_EVERY{"ads_groups", "force_impression_every", 0,
                                                          10000};

// ads_settings.
inline constexpr RemoteNumberRange WATCHDOG_INTERSTITIAL{"ads_settings", "watchdog_interstitial", 0,
                                                         DAY_SECONDS};
inline constexpr RemoteNumberRange WATCHDOG_REWARDED{"ads_settings", "watchdog_rewarded", 0,
                                                     DAY_SECONDS};
inline constexpr RemoteNumberRange BANNER_DISABLED{"ads_settings", "banner_disabled", 0, 1};
inline constexpr RemoteNumberRange BANNER_BG_PADDING{"ads_settings", "banner_bg_padding", 0, 1000};
inline constexpr RemoteNumberRange BIDDING_ENABLED{"ads_settings", "bidding_enabled", 0, 1};
inline constexpr RemoteNumberRange BIDDING_FB_ENABLED{"ads_settings", "bidding_fb_enabled", 0, 1};
inline constexpr RemoteNumberRange BIDDING_AL_ENABLED{"ads_settings", "bidding_al_enabled", 0, 1};
inline constexpr RemoteNumberRange BIDDING_SP_ENABLED{"ads_settings", "bidding_sp_enabled", 0, 1};
inline constexpr RemoteNumberRange TRACK_WATERFALL{"ads_settings", "track_waterfall", 0, 1};

// runtime.
inline constexpr RemoteNumberRange TIMESTAMP{"runtime", "timestamp", 0, INT_MAX};
inline constexpr RemoteNumberRange SEGMENT{"runtime", "segment", 0, 1000000};
inline constexpr RemoteNumberRange DEBUG{"runtime", "debug", 0, 1};
inline constexpr RemoteNumberRange STATUS{"runtime", "status", 0, 1};

// game_settings. 0 bonus levels means none; every level between two bonus levels is a marker
// on the progress bar, so the interval stays small.
inline constexpr RemoteNumberRange LEVELS_BETWEEN_BONUS_LEVEL{"game_settings",
                                                              "levels_between_bonus_level", 0, 50};
inline constexpr RemoteNumberRange IS_DIAGONAL_CONTROL{"game_settings", "is_diagonal_control", 0,
                                                       1};
inline constexpr RemoteNumberRange IS_FIXED_CONTROL{"game_settings", "is_fixed_control", 0, 1};

// Every number above, for checkers that walk a configuration file.
inline constexpr RemoteNumberRange ALL[] = {
    SKIP_AFTER_START,
    SKIP_AFTER_INTERSTITIAL,
    SKIP_AFTER_REWARDED,
    SKIP_PERIOD_DURATION,
    SKIP_PERIOD_LIMIT,
    FORCE_IMPRESSION_EVERY,
    WATCHDOG_INTERSTITIAL,
    WATCHDOG_REWARDED,
    BANNER_DISABLED,
    BANNER_BG_PADDING,
    BIDDING_ENABLED,
    BIDDING_FB_ENABLED,
    BIDDING_AL_ENABLED,
    BIDDING_SP_ENABLED,
    TRACK_WATERFALL,
    TIMESTAMP,
    SEGMENT,
    DEBUG,
    STATUS,
    LEVELS_BETWEEN_BONUS_LEVEL,
    IS_DIAGONAL_CONTROL,
    IS_FIXED_CONTROL,
};

// The range of record/key, or nullptr when that is no number of the configuration.
constexpr const RemoteNumberRange* Find(std::string_view record, std::string_view key) {
    for (const RemoteNumberRange& range : ALL) {
        if (range.record == record && range.key == key) {
            return &range;
        }
    }
    return nullptr;
}

}  // namespace remote_range

}  // namespace game
