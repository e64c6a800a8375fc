/*
 * Measures frame steps and sleeps out frame ends on the steady clock. Two separate memories drive
 * it: the time of the last NextDelta call, and the last planned frame end, from which the next one
 * is derived so that late wake-ups do not add up.
 */
#include "engine/platform/FramePacer.h"

#include <algorithm>
#include <thread>

namespace engine {

float FramePacer::NextDelta() {
    const Clock::time_point now = Clock::now();
    float delta = FIRST_DELTA;
    if (lastFrame) {
        delta = std::chrono::duration<float>(now - *lastFrame).count();
    }
    lastFrame = now;
    return std::clamp(delta, 0.0f, MAX_DELTA);
}

void FramePacer::Wait(int framesPerSecond) {
    if (framesPerSecond <= 0) {
        // Dropping the deadline makes a later positive rate start a fresh schedule.
        deadline.reset();
        return;
    }
    deadline = NextDeadline(deadline, Clock::now(), framesPerSecond);
    std::this_thread::sleep_until(*deadline);
}

FramePacer::Clock::time_point FramePacer::NextDeadline(std::optional<Clock::time_point> previous,
                                                       Clock::time_point now, int framesPerSecond) {
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / std::max(framesPerSecond, 1)));
    // At 50 frames per second the period is 20 ms: called 5 ms after previous, the wait is 15 ms;
    // called 30 ms after it, the schedule restarts 20 ms from now.
    if (!previous || now - *previous > period) {
        return now + period;
    }
    return *previous + period;
}

}  // namespace engine
