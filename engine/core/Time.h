#pragma once

#include <cstdint>

namespace engine {

// The clock of the running engine, advanced once per frame.
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double time = 0.0;          // scaled seconds since start
    double unscaledTime = 0.0;  // real seconds since start
    std::int64_t frameCount = 0;
    int targetFrameRate = -1;  // -1: as fast as the platform goes
};

// Static access to the running engine's clock.
class Time {
  public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float TimeSinceStart();
    static float UnscaledTime();
    static std::int64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace engine
