// The remote configuration answer, as the service, the cache or the shipped copy gives it:
// whatever the text, reading it never crashes, and a configuration it accepts holds only
// numbers within their ranges.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "game/kit/RemoteConfig.h"
#include "game/kit/RemoteConfigRanges.h"

namespace {

// Ends the process when a value lies outside its range. The fuzzer reports the abort as a crash,
// so a broken range shows up even though the parser itself returned normally.
void Require(const game::RemoteNumberRange& range, int value) {
    if (!range.Holds(value)) {
        std::abort();
    }
}

}  // namespace

// libFuzzer calls this once before the first input, so the log sink is set once and not again for
// each input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Silence();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    namespace range = game::remote_range;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    // Refused text ends the run here; the range checks apply only to a configuration the parser
    // accepted.
    auto config = game::RemoteConfig::Parse(text, error);
    if (!config) {
        return 0;
    }
    const auto& game = config->game_settings;
    Require(range::LEVELS_BETWEEN_BONUS_LEVEL, game.levels_between_bonus_level);
    Require(range::IS_DIAGONAL_CONTROL, game.is_diagonal_control);
    Require(range::IS_FIXED_CONTROL, game.is_fixed_control);
    Require(range::TIMESTAMP, config->runtime.timestamp);
    Require(range::SEGMENT, config->runtime.segment);
    Require(range::DEBUG, config->runtime.debug);
    Require(range::STATUS, config->runtime.status);
    // The three ads sections are optional, so each is tested before it is dereferenced.
    if (config->ads_settings) {
        Require(range::WATCHDOG_INTERSTITIAL, config->ads_settings->watchdog_interstitial);
        Require(range::WATCHDOG_REWARDED, config->ads_settings->watchdog_rewarded);
    }
    if (config->ads_groups) {
        for (const auto& group : *config->ads_groups) {
            Require(range::SKIP_AFTER_START, group.skip_after_start);
            Require(range::SKIP_PERIOD_DURATION, group.skip_period_duration);
            Require(range::SKIP_PERIOD_LIMIT, group.skip_period_limit);
            Require(range::FORCE_IMPRESSION_EVERY, group.force_impression_every);
            // Searches with a key the list is known to contain; the result is dropped, as only a
            // crash would matter.
            config->findAdsGroup(group.group);
        }
    }
    if (config->ads_places) {
        for (const auto& place : *config->ads_places) {
            config->findAdsPlace(place.place);
        }
    }
    // Comes after the range checks, so that they judge the values as Parse returned them.
    config->init("de");
    return 0;
}
