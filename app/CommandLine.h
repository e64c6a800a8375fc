#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    int autoplay = 0;  // levels the solver plays; 0 = none
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    std::string viewPath;  // --view: a prefab to render
    std::filesystem::path outFile;
    int width = 540;
    int height = 960;
    // --view-time: seconds the prefab runs before the picture (a window is shown first).
    float viewTime = 0.0f;
    std::optional<unsigned> seed;
    // Headless: a picture of the main camera at the end of the run.
    std::filesystem::path snapshot;
    // Headless without autoplay: frames to run. In a window only when given (framesGiven):
    // then the window closes after them.
    int frames = 600;
    bool framesGiven = false;
    // Headless: print the frames' processor time at the end of the run.
    bool stats = false;
    // One line per window, level, advertisement and kit event on standard output.
    bool trace = false;
    // In a window without autoplay: print the drag the solver would make next (DragHints).
    bool printDrags = false;
    // --autoplay in the window (real clock for sound, real pictures) instead of headless.
    bool windowed = false;
    // --autoplay through the keyboard (--keys) or a game controller's buttons (--gamepad)
    // alone instead of the pointer.
    bool keys = false;
    bool gamepad = false;
    // The publisher services' addresses, over the build settings.
    std::optional<std::string> configUrl;
    std::optional<std::string> collectorUrl;
    // A fatal signal leaves a report in the data folder (the game, not the tests).
    bool crashReports = false;
    // --scene: a demo scene of the presentation tools instead of the game.
    std::string scene;
    // --record: the session record written when the run ends.
    std::filesystem::path recordFile;
    // --replay: a session record (or a crash report carrying one) to play back headless.
    std::filesystem::path replayFile;
    // --from-level N: the replay begins at the record's N-th level start (0: at its start).
    int fromLevel = 0;
};

// The exit status of a command line the game cannot take.
constexpr int USAGE_ERROR = 2;

// Parses the command line. On --help or an error it prints and returns the exit status.
std::optional<int> ParseCommandLine(int argc, char** argv, Options& options);

}  // namespace app
