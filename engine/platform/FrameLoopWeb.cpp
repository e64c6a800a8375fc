// The page's frame loop: emscripten's main loop on requestAnimationFrame.

#include <emscripten/emscripten.h>

#include <cstdio>
#include <utility>

#include "engine/platform/FrameLoop.h"

namespace engine {

namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<int()> finish;
};

Loop& TheLoop() {
    static Loop loop;
    return loop;
}

void Tick() {
    Loop& loop = TheLoop();
    const double start = emscripten_get_now();
    const bool more = loop.frame();
    // A page that measures (bench/web-page.mjs) gets each frame's processor time.
    EM_ASM(
        {
            if (Module["frameTimes"])
                Module["frameTimes"].push($0, $1);
        },
        start, emscripten_get_now() - start);
    if (more) {
        return;
    }
    emscripten_cancel_main_loop();
    const int status = loop.finish();
    std::fflush(stdout);
    std::fflush(stderr);
    // The page (and its tests) learn that the game ended, and how.
    EM_ASM(
        {
            if (Module["onGameEnd"])
                Module["onGameEnd"]($0);
        },
        status);
    emscripten_force_exit(status);
}

}  // namespace

int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish) {
    TheLoop() = Loop{std::move(frame), std::move(finish)};
    // Frames at the display's rate; `true`: the caller's stack is kept, nothing after runs.
    emscripten_set_main_loop(Tick, 0, true);
    return 0;  // not reached
}

}  // namespace engine
