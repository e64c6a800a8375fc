/*
 * Checks what AnalyticsEvent writes for each tracking call: which argument lands in which field,
 * how long a level or stage took, and what is sent before the device facts are known. KitFixture
 * supplies the facts through source, the time through now, and a library that keeps the records
 * for inspection. Start calls leave a level, a tag or a stage number with a time behind, and the
 * matching end calls turn these into a duration in param1. The last test looks at
 * AnalyticsRecorder, a separate store with a fixed limit.
 */
#include <gtest/gtest.h>

#include "game/kit/AnalyticsRecorder.h"

#include "game_kit/KitTestSupport.h"

using game::AnalyticsEvent;

namespace {

class AnalyticsEventTest : public ::testing::Test, public kit_test::KitFixture {};

TEST_F(AnalyticsEventTest, ARecordCarriesTheDeviceFactsTheLevelAndTheParameters) {
    source->segment = 4;
    // Sets the current level, which the next event carries although it is not given one. It leaves
    // a record of its own, so the event under test is events[1].
    AnalyticsEvent::trackLevelStarted("", 3);
    AnalyticsEvent::trackEvent("custom", 1, 2, "s", 3, 4, "s2", "tag");
    game::AnalyticsEventRecord expected{
        "testkey", "idfa-0", "vendor-1", "Linux 6", "desktop", "1.2.3", 4, "custom", 1,
        2,         "s",      3,          4,         "s2",      "tag",   3, 0,        0};
    ASSERT_EQ(library->events.size(), 2u);
    EXPECT_EQ(library->events[1], expected);
}

// Each form must leave the fields it does not name at zero or empty. The tagged form puts its
// three numbers into param1 to param3, and trackItem sends an event named "item" with the item in
// extra.
TEST_F(AnalyticsEventTest, TheShortFormsFillTheirOwnFieldsOnly) {
    AnalyticsEvent::trackEvent("a");
    AnalyticsEvent::trackEvent("b", 7);
    AnalyticsEvent::trackEvent("c", 7, 8);
    AnalyticsEvent::trackEvent("d", std::string("text"));
    AnalyticsEvent::trackEvent("e", 7, 8, "text");
    AnalyticsEvent::trackTagEvent("f", "t", 7, 8, 9);
    AnalyticsEvent::trackItem("sword");
    const auto& e = library->events;
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(std::tie(e[0].param1, e[0].param2, e[0].extra), std::tuple(0, 0, std::string()));
    EXPECT_EQ(e[1].param1, 7);
    EXPECT_EQ(std::tie(e[2].param1, e[2].param2), std::tuple(7, 8));
    EXPECT_EQ(e[3].extra, "text");
    EXPECT_EQ(std::tie(e[4].param1, e[4].param2, e[4].extra),
              std::tuple(7, 8, std::string("text")));
    EXPECT_EQ(std::tie(e[5].param3, e[5].tag), std::tuple(9, std::string("t")));
    EXPECT_EQ(std::tie(e[6].eventName, e[6].extra),
              std::tuple(std::string("item"), std::string("sword")));
}

TEST_F(AnalyticsEventTest, ALevelCompletedFortyTwoSecondsAfterItStarted) {
    now = 1000;
    AnalyticsEvent::trackLevelStarted("", 5);
    now = 1042;
    // The duration goes to param1, 1042 - 1000 = 42, and the last argument to param2.
    AnalyticsEvent::trackLevelCompleted("", 5, 0);
    const auto& record = library->events.back();
    EXPECT_EQ(record.eventName, "level_completed");
    EXPECT_EQ(record.param1, 42);
    EXPECT_EQ(record.param2, 0);
    EXPECT_EQ(record.level, 5);
    EXPECT_EQ(record.tag, "");
    EXPECT_EQ(library->events.front().eventName, "level_started");
}

TEST_F(AnalyticsEventTest, AnEndReportedForAnotherLevelHasNoDuration) {
    now = 1000;
    AnalyticsEvent::trackLevelStarted("", 5);
    now = 1042;
    // Level 6 was not started, so its duration is 0 and not 42, though the record still names
    // level 6. The failed match must leave the start of level 5 in place for the call further
    // down.
    AnalyticsEvent::trackLevelFailed("", 6, 0);
    EXPECT_EQ(library->events.back().eventName, "level_failed");
    EXPECT_EQ(library->events.back().param1, 0);
    EXPECT_EQ(library->events.back().level, 6);
    AnalyticsEvent::trackLevelFailed("", 5, 3, "why");
    EXPECT_EQ(library->events.back().param1, 42) << "the start of level 5 still counts";
    EXPECT_EQ(library->events.back().param2, 3);
    EXPECT_EQ(library->events.back().extra, "why");
}

TEST_F(AnalyticsEventTest, ExtraLevelsAndStagesMatchTheirStartByTagAndNumber) {
    now = 100;
    // An extra level is matched by its tag, a stage by its number as well. Both start at 100 and
    // end at 110, which gives 10 for a match, while the tag "other" and stage 3 find no start and
    // give 0.
    AnalyticsEvent::trackLevelExtraStarted("");
    AnalyticsEvent::trackStageStarted("", 2);
    now = 110;
    AnalyticsEvent::trackLevelExtraCompleted("", 0);
    AnalyticsEvent::trackLevelExtraFailed("other", 0);
    AnalyticsEvent::trackStageCompleted("", 2, 5);
    AnalyticsEvent::trackStageFailed("", 3, 0);
    const auto& e = library->events;
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[1].eventName, "level_stage_started");
    EXPECT_EQ(e[1].param3, 2);
    EXPECT_EQ(std::tie(e[2].eventName, e[2].param1),
              std::tuple(std::string("level_extra_completed"), 10));
    EXPECT_EQ(std::tie(e[3].eventName, e[3].param1),
              std::tuple(std::string("level_extra_failed"), 0));
    // For a stage, param1 is the duration, param2 the value given by the caller and param3 the
    // stage number.
    EXPECT_EQ(std::tie(e[4].param1, e[4].param2, e[4].param3), std::tuple(10, 5, 2));
    EXPECT_EQ(std::tie(e[5].eventName, e[5].param1, e[5].param3),
              std::tuple(std::string("level_stage_failed"), 0, 3));
}

TEST_F(AnalyticsEventTest, EventsBeforeTheRunTimeInformationLeaveNoRecordButMoveTheLevelState) {
    // Events in this state are dropped and not saved up for later: once the source is ready, one
    // record is there, not three. The level and its start time are kept nevertheless, so the
    // completion still gets 1042 - 1000 = 42.
    source->ready = false;
    now = 1000;
    AnalyticsEvent::trackLevelStarted("", 5);
    AnalyticsEvent::trackEvent("config_loaded", std::string("cached"));
    EXPECT_TRUE(library->events.empty());
    EXPECT_EQ(AnalyticsEvent::Level(), 5);
    EXPECT_EQ(AnalyticsEvent::LevelTimestamp(), 1000);
    source->ready = true;
    now = 1042;
    AnalyticsEvent::trackLevelCompleted("", 5, 0);
    ASSERT_EQ(library->events.size(), 1u);
    EXPECT_EQ(library->events[0].param1, 42);
}

TEST_F(AnalyticsEventTest, WithoutInitTheEngineFactsAreSentBeforeTheInformationIsReady) {
    // With the source not ready, the operating system, device name and version come from the
    // engine. The app key is known already, so the record can still be assigned to its game.
    source->ready = false;
    AnalyticsEvent::trackEventWithoutInit("rcm_initLocal_exception", "bad Data size: 3 data: {x");
    ASSERT_EQ(library->events.size(), 1u);
    const auto& record = library->events[0];
    EXPECT_EQ(record.extra, "bad Data size: 3 data: {x");
    EXPECT_EQ(record.device_os, "engine-os");
    EXPECT_EQ(record.device_name, "engine-model");
    EXPECT_EQ(record.version, "engine-app");
    EXPECT_EQ(record.appKey, "testkey");
}

TEST_F(AnalyticsEventTest, StartUpSendsTheStartRecordAppStartAndTheCrashReports) {
    source->segment = 3;
    source->trackWaterfall = 1;
    source->crashes = {{"a", "2026-01-01", "signal 11"}, {"b", "2026-01-02", "signal 6"}};
    AnalyticsEvent::StartUp();
    ASSERT_EQ(library->starts.size(), 1u);
    EXPECT_EQ(library->starts[0],
              (game::AnalyticsStartRecord{"testkey", "2019011600", "1.2.3.3", 1}));
    EXPECT_EQ(library->Names(),
              (std::vector<std::string>{"app_start", "device_language", "engine_version",
                                        "crash_report", "crash_report"}));
    EXPECT_EQ(library->events[0].param1, 2019011600);
    EXPECT_EQ(library->events[1].extra, "en");
    EXPECT_EQ(library->events[2].extra, "engine-7");
    EXPECT_EQ(library->events[4].extra, "signal 6");
    // The reports are taken from the source as they are sent, so a second StartUp does not send
    // them again.
    EXPECT_TRUE(source->crashes.empty());

    source->segment = 0;
    AnalyticsEvent::StartUp();
    EXPECT_EQ(library->starts[1].appVersion, "1.2.3") << "no segment, no suffix";
}

}  // namespace

namespace {

// The game's level events seen by the facade: only the newest are kept, so a long run (the
// shipped game keeps this seam too) does not grow.
TEST(AnalyticsRecorderTest, KeepsOnlyTheNewestEvents) {
    // The recorder is static and shared by all tests in the process, so it is emptied before and
    // after.
    game::AnalyticsRecorder::Clear();
    for (int level = 1; level <= 5000; ++level) {
        game::AnalyticsRecorder::Record({"level_started", level, std::nullopt});
    }
    const auto& events = game::AnalyticsRecorder::Events();
    ASSERT_EQ(events.size(), game::AnalyticsRecorder::MAX_KEPT);
    EXPECT_EQ(events.back().level, 5000);
    // Of the levels 1 to 5000 the newest MAX_KEPT stay. If that were 100, the first one kept would
    // be 5001 - 100 = 4901.
    EXPECT_EQ(events.front().level, 5001 - static_cast<int>(game::AnalyticsRecorder::MAX_KEPT));
    game::AnalyticsRecorder::Clear();
}

}  // namespace
