#pragma once

#include "app/CommandLine.h"

namespace app {

// Runs the game without a window, audio device or GPU on fixed steps. With --autoplay the
// solver plays that many levels and prints a line per level and a summary; the exit
// status is 0 only when every level was won.
int RunHeadless(const Options& options);

}  // namespace app
