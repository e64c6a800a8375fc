#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/kit/TavKitGameConfig.h"

namespace game {

// The records of the remote configuration. Field names are the JSON keys, so they keep the
// keys' spelling.

struct RemoteConfigAdsPlace {
    std::string place;   // the placement name the game passes
    std::string group;   // its RemoteConfigAdsGroup
    std::string status;  // "off", "always" or "skip"
    std::string type;
};

struct RemoteConfigAdsGroup {
    std::string group;
    int skip_after_start = 0;         // seconds
    int skip_after_interstitial = 0;  // seconds
    int skip_after_rewarded = 0;      // seconds
    int skip_period_duration = 0;     // seconds
    int skip_period_limit = 0;        // impressions
    int force_impression_every = 0;   // requests
};

struct RemoteConfigAdsSettings {
    std::string banner_placement;
    std::string interstitial_placement;
    std::string rewarded_placement;
    std::string bidding_interstitial_placement;
    std::string bidding_rewarded_placement;
    int watchdog_interstitial = 0;  // seconds
    int watchdog_rewarded = 0;      // seconds
    int banner_disabled = 0;
    std::string banner_bg_color;
    int banner_bg_padding = 0;
    std::string ping_events;
    int bidding_enabled = 0;
    int bidding_fb_enabled = 0;
    std::string bidding_fb_app;
    std::string bidding_fb_interstitial;
    std::string bidding_fb_rewarded;
    int bidding_al_enabled = 0;
    int bidding_sp_enabled = 0;
    int track_waterfall = 0;
};

struct RemoteConfigRuntime {
    int timestamp = 0;
    int segment = 0;
    int debug = 0;
    int status = 1;
};

struct RemoteLocalizedMessages {
    std::string code;
    std::string text_en;
    std::string text_ru;
    std::string text_de;
    std::string text_fr;
    std::string text_es;
    std::string text_it;
    std::string text_pt;
    std::string text_ja;
    std::string text_zh;
    std::string text_ko;
    std::string text_ar;

    // The text in the language given ("de"), or the English one when that is empty or the
    // language has none.
    const std::string& TextIn(std::string_view language) const;
};

// One loaded remote configuration. A fresh record has no placements, groups, settings or
// messages (none, not empty lists), a runtime with status 1 and a fresh game_settings.
struct RemoteConfig {
    std::optional<std::vector<RemoteConfigAdsPlace>> ads_places;
    std::optional<std::vector<RemoteConfigAdsGroup>> ads_groups;
    std::optional<RemoteConfigAdsSettings> ads_settings;
    RemoteConfigRuntime runtime;
    TavKitGameConfig game_settings;
    std::optional<std::vector<RemoteLocalizedMessages>> game_messages;
    // Built by init() from game_messages; not read from the JSON.
    std::map<std::string, std::vector<std::string>> localizedMessages;

    // Reads a configuration text. Keys that are missing keep the fresh record's values and
    // unknown keys are ignored; text that is not a JSON object, or a known key whose value
    // has the wrong type, gives none with error naming the first problem.
    static std::optional<RemoteConfig> Parse(std::string_view text, std::string& error);

    // localizedMessages: per distinct code, the texts of the language given (English where
    // a message has none in it), in the order of game_messages.
    void init(std::string_view language = "en");

    // The first entry with that name (exact, case-sensitive); nullptr when there is none,
    // also when the list itself is none.
    const RemoteConfigAdsPlace* findAdsPlace(std::string_view place) const;
    const RemoteConfigAdsGroup* findAdsGroup(std::string_view group) const;
};

}  // namespace game
