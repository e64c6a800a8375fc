/*
 * Checks how the remote configuration text becomes a RemoteConfig, and which texts are refused.
 * RemoteConfig::Parse either gives a record or gives nothing and puts the place of the problem
 * into the error string; init then builds the localized messages for one language as a separate
 * step. The range tests go through the table in game::remote_range::ALL, so a number added to that
 * table is tested without a change here. The last test puts the shipped configuration through the
 * same parser.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/kit/RemoteConfig.h"
#include "game/kit/RemoteConfigRanges.h"

namespace {

using game::RemoteConfig;

// The sample holds the special cases on purpose: two places with one name, a group named by a
// place but not defined, a null text, a message code used twice, an empty translation and an
// unknown top-level key.
const char* FULL = R"({
  "ads_places": [
    {"place": "ad_interstitial_level_completed", "group": "inter", "status": "skip", "type": "interstitial"},
    {"place": "ad_interstitial_level_completed", "group": "second", "status": "off", "type": "interstitial"},
    {"place": "ad_rewarded_revive", "group": "rewarded", "status": "always", "type": "rewarded"}
  ],
  "ads_groups": [
    {"group": "inter", "skip_after_start": 60, "skip_after_interstitial": 30, "skip_after_rewarded": 20,
     "skip_period_duration": 600, "skip_period_limit": 2, "force_impression_every": 3}
  ],
  "ads_settings": {"watchdog_interstitial": 30, "track_waterfall": 1, "banner_bg_color": "#000000"},
  "runtime": {"timestamp": 1700000000, "segment": 4, "debug": 1},
  "game_settings": {"pregenerated_levels": "0,1;2", "disabled_chunks": null,
                    "levels_between_bonus_level": 5, "is_diagonal_control": 1},
  "game_messages": [
    {"code": "hello", "text_en": "Hello", "text_de": "Hallo"},
    {"code": "hello", "text_en": "Hi"},
    {"code": "bye", "text_en": "Bye", "text_de": ""}
  ],
  "something_new": {"ignored": true}
})";

TEST(RemoteConfigParseTest, ReadsEveryRecordAndKeepsDefaultsOfMissingKeys) {
    std::string error;
    auto config = RemoteConfig::Parse(FULL, error);
    ASSERT_TRUE(config) << error;
    ASSERT_TRUE(config->ads_places);
    EXPECT_EQ(config->ads_places->size(), 3u);
    ASSERT_TRUE(config->ads_settings);
    EXPECT_EQ(config->ads_settings->watchdog_interstitial, 30);
    EXPECT_EQ(config->ads_settings->track_waterfall, 1);
    EXPECT_EQ(config->ads_settings->watchdog_rewarded, 0);
    EXPECT_EQ(config->runtime.segment, 4);
    EXPECT_EQ(config->runtime.status, 1) << "a missing status keeps the fresh record's 1";
    EXPECT_EQ(config->game_settings.pregenerated_levels, "0,1;2");
    // Null is accepted for this text and leaves it unset, whereas a null number such as
    // runtime.status is refused.
    EXPECT_FALSE(config->game_settings.disabled_chunks);
    EXPECT_EQ(config->game_settings.levels_between_bonus_level, 5);
    EXPECT_EQ(config->game_settings.is_diagonal_control, 1);
    EXPECT_EQ(config->game_settings.is_fixed_control, 0);
    EXPECT_TRUE(config->localizedMessages.empty()) << "built by init, not read";
}

TEST(RemoteConfigParseTest, FindTakesTheFirstEntryAndNoneOfAFreshRecord) {
    std::string error;
    auto config = RemoteConfig::Parse(FULL, error);
    ASSERT_TRUE(config) << error;
    const auto* place = config->findAdsPlace("ad_interstitial_level_completed");
    ASSERT_NE(place, nullptr);
    // Two entries carry this place name; the second has group "second" and status "off", so these
    // values show that the earlier one wins.
    EXPECT_EQ(place->group, "inter");
    EXPECT_EQ(place->status, "skip");
    EXPECT_EQ(config->findAdsPlace("AD_REWARDED_REVIVE"), nullptr) << "case-sensitive";
    const auto* group = config->findAdsGroup("inter");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->force_impression_every, 3);
    // A place refers to "second", but ads_groups has no such record, so a caller must be ready for
    // a null group even when the place was found.
    EXPECT_EQ(config->findAdsGroup("second"), nullptr);

    const RemoteConfig fresh;
    EXPECT_FALSE(fresh.ads_places);
    EXPECT_FALSE(fresh.ads_settings);
    EXPECT_EQ(fresh.runtime.status, 1);
    // A fresh record has no lists at all, and the lookups must answer null for that as they do for
    // an unknown name.
    EXPECT_EQ(fresh.findAdsPlace("ad_rewarded_revive"), nullptr);
    EXPECT_EQ(fresh.findAdsGroup("inter"), nullptr);
}

TEST(RemoteConfigParseTest, InitGathersMessagesInTheLanguageWithEnglishFallBack) {
    std::string error;
    auto config = RemoteConfig::Parse(FULL, error);
    ASSERT_TRUE(config) << error;
    config->init("de");
    using Texts = std::vector<std::string>;
    // Entries with one code are gathered in the order of the text. The second "hello" has no
    // German text and gives "Hi"; the German text of "bye" is empty, which counts as missing and
    // gives "Bye".
    EXPECT_EQ(config->localizedMessages.at("hello"), (Texts{"Hallo", "Hi"}));
    EXPECT_EQ(config->localizedMessages.at("bye"), (Texts{"Bye"}));
    // A second init replaces what the first one gathered; if it added to it, "hello" would now
    // hold four texts.
    config->init("en");
    EXPECT_EQ(config->localizedMessages.at("hello"), (Texts{"Hello", "Hi"}));
}

// Text the kit must not take: it keeps the copy it has instead.
TEST(RemoteConfigParseTest, RefusesInvalidTextAndWrongTypes) {
    struct Case {
        const char* text;
        // Only a part of the error is compared. For a wrong value this is its path from the top of
        // the text, with list positions counted from 0, so the 7 in second place is reported as
        // /ads_places/1.
        const char* problem;
    };
    // The two huge numbers guard against narrowing before the check: 4294967296 is 2^32 and would
    // become 0 in 32 bits, and 18446744073709551615 is 2^64 - 1 and would become -1 as a signed
    // 64-bit number. Both results could pass for ordinary values.
    for (const Case& c : {
             Case{"{\"game_settings\": {", "not valid JSON"},
             Case{"[1, 2]", "not a JSON object"},
             Case{"<html></html>", "not valid JSON"},
             Case{R"({"game_settings": {"levels_between_bonus_level": "5"}})",
                  "/game_settings/levels_between_bonus_level"},
             Case{R"({"game_settings": {"is_fixed_control": 1.5}})",
                  "/game_settings/is_fixed_control"},
             Case{R"({"game_settings": {"is_fixed_control": 4294967296}})",
                  "/game_settings/is_fixed_control"},
             Case{R"({"game_settings": {"is_fixed_control": 18446744073709551615}})",
                  "/game_settings/is_fixed_control"},
             Case{R"({"game_settings": {"disabled_chunks": 3}})", "/game_settings/disabled_chunks"},
             Case{R"({"game_settings": []})", "/game_settings"},
             Case{R"({"ads_places": {"place": "x"}})", "/ads_places"},
             Case{R"({"ads_places": [{"place": "x"}, 7]})", "/ads_places/1"},
             Case{R"({"ads_groups": [{"group": "g", "skip_after_start": true}]})",
                  "/ads_groups/0/skip_after_start"},
             Case{R"({"runtime": {"status": null}})", "/runtime/status"},
         }) {
        std::string error;
        EXPECT_FALSE(RemoteConfig::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.text << " -> " << error;
    }
}

// Every number has a range: one step outside either end refuses the whole text (the kit
// then keeps the copy it has), and both ends themselves are taken.
TEST(RemoteConfigParseTest, EveryNumberIsTakenOnlyWithinItsRange) {
    // The value is a long long so that numbers outside the range of int can be written into the
    // text.
    auto textWith = [](const game::RemoteNumberRange& range, long long value) {
        nlohmann::json record = {{std::string(range.key), value}};
        nlohmann::json text = nlohmann::json::object();
        // ads_groups is a list of records, so its record is wrapped in an array; the others are
        // plain objects. The expected path below gets "/0/" for the same reason.
        text[std::string(range.record)] =
            range.record == "ads_groups" ? nlohmann::json::array({record}) : record;
        return text.dump();
    };
    for (const game::RemoteNumberRange& range : game::remote_range::ALL) {
        const std::string where = "/" + std::string(range.record) +
                                  (range.record == "ads_groups" ? "/0/" : "/") +
                                  std::string(range.key);
        // The ends are widened before the step, since subtracting 1 from the smallest int, or
        // adding 1 to the largest, would overflow. The fixed numbers add values far outside the
        // narrower ranges.
        for (long long outside :
             {static_cast<long long>(range.min) - 1, static_cast<long long>(range.max) + 1,
              100000LL, 2147483647LL, -2147483648LL}) {
            // A wide range may contain some of the fixed numbers, and for that range they are no
            // test of refusal.
            if (range.Holds(outside)) {
                continue;
            }
            std::string error;
            EXPECT_FALSE(RemoteConfig::Parse(textWith(range, outside), error))
                << where << " = " << outside;
            EXPECT_NE(error.find(where), std::string::npos) << error;
        }
        for (int inside : {range.min, range.max}) {
            std::string error;
            EXPECT_TRUE(RemoteConfig::Parse(textWith(range, inside), error))
                << where << " = " << inside << ": " << error;
        }
    }
}

TEST(RemoteConfigParseTest, TheShippedCopyHoldsOnlyNumbersWithinTheirRanges) {
    // The path comes from the build. If the file cannot be opened the text stays empty, which is
    // not valid JSON, so the test fails and does not pass without having read anything.
    std::ifstream shipped(PW_SHIPPED_CONFIG);
    std::stringstream text;
    text << shipped.rdbuf();
    std::string error;
    EXPECT_TRUE(RemoteConfig::Parse(text.str(), error)) << error;
}

}  // namespace
