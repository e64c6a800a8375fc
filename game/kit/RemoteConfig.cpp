/*
 * Reads a remote configuration text into typed records and answers lookups on them. Parse hands
 * each section to a Read function through a KitJsonReader; the readers of nested records share one
 * problem slot, so a single check at the end decides whether the whole text is accepted. init then
 * builds the per-code message texts for a language, and has to run again whenever the messages or
 * the language change. The find methods scan their lists and return pointers into them.
 */
#include "game/kit/RemoteConfig.h"

#include <algorithm>

#include "game/kit/KitJson.h"
#include "game/kit/RemoteConfigRanges.h"

namespace game {

namespace {

// A number of the configuration, read within its range.
void Number(KitJsonReader& in, const RemoteNumberRange& range, int& field) {
    // The key is copied into a string because the reader needs a null-terminated one; the
    // temporary lives until the call ends. A number outside the range counts as a problem and is
    // not clamped.
    in.Int(std::string(range.key).c_str(), field, range.min, range.max);
}

void ReadPlace(KitJsonReader& in, RemoteConfigAdsPlace& place) {
    in.Text("place", place.place);
    in.Text("group", place.group);
    in.Text("status", place.status);
    in.Text("type", place.type);
}

// The keys of the numbers come from the range table, so a renamed key has to change there and not
// here.
void ReadGroup(KitJsonReader& in, RemoteConfigAdsGroup& group) {
    in.Text("group", group.group);
    Number(in, remote_range::SKIP_AFTER_START, group.skip_after_start);
    Number(in, remote_range::SKIP_AFTER_INTERSTITIAL, group.skip_after_interstitial);
    Number(in, remote_range::SKIP_AFTER_REWARDED, group.skip_after_rewarded);
    Number(in, remote_range::SKIP_PERIOD_DURATION, group.skip_period_duration);
    Number(in, remote_range::SKIP_PERIOD_LIMIT, group.skip_period_limit);
    Number(in, remote_range::FORCE_IMPRESSION_EVERY, group.force_impression_every);
}

void ReadSettings(KitJsonReader& in, RemoteConfigAdsSettings& s) {
    in.Text("banner_placement", s.banner_placement);
    in.Text("interstitial_placement", s.interstitial_placement);
    in.Text("rewarded_placement", s.rewarded_placement);
    in.Text("bidding_interstitial_placement", s.bidding_interstitial_placement);
    in.Text("bidding_rewarded_placement", s.bidding_rewarded_placement);
    Number(in, remote_range::WATCHDOG_INTERSTITIAL, s.watchdog_interstitial);
    Number(in, remote_range::WATCHDOG_REWARDED, s.watchdog_rewarded);
    Number(in, remote_range::BANNER_DISABLED, s.banner_disabled);
    in.Text("banner_bg_color", s.banner_bg_color);
    Number(in, remote_range::BANNER_BG_PADDING, s.banner_bg_padding);
    in.Text("ping_events", s.ping_events);
    Number(in, remote_range::BIDDING_ENABLED, s.bidding_enabled);
    Number(in, remote_range::BIDDING_FB_ENABLED, s.bidding_fb_enabled);
    in.Text("bidding_fb_app", s.bidding_fb_app);
    in.Text("bidding_fb_interstitial", s.bidding_fb_interstitial);
    in.Text("bidding_fb_rewarded", s.bidding_fb_rewarded);
    Number(in, remote_range::BIDDING_AL_ENABLED, s.bidding_al_enabled);
    Number(in, remote_range::BIDDING_SP_ENABLED, s.bidding_sp_enabled);
    Number(in, remote_range::TRACK_WATERFALL, s.track_waterfall);
}

void ReadRuntime(KitJsonReader& in, RemoteConfigRuntime& runtime) {
    Number(in, remote_range::TIMESTAMP, runtime.timestamp);
    Number(in, remote_range::SEGMENT, runtime.segment);
    Number(in, remote_range::DEBUG, runtime.debug);
    Number(in, remote_range::STATUS, runtime.status);
}

// The two texts are optional: null clears them, and a missing key keeps the default. The numbers
// accept no null.
void ReadGameSettings(KitJsonReader& in, TavKitGameConfig& game) {
    in.OptionalText("pregenerated_levels", game.pregenerated_levels);
    in.OptionalText("disabled_chunks", game.disabled_chunks);
    Number(in, remote_range::LEVELS_BETWEEN_BONUS_LEVEL, game.levels_between_bonus_level);
    Number(in, remote_range::IS_DIAGONAL_CONTROL, game.is_diagonal_control);
    Number(in, remote_range::IS_FIXED_CONTROL, game.is_fixed_control);
}

void ReadMessages(KitJsonReader& in, RemoteLocalizedMessages& m) {
    in.Text("code", m.code);
    in.Text("text_en", m.text_en);
    in.Text("text_ru", m.text_ru);
    in.Text("text_de", m.text_de);
    in.Text("text_fr", m.text_fr);
    in.Text("text_es", m.text_es);
    in.Text("text_it", m.text_it);
    in.Text("text_pt", m.text_pt);
    in.Text("text_ja", m.text_ja);
    in.Text("text_zh", m.text_zh);
    in.Text("text_ko", m.text_ko);
    in.Text("text_ar", m.text_ar);
}

}  // namespace

// English is not in the table, so "en" and unknown codes both fall through to text_en. With "de"
// and an empty text_de the result is text_en too. The reference points into this record and lives
// as long as it does.
const std::string& RemoteLocalizedMessages::TextIn(std::string_view language) const {
    // Pointers keep the table cheap: no text is copied to make the choice.
    const std::pair<std::string_view, const std::string*> texts[] = {
        {"ru", &text_ru}, {"de", &text_de}, {"fr", &text_fr}, {"es", &text_es}, {"it", &text_it},
        {"pt", &text_pt}, {"ja", &text_ja}, {"zh", &text_zh}, {"ko", &text_ko}, {"ar", &text_ar}};
    for (const auto& [code, text] : texts) {
        if (code == language && !text->empty()) {
            return *text;
        }
    }
    return text_en;
}

std::optional<RemoteConfig> RemoteConfig::Parse(std::string_view text, std::string& error) {
    // The third argument turns exceptions off, so malformed text comes back as a discarded value
    // to test for.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    RemoteConfig config;
    // The reader keeps a reference to json, which therefore has to outlive it. Starting from an
    // empty pointer makes problems read like "/ads_groups/0/skip_after_start should be ...".
    KitJsonReader in(json, "");
    // A missing or null list stays none, while an empty array gives an empty list. An entry that
    // is not an object fails the whole text.
    in.OptionalList("ads_places", config.ads_places, ReadPlace);
    in.OptionalList("ads_groups", config.ads_groups, ReadGroup);
    in.OptionalRecord("ads_settings", config.ads_settings, ReadSettings);
    // Unlike ads_settings, runtime and game_settings are plain records: null here is a problem,
    // not "none".
    in.Record("runtime", config.runtime, ReadRuntime);
    in.Record("game_settings", config.game_settings, ReadGameSettings);
    in.OptionalList("game_messages", config.game_messages, ReadMessages);
    // Reading goes on after a problem, but only the first is kept. The partly filled config is
    // dropped, so a caller never sees a mix of read and default values.
    if (in.Failed()) {
        error = in.Problem();
        return std::nullopt;
    }
    return config;
}

void RemoteConfig::init(std::string_view language) {
    // Cleared first, so that a second call replaces the texts instead of adding to them.
    localizedMessages.clear();
    if (!game_messages) {
        return;
    }
    for (const RemoteLocalizedMessages& message : *game_messages) {
        // Messages sharing a code collect under one key: two entries with code "tip" give that key
        // two texts.
        localizedMessages[message.code].push_back(message.TextIn(language));
    }
}

const RemoteConfigAdsPlace* RemoteConfig::findAdsPlace(std::string_view place) const {
    if (!ads_places) {
        return nullptr;
    }
    // The pointer returned leads into the vector, so it goes stale when the list changes or when
    // RemoteConfigManager::Take replaces the configuration.
    const auto found =
        std::find_if(ads_places->begin(), ads_places->end(),
                     [&](const RemoteConfigAdsPlace& p) { return p.place == place; });
    return found == ads_places->end() ? nullptr : &*found;
}

// Works like findAdsPlace, with the same limit on how long the pointer stays valid.
const RemoteConfigAdsGroup* RemoteConfig::findAdsGroup(std::string_view group) const {
    if (!ads_groups) {
        return nullptr;
    }
    const auto found =
        std::find_if(ads_groups->begin(), ads_groups->end(),
                     [&](const RemoteConfigAdsGroup& g) { return g.group == group; });
    return found == ads_groups->end() ? nullptr : &*found;
}

}  // namespace game
