#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

class FieldVisitor;

// One key of an animation curve: a value at a time, with the slopes on either side.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    void Visit(FieldVisitor& v);
};

// A keyframed curve, evaluated the way curve editors draw it: cubic Hermite between
// neighbouring keys (the left key's out-tangent, the right key's in-tangent), held at the
// first and last key values outside the keys. No keys evaluates to 0, one key to its value.
// An infinite tangent makes the segment a step that holds the left key's value.
class AnimationCurve {
  public:
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keyframes);

    float Evaluate(float time) const;
    // Inserts a key in time order (after any key at the same time).
    void AddKey(const Keyframe& key);
    // Puts the keys in time order; loading calls it, since Evaluate relies on the order.
    void SortKeys();

    // The straight line from (0, 0) to (1, 1).
    static AnimationCurve Linear();
    // Flat at the value over 0..1.
    static AnimationCurve Constant(float value);
    // From (0, 0) to (1, 1), flat at both ends.
    static AnimationCurve EaseInOut();

    void Visit(FieldVisitor& v);

    friend bool operator==(const AnimationCurve& a, const AnimationCurve& b);
};

bool operator==(const Keyframe& a, const Keyframe& b);

}  // namespace engine
