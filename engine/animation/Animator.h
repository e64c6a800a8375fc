#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// One key of a placement track: the local position, Euler angles (degrees) and scale at a time.
struct AnimationKey {
    float time = 0.0f;
    Vector3 position{0.0f};
    Vector3 eulerAngles{0.0f};
    Vector3 scale{1.0f};

    void Visit(FieldVisitor& v) {
        v.Field("time", time);
        v.Field("position", position);
        v.Field("eulerAngles", eulerAngles);
        v.Field("scale", scale);
    }
};

// A small animation player: it plays one keyframed track of its object's local placement,
// looping or once, interpolating linearly between keys. `speed` scales how fast the track
// plays (0 holds it, 1 is as authored); it advances on the game's time.
class Animator : public Component {
    PW_COMPONENT(Animator)
  public:
    std::vector<AnimationKey> keys;
    bool loop = true;
    float speed = 1.0f;

    void Visit(FieldVisitor& v) override {
        v.Field("keys", keys);
        v.Field("loop", loop);
        v.Field("speed", speed);
    }

    // Seconds into the track.
    float PlaybackTime() const { return playbackTime; }
    void SetPlaybackTime(float seconds);
    // The track's length: the last key's time.
    float Length() const { return keys.empty() ? 0.0f : keys.back().time; }

  protected:
    void Update() override;

  private:
    void Apply();

    float playbackTime = 0.0f;
};

}  // namespace engine
