/*
 * Forwards each call to the clock of the engine that is current at that moment, so no time state
 * is kept here and a running engine is needed first.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::DeltaTime() {
    return Engine::Current().Clock().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Engine::Current().Clock().unscaledDeltaTime;
}
float Time::TimeScale() {
    return Engine::Current().Clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Negative scales are stored as 0: -2 becomes 0, while 0.5 is kept.
    Engine::Current().Clock().timeScale = scale < 0 ? 0 : scale;
}
float Time::TimeSinceStart() {
    // The clock holds seconds as double; only the returned copy is narrowed to float.
    return static_cast<float>(Engine::Current().Clock().time);
}
float Time::UnscaledTime() {
    return static_cast<float>(Engine::Current().Clock().unscaledTime);
}
std::int64_t Time::FrameCount() {
    return Engine::Current().Clock().frameCount;
}
int Time::TargetFrameRate() {
    return Engine::Current().Clock().targetFrameRate;
}
void Time::SetTargetFrameRate(int framesPerSecond) {
    Engine::Current().Clock().targetFrameRate = framesPerSecond;
}

}  // namespace engine
