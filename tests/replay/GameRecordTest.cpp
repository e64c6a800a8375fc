#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/net/CrashReports.h"
#include "engine/replay/SessionRecord.h"
#include "replay/ReplayTestFiles.h"
#include "support/ChildProcess.h"
#include "support/ContentCopy.h"

// The game itself records and replays: in a window (offscreen), and after a crash.
#ifdef PW_GAME_EXECUTABLE

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;

using replay_test::ReadAll;

// The game's runs keep a folder of their own beside the in-process sessions'.
fs::path TestFolder(const std::string& name) {
    return replay_test::TestFolder("game/" + name);
}

std::vector<std::string> TraceOf(const std::vector<std::string>& lines) {
    std::vector<std::string> trace;
    for (const auto& line : lines) {
        if (line.rfind("trace ", 0) == 0) {
            trace.push_back(line);
        }
    }
    return trace;
}

// Runs the game to its end with `args`; its exit status, and its output (standard error too).
int RunGame(const std::vector<std::string>& args, std::string& output) {
    std::string command = "'" PW_GAME_EXECUTABLE "'";
    for (const auto& arg : args) {
        command += " '" + arg + "'";
    }
    command += " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return -1;
    }
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
        output.append(chunk, n);
    }
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Runs the game headless with `args` (its trace on, no service to reach) until it prints a
// line holding `marker`, then kills it with SIGSEGV; every line it printed goes to `printed`.
void CrashOnceItPrints(std::vector<std::string> args, const fs::path& data,
                       const std::string& marker, std::vector<std::string>& printed) {
    args.insert(args.begin(), {PW_GAME_EXECUTABLE, "--headless", "--trace"});
    args.insert(args.end(), {"--data-dir", data.string(), "--config-url", "http://127.0.0.1:1"});
    ChildProcess game(args, ChildProcess::StandardError::Discard);
    ASSERT_TRUE(game.Started());
    std::optional<std::string> line;
    while ((line = game.ReadLine(60.0)) && line->find(marker) == std::string::npos) {
        printed.push_back(*line);
    }
    ASSERT_TRUE(line) << "no line with \"" << marker << "\"";
    printed.push_back(*line);
    game.Signal(SIGSEGV);
    for (auto& rest : game.ReadAllLines(30.0)) {
        printed.push_back(rest);
    }
    EXPECT_EQ(game.Wait(), 128 + SIGSEGV);
}

// A crash report's text replayed with its trace as the collector got it (a file of its own):
// the replay runs to where the record stops, on the fatal signal.
std::string ReplayCrashReport(const fs::path& folder, const std::string& text) {
    std::ofstream(folder / "report.txt") << text;
    std::string replayed;
    EXPECT_EQ(
        RunGame({"--headless", "--replay", (folder / "report.txt").string(), "--trace"}, replayed),
        0)
        << replayed;
    EXPECT_NE(replayed.find("the record stops: the game stopped on a fatal signal"),
              std::string::npos)
        << replayed;
    return replayed;
}

// A level played in a window (offscreen, on the real clock) replays headless the same.
TEST(GameRecordTest, WindowedLevelReplaysHeadless) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path folder = TestFolder("windowed");
    std::string recorded;
    ASSERT_EQ(RunGame({"--autoplay", "1", "--windowed", "--trace", "--seed", "3", "--data-dir",
                       (folder / "data").string(), "--record", (folder / "w.rec").string()},
                      recorded),
              0)
        << recorded;
    const auto read = engine::replay::ReadRecord(ReadAll(folder / "w.rec"));
    ASSERT_TRUE(read.record) << read.error;
    EXPECT_FALSE(read.record->start.headless);
    std::string replayed;
    EXPECT_EQ(RunGame({"--headless", "--replay", (folder / "w.rec").string(), "--trace"}, replayed),
              0)
        << replayed;
    EXPECT_EQ(TraceOf(Lines(replayed)), TraceOf(Lines(recorded)));
    EXPECT_NE(replayed.find("the stored settings at the end are the recorded ones"),
              std::string::npos)
        << replayed;
    // From the level made after the one played (the window's steps are the real clock's).
    ASSERT_EQ(read.record->levelStarts.size(), 1u);
    const double cut = std::round(read.record->levelStarts[0].time * 100.0) / 100.0;
    std::vector<std::string> after;
    for (const auto& line : TraceOf(Lines(recorded))) {
        double at = 0.0;
        if (std::sscanf(line.c_str(), "trace %lf", &at) == 1 && at > cut + 0.001) {
            after.push_back(line);
        }
    }
    std::string fromLevel;
    EXPECT_EQ(RunGame({"--headless", "--replay", (folder / "w.rec").string(), "--trace",
                       "--from-level", "1"},
                      fromLevel),
              0)
        << fromLevel;
    EXPECT_EQ(TraceOf(Lines(fromLevel)), after);
    EXPECT_NE(fromLevel.find("the stored settings at the end are the recorded ones"),
              std::string::npos)
        << fromLevel;
}

// The window's own loop steps by the real time between frames: the record keeps each step.
TEST(GameRecordTest, WindowOnTheRealClockReplaysItsSteps) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path folder = TestFolder("window-clock");
    std::string recorded;
    ASSERT_EQ(RunGame({"--frames", "150", "--data-dir", (folder / "data").string(), "--record",
                       (folder / "w.rec").string()},
                      recorded),
              0)
        << recorded;
    const auto read = engine::replay::ReadRecord(ReadAll(folder / "w.rec"));
    ASSERT_TRUE(read.record) << read.error;
    EXPECT_EQ(read.record->frames.size(), 150u);
    std::set<float> steps;
    for (const auto& frame : read.record->frames) {
        steps.insert(frame.step);
    }
    EXPECT_GT(steps.size(), 1u) << "real-clock steps differ from frame to frame";
    std::string replayed;
    EXPECT_EQ(RunGame({"--headless", "--replay", (folder / "w.rec").string()}, replayed), 0)
        << replayed;
    EXPECT_NE(replayed.find("replay: 150 frames played"), std::string::npos) << replayed;
}

// A game killed by a fatal signal leaves its session beside the crash report; the report's
// text carries it and replays up to where the game stopped.
TEST(GameRecordTest, CrashReportReplaysTheSessionUpToTheCrash) {
    const fs::path folder = TestFolder("crash");
    const fs::path data = folder / "data";
    std::vector<std::string> printed;
    CrashOnceItPrints({"--frames", "1000000", "--seed", "4"}, data, "splash hidden", printed);
    ASSERT_FALSE(HasFatalFailure()) << "the game did not get past its splash";
    const auto reports = engine::KeptCrashReports(data);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].text.find(engine::CRASH_REPLAY_SECTION), std::string::npos)
        << reports[0].text;
    const std::string replayed = ReplayCrashReport(folder, reports[0].text);
    // The crashed run's trace is where the replay's begins (the last frame, cut short by the
    // signal, may print more in the replay).
    const auto original = TraceOf(printed);
    const auto again = TraceOf(Lines(replayed));
    ASSERT_GE(again.size(), original.size()) << replayed;
    EXPECT_EQ(std::vector<std::string>(again.begin(), again.begin() + original.size()), original);
}

// A crash levels into a long session leaves the level in play and the one before it: the
// report's record begins at that level's start and replays from there to the crash.
TEST(GameRecordTest, CrashLaterInTheSessionLeavesTheLevelInPlay) {
    const fs::path folder = TestFolder("crash-later");
    const fs::path data = folder / "data";
    std::vector<std::string> printed;
    CrashOnceItPrints({"--autoplay", "100000", "--seed", "6"}, data, "level created 5", printed);
    ASSERT_FALSE(HasFatalFailure()) << "the game did not reach level 5";
    const auto reports = engine::KeptCrashReports(data);
    ASSERT_EQ(reports.size(), 1u);
    std::string error;
    const auto read =
        engine::replay::ReadRecord(engine::ReplayFromReportText(reports[0].text, &error));
    ASSERT_TRUE(read.record) << read.error << error;
    EXPECT_TRUE(read.record->start.cut);
    ASSERT_EQ(read.record->levelStarts.size(), 2u);
    const auto& first = read.record->levelStarts[0];
    EXPECT_EQ(read.record->levelStarts[1].level, first.level + 1);
    // Level 5 was made; its start is taken when that frame ends, which the signal may cut.
    EXPECT_GE(first.level, 3);
    const std::string replayed = ReplayCrashReport(folder, reports[0].text);
    // The crashed run's trace after that level start is where the replay's begins.
    std::vector<std::string> original;
    for (const auto& line : TraceOf(printed)) {
        double at = 0.0;
        if (std::sscanf(line.c_str(), "trace %lf", &at) == 1 &&
            at > std::round(first.time * 100.0) / 100.0 + 0.001) {
            original.push_back(line);
        }
    }
    const auto again = TraceOf(Lines(replayed));
    ASSERT_GE(again.size(), original.size()) << replayed;
    EXPECT_EQ(std::vector<std::string>(again.begin(), again.begin() + original.size()), original);
}

// Broken content ends the game: it leaves a report with its session, and the replay of the
// report ends the same way, naming the same file.
TEST(GameRecordTest, QuitOnBrokenContentLeavesAReportThatReplaysTheQuit) {
    const fs::path folder = TestFolder("quit");
    const fs::path content = folder / "content";
    testing_support::LinkContentCopy(PW_SOURCE_CONTENT_DIR, content);
    fs::remove(content / "Level.prefab.json");
    std::string output;
    ASSERT_EQ(RunGame({"--headless", "--autoplay", "1", "--seed", "2", "--content-dir",
                       content.string(), "--data-dir", (folder / "data").string()},
                      output),
              1)
        << output;
    ASSERT_NE(output.find("Level.prefab.json"), std::string::npos) << output;
    const auto reports = engine::KeptCrashReports(folder / "data");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text.rfind("quit: ", 0), 0u) << reports[0].text;
    std::ofstream(folder / "report.txt") << reports[0].text;
    std::string replayed;
    EXPECT_EQ(RunGame({"--headless", "--replay", (folder / "report.txt").string(), "--content-dir",
                       content.string()},
                      replayed),
              1)
        << replayed;
    EXPECT_NE(replayed.find("Level.prefab.json"), std::string::npos) << replayed;
    EXPECT_NE(replayed.find("the record stops: the game quit on broken content"), std::string::npos)
        << replayed;
}

// A replay in a window (offscreen here) shows the session at its pace, with the same trace.
TEST(GameRecordTest, ReplayInAWindowFollowsTheRecord) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path folder = TestFolder("replay-window");
    std::string recorded;
    ASSERT_EQ(RunGame({"--headless", "--frames", "240", "--trace", "--seed", "6", "--data-dir",
                       (folder / "data").string(), "--record", (folder / "h.rec").string()},
                      recorded),
              0)
        << recorded;
    std::string replayed;
    EXPECT_EQ(RunGame({"--replay", (folder / "h.rec").string(), "--trace"}, replayed), 0)
        << replayed;
    EXPECT_EQ(replayed.find("no window here"), std::string::npos) << replayed;
    EXPECT_EQ(TraceOf(Lines(replayed)), TraceOf(Lines(recorded)));
    EXPECT_NE(replayed.find("the stored settings at the end are the recorded ones"),
              std::string::npos)
        << replayed;
}

// A record is outside input: each bad one is an error that names the file, exit status 1.
TEST(GameRecordTest, BadRecordsAreErrorsNamingTheFile) {
    const fs::path folder = TestFolder("bad");
    std::string output;
    ASSERT_EQ(RunGame({"--headless", "--frames", "30", "--data-dir", (folder / "data").string(),
                       "--record", (folder / "good.rec").string()},
                      output),
              0)
        << output;
    const std::string good = ReadAll(folder / "good.rec");
    auto read = engine::replay::ReadRecord(good);
    ASSERT_TRUE(read.record) << read.error;
    ASSERT_TRUE(read.record->contentHash) << "30 frames are enough for the content's hash";
    read.record->contentHash = *read.record->contentHash + 1;
    std::string otherVersion = good;
    otherVersion[8] = 9;
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"other-content.rec", engine::replay::WriteRecord(*read.record), "other content"},
        {"other-version.rec", otherVersion, "format version 9"},
        {"truncated.rec", good.substr(0, good.size() / 2), "truncated"},
        {"report.txt", "signal 11 SIGSEGV\nsession record 10 bytes\nAAAA\n", "damaged"},
    };
    for (const auto& c : cases) {
        const fs::path file = folder / c.name;
        std::ofstream(file, std::ios::binary) << c.bytes;
        std::string said;
        EXPECT_EQ(RunGame({"--headless", "--replay", file.string()}, said), 1) << c.name;
        EXPECT_NE(said.find(file.string()), std::string::npos) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
    // 30 frames hold no level made after the splash.
    std::string said;
    EXPECT_EQ(
        RunGame({"--headless", "--replay", (folder / "good.rec").string(), "--from-level", "1"},
                said),
        1);
    EXPECT_NE(said.find((folder / "good.rec").string()), std::string::npos) << said;
    EXPECT_NE(said.find("the record has 0 level starts"), std::string::npos) << said;
}

}  // namespace

#endif
