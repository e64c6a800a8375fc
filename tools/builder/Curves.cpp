#include "tools/builder/Curves.h"

#include <utility>

namespace content::builder {

namespace Curves {

// Cubic Hermite segments: a key's out-tangent and the next key's in-tangent shape the span
// between them. Tangent 2 at the fast end of a 0..1 span gives a quadratic ease.

engine::AnimationCurve Linear() {
    return engine::AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
}

engine::AnimationCurve EaseOut() {
    return engine::AnimationCurve({{0, 0, 2, 2}, {1, 1, 0, 0}});
}

engine::AnimationCurve EaseIn() {
    return engine::AnimationCurve({{0, 0, 0, 0}, {1, 1, 2, 2}});
}

engine::AnimationCurve EaseInOut() {
    return engine::AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}});
}

engine::AnimationCurve BackOut() {
    return engine::AnimationCurve({{0, 0, 3, 3}, {0.65f, 1.08f, 0, 0}, {1, 1, 0, 0}});
}

engine::AnimationCurve DecayTo(float end) {
    const float drop = 2.0f * (end - 1.0f);
    return engine::AnimationCurve({{0, 1, drop, drop}, {1, end, 0, 0}});
}

}  // namespace Curves

game::AnimationInfo Animation(float duration, engine::AnimationCurve curve, float delay) {
    game::AnimationInfo info;
    info.delay = delay;
    info.duration = duration;
    info.curve = std::move(curve);
    return info;
}

}  // namespace content::builder
