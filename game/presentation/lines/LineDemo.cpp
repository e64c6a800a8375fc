/*
 * Draws a line stroke by stroke at a steady speed, rests, resets it and begins again without end.
 * Start draws the optional guide line once and launches the Draw routine, which yields every frame
 * while a stroke grows and during both pauses.
 */
#include "game/presentation/lines/LineDemo.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace game {

void LineDemo::Visit(engine::FieldVisitor& v) {
    v.Field("drawer", drawer);
    v.Field("startPoint", startPoint);
    v.Field("strokes", strokes);
    v.Field("speed", speed);
    v.Field("restSeconds", restSeconds);
    v.Field("guide", guide);
    v.Field("guideLine", guideLine);
}

void LineDemo::Start() {
    if (guideLine) {
        guide.DrawLine(*guideLine);
    }
    StartRoutine(Draw());
}

engine::Routine LineDemo::Draw() {
    // Written as a negated comparison so that NaN is refused as well; with a speed of 0 a stroke
    // would never end.
    if (!drawer || strokes.empty() || !(speed > 0.0f)) {
        co_return;
    }
    while (true) {
        drawer->Initialize(startPoint);
        drawer->PlayDrawEffect();
        for (const engine::Vector3& stroke : strokes) {
            const float length = glm::length(stroke);
            float done = 0.0f;
            // A stroke of zero length skips the loop, so the division by length below never meets
            // a zero.
            while (done < length) {
                co_await engine::WaitFrame{};
                // The last step is cut to what is left. A stroke of length 1 at speed 4 with
                // frames of 0.1 seconds advances by 0.4, 0.4 and 0.2.
                const float step = std::min(length - done, speed * engine::Time::DeltaTime());
                drawer->AddToPosition(stroke / length * step);
                done += step;
            }
        }
        drawer->StopDrawEffect();
        co_await engine::WaitSeconds{restSeconds};
        drawer->ResetLine();
        // Leaves the hide animation its full duration and 0.2 seconds more before Initialize
        // starts the next round.
        co_await engine::WaitSeconds{drawer->hideLineAnimationInfo.duration + 0.2f};
    }
}

}  // namespace game
