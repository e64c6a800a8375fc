/*
 * Parses the command line and hands the run to one mode, whose return value becomes the exit
 * status; a replay file goes before a view path, and both before headless.
 */
#include <cstdio>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/Headless.h"
#include "app/Replay.h"
#include "app/Windowed.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto status = app::ParseCommandLine(argc, argv, options)) {
        return *status;
    }
    options.crashReports = true;
    if (!options.replayFile.empty()) {
        return app::RunReplay(options);
    }
    if (!options.viewPath.empty()) {
        return app::RunView(options);
    }
    if (options.headless) {
        return app::RunHeadless(options);
    }
    return app::RunWindowed(options);
}
