#pragma once

#include <chrono>
#include <optional>

namespace engine {

// The real clock of the window's frame loop: the time step of each frame and the wait
// that holds the loop to a frame rate.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    // The longest step one frame is given: after a stall (a dragged window, a debugger)
    // the game slows down instead of leaping ahead.
    static constexpr float MAX_DELTA = 1.0f / 3.0f;
    static constexpr float FIRST_DELTA = 1.0f / 60.0f;

    // Seconds since the previous call, at most MAX_DELTA; FIRST_DELTA on the first call.
    float NextDelta();
    // Sleeps until this frame's end at the given rate; returns at once for a rate <= 0.
    void Wait(int framesPerSecond);

    // When the frame after one ending at previous should end: one period later, or one
    // period from now when the loop has fallen behind by more than a period (no burst of
    // catch-up frames). previous empty: one period from now.
    static Clock::time_point NextDeadline(std::optional<Clock::time_point> previous,
                                          Clock::time_point now, int framesPerSecond);

  private:
    std::optional<Clock::time_point> lastFrame;
    std::optional<Clock::time_point> deadline;
};

}  // namespace engine
