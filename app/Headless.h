#pragma once

#include <functional>

#include "app/CommandLine.h"
#include "app/FrameTask.h"
#include "engine/core/Engine.h"

namespace app {

// Runs the game without a window, audio device or GPU on fixed steps. With --autoplay the
// solver plays that many levels and prints a line per level and a summary; the exit
// status is 0 only when every level was won.
int RunHeadless(const Options& options);

// The autoplay of --autoplay on a running game: waits for the splash, plays the levels and
// answers the end windows, printing the level lines and the summary (and the trace with
// --trace). `frame` advances the game by one step (the window shows each frame too).
// Returns the exit status.
int PlayLevels(engine::Engine& engine, const Options& options,
               std::function<void(float)> frame = nullptr);
// The same, one frame each time the task is resumed (for a caller that may not block).
FrameTask<int> PlayLevelsTask(engine::Engine& engine, Options options,
                              std::function<void(float)> frame);

}  // namespace app
