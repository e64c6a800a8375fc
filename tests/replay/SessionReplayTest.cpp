#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/Replay.h"
#include "app/Trace.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/graphics/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/replay/SessionRecord.h"
#include "engine/replay/SessionRecorder.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/RectTransform.h"
#include "game/kit/ads/HouseAds.h"
#include "game/ui/menu/BaseGameWindow.h"
#include "replay/ReplayTestFiles.h"
#include "support/CaseName.h"
#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::replay::ReadRecord;

constexpr float STEP = 1.0f / 60.0f;

using replay_test::ReadAll;
using replay_test::TestFolder;

#ifdef PW_CONFIG_SERVER_BIN
// The configuration service, serving `config` as the game's answer; `configUrl` is its address.
std::unique_ptr<testing_support::ServerProcess> ServeConfiguration(
    const fs::path& folder, const std::string& config, std::optional<std::string>& configUrl) {
    fs::create_directories(folder / "served");
    std::ofstream(folder / "served" / "pcwpzle.json") << config;
    auto server = std::make_unique<testing_support::ServerProcess>(std::vector<std::string>{
        PW_CONFIG_SERVER_BIN, "--port", "0", "--dir", (folder / "served").string()});
    configUrl = server->Url();
    return server;
}
#endif

// The "trace ..." lines of a run's output, in order.
std::vector<std::string> TraceLines(const std::string& output) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < output.size()) {
        size_t end = output.find('\n', at);
        end = end == std::string::npos ? output.size() : end;
        const std::string line = output.substr(at, end - at);
        if (line.rfind("trace ", 0) == 0) {
            lines.push_back(line);
        }
        at = end + 1;
    }
    return lines;
}

// Captures what is printed into a FILE* in memory.
class Captured {
  public:
    Captured() : file(open_memstream(&buffer, &size)) {}
    ~Captured() {
        if (file) {
            std::fclose(file);
        }
        std::free(buffer);
    }
    Captured(const Captured&) = delete;
    Captured& operator=(const Captured&) = delete;
    std::FILE* File() const { return file; }
    std::string Text() {
        std::fflush(file);
        return std::string(buffer, size);
    }

  private:
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* file = nullptr;
};

// What a session does between the splash and its end; the autoplayer and the trace are there.
struct Play {
    app::GameSession& session;
    app::Autoplayer& player;
    app::Trace& trace;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            session.Engine().Step(STEP);
            trace.AfterFrame();
        }
    }
    // Presses a button where it is on the screen, as a player would.
    void Press(const engine::Button& button) {
        auto rect = button.Owner().GetComponent<engine::RectTransform>();
        ASSERT_TRUE(rect);
        rect->UpdateLayoutChain();
        engine::InputSystem::Inject().PointerDown(rect->ScreenRect().Center());
        Frames(1);
        engine::InputSystem::Inject().PointerUp();
        Frames(1);
    }
    engine::Handle<game::Level> FirstLevel() {
        EXPECT_TRUE(player.WaitForSplash(60.0f));
        return player.WaitForNextLevel(nullptr, 30.0f);
    }
    // Plays `count` levels from `level`; the level after them.
    engine::Handle<game::Level> Levels(engine::Handle<game::Level> level, int count) {
        for (int played = 0; played < count && level; ++played) {
            EXPECT_TRUE(player.Play(level).won) << played;
            level = player.WaitForNextLevel(level, 120.0f);
            EXPECT_TRUE(level) << "after " << played + 1 << " levels";
        }
        return level;
    }
};

struct SessionCase {
    std::string name;
    std::function<void(Play&)> play;
    // A line the session's trace must hold, so the case plays what it says.
    std::string traceHolds;
    bool withConfigServer = false;
    // How many trace lines hold it.
    size_t times = 1;
};

// Records a session in this process (as the game does with --record), then replays it as
// --replay does; both traces and the end settings must be the same.
class SessionReplayTest : public ::testing::TestWithParam<SessionCase> {
  protected:
    void SetUp() override {
        engine::Resources::Reset();
        engine::ComponentRegistry::ResetDefault();
    }

    // The trace of the recorded session.
    std::string Record(const SessionCase& c, const fs::path& folder, const fs::path& record,
                       const std::optional<std::string>& configUrl,
                       std::string* levelRecord = nullptr) {
        app::Options options;
        options.dataDir = folder / "data";
        options.seed = 11;
        options.recordFile = record;
        options.configUrl = configUrl;
        Captured out;
        {
            app::GameSession session;
            EXPECT_TRUE(session.Start(options, false));
            if (::testing::Test::HasFailure()) {
                return {};
            }
            if (levelRecord) {
                // As the game keeps it for its crash reports.
                session.Recorder()->EnableLevelRecords(app::CRASH_RECORD_LIMIT);
            }
            // Headless, as the game runs it: no one is there to close an advertisement.
            game::SetHouseAdsCloseByThemselves(true);
            app::Trace trace(session.Engine(), out.File());
            app::Autoplayer player(session.Engine(), STEP);
            player.SetAfterFrame([&trace] { trace.AfterFrame(); });
            Play play{session, player, trace};
            c.play(play);
            play.Frames(30);
            if (levelRecord) {
                *levelRecord = session.Recorder()->LevelRecord("the test stops here");
            }
        }
        return out.Text();
    }

    // The replay's output: its trace and its summary.
    std::string Replay(const fs::path& record, int& status, int fromLevel = 0) {
        engine::Resources::Reset();
        engine::ComponentRegistry::ResetDefault();
        app::Options options;
        options.replayFile = record;
        options.fromLevel = fromLevel;
        options.trace = true;
        options.headless = true;
        Captured out;
        status = app::RunReplay(options, out.File());
        return out.Text();
    }
};

TEST_P(SessionReplayTest, ReplaysWithTheSameTraceAndEndSettings) {
    const SessionCase& c = GetParam();
    const fs::path folder =
        TestFolder(testing_support::CaseName{}(::testing::TestParamInfo<SessionCase>(c, 0)));
    std::optional<std::string> configUrl;
    std::unique_ptr<testing_support::ServerProcess> server;
    if (c.withConfigServer) {
#ifdef PW_CONFIG_SERVER_BIN
        std::string config = ReadAll(PW_SHIPPED_CONFIG);
        const std::string from = "\"levels_between_bonus_level\"";
        ASSERT_NE(config.find(from), std::string::npos);
        server = ServeConfiguration(folder, config, configUrl);
        ASSERT_GT(server->Port(), 0);
#else
        GTEST_SKIP() << "no configuration server in this build";
#endif
    }
    const fs::path record = folder / "session.rec";
    const std::string recorded = Record(c, folder, record, configUrl);
    ASSERT_FALSE(HasFailure()) << recorded;
    server.reset();  // the replay has no network to ask
    size_t holding = 0;
    for (const auto& line : TraceLines(recorded)) {
        holding += line.find(c.traceHolds) != std::string::npos ? 1 : 0;
    }
    EXPECT_GE(holding, c.times) << recorded;
    const auto read = ReadRecord(ReadAll(record));
    ASSERT_TRUE(read.record) << read.error;
    ASSERT_TRUE(read.record->endSettings);
    size_t keys = 0;
    for (const auto& frame : read.record->frames) {
        for (const auto& item : frame.items) {
            const auto* event = std::get_if<engine::InputEvent>(&item);
            keys += event && event->kind == engine::InputEvent::Kind::KeyDown ? 1 : 0;
        }
    }
    EXPECT_EQ(keys, c.name == "a key-played level" ? 4u : 0u);
    if (c.withConfigServer) {
        bool answered = false;
        for (const auto& frame : read.record->frames) {
            for (const auto& item : frame.items) {
                const auto* http = std::get_if<engine::replay::HttpAnswer>(&item);
                answered = answered || (http && http->result.ok && !http->result.body.empty());
            }
        }
        EXPECT_TRUE(answered) << "the configuration service's answer is in the record";
    }

    int status = -1;
    const std::string replayed = Replay(record, status);
    EXPECT_EQ(status, 0) << replayed;
    EXPECT_EQ(TraceLines(replayed), TraceLines(recorded));
    EXPECT_NE(replayed.find("the stored settings at the end are the recorded ones"),
              std::string::npos)
        << replayed;
}

// The recorded trace from a level start on: the lines after the frame the level was made in.
std::vector<std::string> TraceFrom(const std::vector<std::string>& lines, double time) {
    std::vector<std::string> after;
    for (const auto& line : lines) {
        double at = 0.0;
        // The lines of that frame are printed at its time, rounded.
        if (std::sscanf(line.c_str(), "trace %lf", &at) == 1 &&
            at > std::round(time * 100.0) / 100.0 + 0.001) {
            after.push_back(line);
        }
    }
    return after;
}

// Every level start of the session replays from there: the same trace to the end and the same
// stored settings at the end.
TEST_P(SessionReplayTest, ReplaysFromEveryLevelStart) {
    const SessionCase& c = GetParam();
    const fs::path folder = TestFolder(
        "from-" + testing_support::CaseName{}(::testing::TestParamInfo<SessionCase>(c, 0)));
    const fs::path record = folder / "session.rec";
    std::optional<std::string> configUrl;
    std::unique_ptr<testing_support::ServerProcess> server;
    if (c.withConfigServer) {
#ifdef PW_CONFIG_SERVER_BIN
        // A served value the shipped copy does not have: the level start keeps the
        // configuration in use, and the replay from it has no service to ask.
        std::string config = ReadAll(PW_SHIPPED_CONFIG);
        const std::string from = "\"levels_between_bonus_level\": 5";
        ASSERT_NE(config.find(from), std::string::npos);
        config.replace(config.find(from), from.size(), "\"levels_between_bonus_level\": 1");
        server = ServeConfiguration(folder, config, configUrl);
        ASSERT_GT(server->Port(), 0);
#else
        GTEST_SKIP() << "no configuration server in this build";
#endif
    }
    const std::vector<std::string> recorded = TraceLines(Record(c, folder, record, configUrl));
    ASSERT_FALSE(HasFailure());
    server.reset();
    const auto read = ReadRecord(ReadAll(record));
    ASSERT_TRUE(read.record) << read.error;
    const auto& starts = read.record->levelStarts;
    // Every level made after the splash: the restart's level again, the others' next ones
    // (the level after the last one won is made before the session ends).
    EXPECT_GE(starts.size(), 1u);
    if (c.withConfigServer) {
        ASSERT_FALSE(starts.empty());
        EXPECT_NE(starts[0].kitState.find("levels_between_bonus_level\\\": 1"), std::string::npos)
            << starts[0].kitState.substr(0, 400);
    }
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE("level start " + std::to_string(i + 1) + ", level " +
                     std::to_string(starts[i].level));
        int status = -1;
        const std::string replayed = Replay(record, status, static_cast<int>(i + 1));
        EXPECT_EQ(status, 0) << replayed;
        EXPECT_EQ(TraceLines(replayed), TraceFrom(recorded, starts[i].time));
        EXPECT_NE(replayed.find("the stored settings at the end are the recorded ones"),
                  std::string::npos)
            << replayed;
    }
}

// The record a crash leaves holds the level in play and the one before it, however long the
// session was, and replays from there to where it stopped.
TEST_F(SessionReplayTest, CrashRecordKeepsTheLevelInPlay) {
    const SessionCase five{"five", [](Play& p) { p.Levels(p.FirstLevel(), 5); }, "won coins"};
    const fs::path folder = TestFolder("crash-level");
    std::string crash;
    const std::vector<std::string> recorded =
        TraceLines(Record(five, folder, folder / "session.rec", std::nullopt, &crash));
    ASSERT_FALSE(HasFailure());
    const auto whole = ReadRecord(ReadAll(folder / "session.rec"));
    ASSERT_TRUE(whole.record) << whole.error;
    const auto read = ReadRecord(crash);
    ASSERT_TRUE(read.record) << read.error;
    EXPECT_TRUE(read.record->start.cut);
    EXPECT_EQ(read.record->stopReason, "the test stops here");
    // Five levels won: the sixth is in play; the record begins at the fifth's start.
    const auto& starts = read.record->levelStarts;
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].level, 5);
    EXPECT_EQ(starts[1].level, 6);
    EXPECT_EQ(starts[0].frameIndex, 0u);
    EXPECT_EQ(read.record->frames.size(),
              whole.record->frames.size() - whole.record->levelStarts[3].frameIndex);
    EXPECT_LT(crash.size(), ReadAll(folder / "session.rec").size());
    std::ofstream(folder / "crash.rec", std::ios::binary) << crash;
    for (const int from : {0, 2}) {
        SCOPED_TRACE("--from-level " + std::to_string(from));
        int status = -1;
        const std::string replayed = Replay(folder / "crash.rec", status, from);
        EXPECT_EQ(status, 0) << replayed;
        EXPECT_EQ(TraceLines(replayed), TraceFrom(recorded, starts[from ? 1 : 0].time));
        EXPECT_NE(replayed.find("the record stops: the test stops here"), std::string::npos)
            << replayed;
    }
}

void PressRestartMidLevel(Play& play) {
    auto level = play.FirstLevel();
    ASSERT_TRUE(level);
    // The game window opens at the first touch on the board (the object stands mid-screen).
    play.Frames(180);
    const engine::Vector2 middle(engine::Screen::Width() / 2.0f, engine::Screen::Height() / 2.0f);
    engine::InputSystem::Inject().PointerDown(middle);
    play.Frames(2);
    engine::InputSystem::Inject().PointerUp();
    engine::Handle<game::BaseGameWindow> window;
    for (int frame = 0; frame < 600 && !window; ++frame) {
        play.Frames(1);
        window = play.session.Engine().FindObjectOfType<game::BaseGameWindow>();
    }
    play.Frames(30);  // it has slid in
    ASSERT_TRUE(window && window->restartButton);
    play.Press(*window->restartButton);
    play.Levels(play.player.WaitForNextLevel(level, 30.0f), 1);
}

// Arrow keys and a letter held and let go while the level is played, as a keyboard player.
void PlayWithKeys(Play& play) {
    auto level = play.FirstLevel();
    ASSERT_TRUE(level);
    for (const auto key : {engine::KeyCode::RightArrow, engine::KeyCode::UpArrow,
                           engine::KeyCode::Space, engine::KeyCode::LeftArrow}) {
        engine::InputSystem::Inject().KeyDown(key);
        play.Frames(3);
        engine::InputSystem::Inject().KeyUp(key);
        play.Frames(2);
    }
    play.Levels(level, 1);
}

const std::vector<SessionCase>& Cases() {
    static const std::vector<SessionCase> cases = {
        {"a win", [](Play& p) { p.Levels(p.FirstLevel(), 1); }, "claim WinScreen"},
        {"a restart", PressRestartMidLevel, "level created 1", false, 2},
        {"the rate-us window", [](Play& p) { p.Levels(p.FirstLevel(), 3); }, "show RateUs"},
        {"an interstitial", [](Play& p) { p.Levels(p.FirstLevel(), 8); }, "interstitial"},
        {"a bonus level", [](Play& p) { p.Levels(p.FirstLevel(), 6); }, "show BonusScreen"},
        {"a configuration answer", [](Play& p) { p.Levels(p.FirstLevel(), 1); }, "kit started",
         true},
        {"a key-played level", PlayWithKeys, "claim WinScreen"},
    };
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionReplayTest, ::testing::ValuesIn(Cases()),
                         testing_support::CaseName{});

// The determinism check: twenty levels of autoplay recorded, replayed and compared.
TEST_F(SessionReplayTest, TwentyLevelsOfAutoplayReplayTheSame) {
    const SessionCase twenty{"twenty", [](Play& p) { p.Levels(p.FirstLevel(), 20); }, "won coins"};
    const fs::path folder = TestFolder("twenty");
    const std::string recorded = Record(twenty, folder, folder / "session.rec", std::nullopt);
    ASSERT_FALSE(HasFailure()) << recorded;
    size_t won = 0;
    for (const auto& line : TraceLines(recorded)) {
        won += line.find(twenty.traceHolds) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(won, 20u);
    int status = -1;
    const std::string replayed = Replay(folder / "session.rec", status);
    EXPECT_EQ(status, 0) << replayed;
    EXPECT_EQ(TraceLines(replayed), TraceLines(recorded));
}

}  // namespace
