/*
 * Exercises kit start-up in-process: which configuration ends up in use when the service answers
 * well, badly, late or not at all. Tests put files in place with Serve, Ship or Write, then start
 * a fresh engine through BeginRun or Run and read the outcome through the controllers and TavKit's
 * static state. The data folder outlives a run within one test, so a cache written by one run
 * feeds the next. The three sources carry different bonus intervals (7 served, 5 shipped, 0 in a
 * fresh record), so the number read back tells which one won.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/flow/services/AbTestController.h"
#include "game/flow/services/TavKitController.h"
#include "game/kit/RemoteConfigManager.h"
#include "game/kit/RuntimeInfoManager.h"
#include "game/kit/TavKit.h"
#include "game/kit/TavKitBehaviour.h"
#include "tests/game_kit/KitFixture.h"

namespace {

using game::TavKit;
using game::TavKitController;
using kit_start::KitFixture;
using Kind = servers::ServerFault::Kind;

// The line breaks inside this raw string are part of the value. The cache is compared with the
// whole text, so parsing and writing it out again would show up as a difference.
const std::string NETWORK_COPY = R"({"runtime": {"status": 1, "segment": 2},
  "game_settings": {"levels_between_bonus_level": 7, "is_diagonal_control": 1, "disabled_chunks": "3,4"},
  "ads_places": [{"place": "ad_rewarded_revive", "group": "r", "status": "always", "type": "rewarded"}]})";
const std::string SHIPPED_COPY =
    R"({"game_settings": {"levels_between_bonus_level": 5, "is_diagonal_control": 0}})";

using KitStartUpTest = KitFixture;

TEST_F(KitStartUpTest, FirstStartWithoutServiceOrShippedCopyIsInitializedAfterFiveSeconds) {
    auto silent = StartService({Kind::Never});
    // Unpaced: the game-time deadline passes without five real seconds of waiting.
    BeginRun(UrlOf(*silent), false);
    // Nothing has been stepped yet, so this sees the state that init alone leaves behind.
    EXPECT_LT(TavKit::initState, 4);
    EXPECT_FALSE(TavKitController::IsInitialized());
    const double seconds = StepUntilInitialized();
    EXPECT_TRUE(TavKitController::IsInitialized());
    // At 1/60 s a step, 5 s is about 300 steps; the upper bound leaves room for some 30 more.
    EXPECT_GE(seconds, 5.0);
    EXPECT_LT(seconds, 5.5);
    // Still the fresh record.
    EXPECT_EQ(TavKitController::LevelsBetweenBonusLevel(), 0);
    EXPECT_FALSE(TavKitController::DisabledChunks());
    EXPECT_FALSE(TavKit::remoteConfig.ads_places);
    EXPECT_EQ(TavKit::remoteConfig.runtime.status, 1);
    EXPECT_FALSE(Cached());
}

TEST_F(KitStartUpTest, StartsOnceAndKeepsItsObjectAcrossScenes) {
    BeginRun(kit_start::REFUSED_URL);
    ASSERT_TRUE(TavKit::instance);
    EXPECT_EQ(TavKit::instance->Owner().Name(), "[TavKit]");
    EXPECT_EQ(TavKit::instance->Owner().GetScene(), &engine->PersistentScene());
    const auto first = TavKit::instance;
    game::TavKitConfig again;
    again.appKey = "another";
    // A second init in the same run must change nothing: neither the object nor the application
    // key may be replaced.
    TavKit::init(again);
    EXPECT_EQ(TavKit::instance, first);
    EXPECT_EQ(TavKit::config.appKey, kit_start::APP_KEY);
    // A refused connection does not wait for the deadline.
    EXPECT_LT(StepUntilInitialized(), 1.0);
    EXPECT_TRUE(game::RuntimeInfoManager::isReady);
    EXPECT_EQ(TavKit::runtimeInfo.version, Version());
}

TEST_F(KitStartUpTest, NetworkCopyIsCachedAndUsedByTheNextStartWithoutNetwork) {
    Serve(NETWORK_COPY);
    Ship(SHIPPED_COPY);
    {
        // The service lives only in this block, so it is gone before the second run begins.
        auto service = StartService();
        BeginRun(UrlOf(*service));
        // Checked before the first step, when no answer can have been taken in yet, so the 5 must
        // have been loaded during init.
        EXPECT_EQ(TavKitController::LevelsBetweenBonusLevel(), 5) << "the shipped copy at once";
        StepUntilInitialized();
        EXPECT_EQ(service->RequestCount(), 1);
    }
    EXPECT_EQ(TavKitController::LevelsBetweenBonusLevel(), 7);
    EXPECT_EQ(TavKitController::DisabledChunks(), "3,4");
    EXPECT_EQ(TavKit::remoteConfig.runtime.segment, 2);
    EXPECT_EQ(Cached(), NETWORK_COPY) << "the body is cached unchanged";

    // The shipped copy is still in place here, so reading 7 rather than 5 also shows that the
    // cache takes precedence over it.
    BeginRun(kit_start::REFUSED_URL);
    EXPECT_EQ(TavKitController::LevelsBetweenBonusLevel(), 7) << "the cached copy, from init on";
    StepUntilInitialized();
    EXPECT_EQ(TavKitController::LevelsBetweenBonusLevel(), 7);
    EXPECT_NE(TavKit::remoteConfig.findAdsPlace("ad_rewarded_revive"), nullptr);
}

TEST_F(KitStartUpTest, AnswerThatCannotBeCachedIsStillUsed) {
    Serve(NETWORK_COPY);
    // With no shipped copy and no readable cache, the 7 expected below can come only from the
    // answer itself.
    std::filesystem::create_directories(CacheFile());  // nothing can replace a folder
    auto service = StartService();
    Run(UrlOf(*service));
    EXPECT_EQ(TavKitController::LevelsBetweenBonusLevel(), 7);
    EXPECT_TRUE(std::filesystem::is_directory(CacheFile()));
}

TEST_F(KitStartUpTest, ShippedCopyServesWhenTheCacheIsMissingOrDoesNotParse) {
    Ship(SHIPPED_COPY);
    Run(kit_start::REFUSED_URL);
    EXPECT_EQ(TavKitController::LevelsBetweenBonusLevel(), 5);

    // Both closing braces are missing. The 9 must not be picked up from the readable part, so the
    // shipped 5 stays.
    Write(CacheFile(), "{\"game_settings\": {\"levels_between_bonus_level\": 9");
    Run(kit_start::REFUSED_URL);
    EXPECT_EQ(TavKitController::LevelsBetweenBonusLevel(), 5);

    // A cached number out of its range counts as a cache that does not parse.
    Write(CacheFile(), "{\"game_settings\": {\"levels_between_bonus_level\": 100000}}");
    Run(kit_start::REFUSED_URL);
    EXPECT_EQ(TavKitController::LevelsBetweenBonusLevel(), 5);

    // The counterpart to the two cases above: the same kind of file, well formed and in range,
    // does win over the shipped copy. The earlier 5s therefore come from rejecting the content,
    // not from ignoring the cache.
    Write(CacheFile(), "{\"game_settings\": {\"levels_between_bonus_level\": 9}}");
    Run(kit_start::REFUSED_URL);
    EXPECT_EQ(TavKitController::LevelsBetweenBonusLevel(), 9);
}

struct BadAnswer {
    const char* name;
    servers::ServerFault fault;
    const char* body;  // served when the fault lets the file through
};

// KitFixture already derives from testing::Test, so the parameter support comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class KitBadAnswerTest : public KitFixture, public ::testing::WithParamInterface<BadAnswer> {};

// Whatever the service does wrong, the copy already loaded stays in use and the cache keeps
// the last good answer.
TEST_P(KitBadAnswerTest, LoadedCopyAndCacheStay) {
    Serve(NETWORK_COPY);
    {
        // This good run fills the cache, which is the loaded copy that the bad answer must leave
        // alone.
        auto good = StartService();
        Run(UrlOf(*good));
    }
    ASSERT_EQ(Cached(), NETWORK_COPY);

    Serve(GetParam().body);
    auto bad = StartService(GetParam().fault);
    // Only the silent service runs unpaced, so its deadline passes in quick frames. The others
    // need pacing, or the deadline could pass before their bad answer arrives and the test would
    // not exercise it.
    const bool silent = GetParam().fault.kind == Kind::Never;
    const double seconds = Run(UrlOf(*bad), !silent);
    EXPECT_TRUE(TavKit::isInitialized());
    EXPECT_LT(seconds, 5.5);
    EXPECT_EQ(TavKitController::LevelsBetweenBonusLevel(), 7);
    // Several bad bodies carry is_diagonal_control 0 while the cached copy has 1, so a partly
    // applied answer would fail here.
    EXPECT_TRUE(game::AbTestController::IsDiagonalControl());
    EXPECT_EQ(Cached(), NETWORK_COPY);
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores. The fixture also builds its folder from the test name, which gives each case its
// own data.
INSTANTIATE_TEST_SUITE_P(
    Answers, KitBadAnswerTest,
    ::testing::Values(
        BadAnswer{"html_page", {Kind::Html}, ""}, BadAnswer{"status_500", {Kind::Status500}, ""},
        BadAnswer{
            "truncated", {Kind::Truncated}, R"({"game_settings": {"is_diagonal_control": 0}})"},
        BadAnswer{"huge", {Kind::Huge}, ""}, BadAnswer{"never", {Kind::Never}, ""},
        BadAnswer{"invalid_json", {}, R"({"game_settings": {"is_diagonal_control": 0)"},
        BadAnswer{"wrong_type", {}, R"({"game_settings": {"levels_between_bonus_level": "2"}})"},
        BadAnswer{"not_an_object", {}, R"(["game_settings"])"}, BadAnswer{"empty", {}, ""},
        // Numbers out of their ranges: a bonus interval that would build a progress bar of
        // two billion markers, or one of a hundred thousand.
        BadAnswer{"bonus_interval_int_max",
                  {},
                  R"({"game_settings": {"levels_between_bonus_level": 2147483647}})"},
        BadAnswer{"bonus_interval_huge",
                  {},
                  R"({"game_settings": {"levels_between_bonus_level": 100000}})"},
        BadAnswer{"bonus_interval_negative",
                  {},
                  R"({"game_settings": {"levels_between_bonus_level": -1}})"},
        BadAnswer{"negative_watchdog", {}, R"({"ads_settings": {"watchdog_interstitial": -5}})"}),
    [](const auto& info) { return std::string(info.param.name); });

// With pacing (the headless game) the game clock keeps step with a slow service, so an answer
// that takes 300 ms of real time still comes in before the deadline.
TEST_F(KitStartUpTest, PacedRunTakesASlowAnswerBeforeTheDeadline) {
    Serve(NETWORK_COPY);
    auto slow = StartService({Kind::Delay, 300});
    const double seconds = Run(UrlOf(*slow), true);
    EXPECT_EQ(TavKitController::LevelsBetweenBonusLevel(), 7);
    // 0.05 s is three steps, so the run must have gone on stepping while the answer was pending.
    EXPECT_GT(seconds, 0.05) << "game time waited for the answer";
    EXPECT_LT(seconds, 5.0);
}

TEST_F(KitStartUpTest, RequestCarriesTheDeviceAndACacheBuster) {
    Serve(NETWORK_COPY);
    auto service = StartService();
    Run(UrlOf(*service));
    const auto query = service->LastQuery();
    EXPECT_EQ(query.at("version"), Version());
    EXPECT_EQ(query.at("device_id"), TavKit::runtimeInfo.idfv);
    EXPECT_EQ(query.at("idfa"), "");
    const int nonce = std::stoi(query.at("_"));
    // The range is half open, and its nine-digit values fit the int that stoi returns.
    EXPECT_GE(nonce, 100000000);
    EXPECT_LT(nonce, 900000000);
}

TEST_F(KitStartUpTest, RequestAddressEncodesEveryQueryValue) {
    // The base address ends in a slash, yet the result has only one before "config". Encoding &
    // and = keeps "a&b=c" a single value, and the empty idfa is still sent.
    EXPECT_EQ(game::RemoteConfigManager::RequestUrl("http://h:1/", "key", "1.0 beta", "a&b=c", "",
                                                    123456789),
              "http://h:1/config/key?version=1.0%20beta&device_id=a%26b%3Dc&idfa=&_=123456789");
    EXPECT_EQ(game::RemoteConfigManager::CacheKey("pcwpzle", "1.0.0"), "tavkit_pcwpzle_1.0.0");
}

TEST_F(KitStartUpTest, GameValuesSetByTestsSurviveTheLaterStages) {
    Ship(SHIPPED_COPY);
    BeginRun(kit_start::REFUSED_URL);
    game::TavKitGameConfig values;
    values.is_fixed_control = 1;
    // Set after init has loaded the shipped copy but before any step, so the remaining stages run
    // with these values in place. The record is replaced whole, not merged: the interval reads 0
    // afterwards, not the shipped 5.
    TavKit::SetGameConfig(values);
    StepUntilInitialized();
    EXPECT_TRUE(game::AbTestController::IsFixedControl());
    EXPECT_EQ(TavKitController::LevelsBetweenBonusLevel(), 0);
}

}  // namespace
