/*
 * Places an object along its keys: Update advances the time and SetPlaybackTime jumps to one, and
 * both end in Apply, which writes the local position, rotation and scale.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

void Animator::SetPlaybackTime(float seconds) {
    playbackTime = seconds;
    Apply();
}

void Animator::Update() {
    if (keys.empty()) {
        return;
    }
    playbackTime += Time::DeltaTime() * speed;
    Apply();
}

void Animator::Apply() {
    if (keys.empty()) {
        return;
    }
    const float length = Length();
    float t = playbackTime;
    if (loop && length > 0.0f) {
        t = std::fmod(t, length);
        // fmod keeps the sign: with a length of 2, -0.5 stays -0.5 and becomes 1.5 here.
        if (t < 0.0f) {
            t += length;
        }
    } else {
        t = std::clamp(t, 0.0f, length);
    }
    size_t next = 0;
    // Finds the first key not before t, so the keys must be in ascending time order.
    while (next < keys.size() && keys[next].time < t) {
        ++next;
    }
    const AnimationKey& b = keys[std::min(next, keys.size() - 1)];
    const AnimationKey& a = keys[next == 0 ? 0 : next - 1];
    const float span = b.time - a.time;
    // The span is 0 at or before the first key, where a and b are the same key.
    const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
    SceneObject& object = Owner();
    object.SetLocalPosition(glm::mix(a.position, b.position, f));
    object.SetLocalRotation(glm::slerp(Math::Euler(a.eulerAngles), Math::Euler(b.eulerAngles), f));
    object.SetLocalScale(glm::mix(a.scale, b.scale, f));
}

}  // namespace engine
