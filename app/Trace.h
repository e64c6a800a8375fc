#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/board/ChunkTypes.h"
#include "game/ui/windows/WindowType.h"

namespace game {
class BaseWindow;
class WindowManager;
}  // namespace game

namespace app {

// Prints what a run goes through, one line each, as "trace <seconds> <what> <details>" with
// the simulated time: windows shown and hidden, the bars sliding, level events, coins,
// advertisement requests and the interstitials shown, haptics, the player's first touch on a level
// and the kit's start. Events are caught as they are raised; the open windows, bars, haptics and
// the kit are looked at after every frame.
class Trace {
  public:
    Trace(engine::Engine& engine, std::FILE* out);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Call after every frame.
    void AfterFrame();
    // A replay from a level start: what is already there (the kit started, the level, the
    // open windows and bars, the haptics played while booting) was so before the trace began.
    void BeginAtLevelStart();

  private:
    void Line(const std::string& what, const std::string& details = "");
    void PollWindows(const engine::Handle<game::WindowManager>& manager);
    void PollBars(const engine::Handle<game::WindowManager>& manager);
    void PollHaptics();

    engine::Engine& engine;
    std::FILE* out;
    int levelNumber = 0;
    bool kitStarted = false;
    int coinBarState = -1;  // -1 unknown, 0 out, 1 in
    int progressBarState = -1;
    size_t hapticsSeen = 0;
    struct SeenWindow {
        engine::Handle<game::BaseWindow> window;
        std::string name;
        bool announced = false;
        bool hidden = false;
    };
    std::vector<SeenWindow> windows;

    engine::Subscription<> created;
    engine::Subscription<game::ChunkType> initialized;
    engine::Subscription<> started;
    engine::Subscription<> touched;
    engine::Subscription<bool, game::ChunkType, int, bool, float> ended;
    engine::Subscription<int> coins;
    engine::Subscription<std::string, std::string> ads;
    engine::Subscription<std::string> adShown;
    engine::Subscription<game::WindowType, int> claimed;
    engine::Subscription<> splashLoaded;
    engine::Subscription<> splashHidden;
    engine::Subscription<game::WindowType> shown;
};

}  // namespace app
