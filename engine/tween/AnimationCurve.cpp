/*
 * Evaluates keyframed curves by cubic Hermite interpolation and keeps their keys sorted by time.
 * The list constructor, AddKey and a reading Visit leave the keys in order, and the binary search
 * in Evaluate relies on that. Because keys is public, code that edits it directly has to call
 * SortKeys before evaluating. EarlierKey is the one ordering shared by search, insertion and sort.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"

namespace engine {
namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

}  // namespace

void Keyframe::Visit(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("value", value);
    v.Field("inTangent", inTangent);
    v.Field("outTangent", outTangent);
}

bool operator==(const Keyframe& a, const Keyframe& b) {
    return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent &&
           a.outTangent == b.outTangent;
}

bool operator==(const AnimationCurve& a, const AnimationCurve& b) {
    return a.keys == b.keys;
}

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keyframes) : keys(keyframes) {
    SortKeys();
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    if (!(time > keys.front().time)) {  // also catches NaN
        return keys.front().value;
    }
    // With this check passed, time lies strictly between the first and last keys, so the search
    // finds a key that has a left neighbour. A single key has already returned by here.
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // First key strictly after time; its left neighbour is at or before time, so the
    // segment has a positive length.
    const auto right =
        std::upper_bound(keys.begin(), keys.end(), Keyframe{time, 0, 0, 0}, EarlierKey);
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    const float span = k1.time - k0.time;
    // Tangents are slopes per unit of time; the span rescales them to the 0..1 parameter s. A
    // slope of 3 over a span of 2 gives 6.
    const float m0 = k0.outTangent * span;
    const float m1 = k1.inTangent * span;
    if (!std::isfinite(m0) || !std::isfinite(m1)) {
        return k0.value;
    }
    // EaseInOut at 0.25: s2 is 0.0625, s3 is 0.015625, and only the k1 term is non-zero, giving
    // 0.15625.
    const float s = (time - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * k0.value + (s3 - 2.0f * s2 + s) * m0 +
           (-2.0f * s3 + 3.0f * s2) * k1.value + (s3 - s2) * m1;
}

void AnimationCurve::AddKey(const Keyframe& key) {
    keys.insert(std::upper_bound(keys.begin(), keys.end(), key, EarlierKey), key);
}

void AnimationCurve::SortKeys() {
    // Stable, so keys at the same time keep their given order; from that time on Evaluate uses the
    // last of them as the left key.
    std::stable_sort(keys.begin(), keys.end(), EarlierKey);
}

AnimationCurve AnimationCurve::Linear() {
    return {{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
}

AnimationCurve AnimationCurve::Constant(float value) {
    return {{0.0f, value, 0.0f, 0.0f}, {1.0f, value, 0.0f, 0.0f}};
}

AnimationCurve AnimationCurve::EaseInOut() {
    return {{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
}

void AnimationCurve::Visit(FieldVisitor& v) {
    v.Field("keys", keys);
    if (v.IsReading()) {
        SortKeys();
    }
}

}  // namespace engine
