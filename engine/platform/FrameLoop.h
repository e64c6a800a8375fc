#pragma once

#include <functional>

namespace engine {

// The program's frame loop, handed over once: `frame` runs once per frame until it returns
// false, then `finish` gives the exit status.
//
// On the desktop this returns that status after the last frame. In the browser the page's
// own frames (requestAnimationFrame) drive it, as a page may not block: it hands the loop to
// the browser and never returns, so the caller's locals stay alive for the frames to use, and
// the status ends the program once the loop is done.
int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish);

}  // namespace engine
