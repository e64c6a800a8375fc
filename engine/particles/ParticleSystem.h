#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A particle emitter simulated on the CPU; the renderer draws its live particles as
// camera-facing quads. Emission runs for `duration` seconds per cycle, endlessly when
// looping. Play, Stop and Clear act on emitters below it too unless told otherwise.
class ParticleSystem : public Component {
    PW_COMPONENT(ParticleSystem)
  public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
        Color color;
    };

    // Editor-set.
    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    float emissionRate = 10.0f;  // particles per second while emitting
    int burstCount = 0;          // particles at the start of every cycle
    Vector2 startLifetime{1.0f, 1.0f};
    Vector2 startSpeed{1.0f, 2.0f};
    Vector2 startSize{0.1f, 0.2f};
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);  // colour over lifetime: start to end
    float gravityModifier = 0.0f;
    float shapeRadius = 0.0f;    // particles start inside a sphere of this radius
    float spreadAngle = 180.0f;  // cone half angle around the object's up; 180 = every way
    int maxParticles = 500;
    bool worldSpace = true;

    void Visit(FieldVisitor& v) override;

    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lifetime.
    void Stop(bool withChildren = true);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    void SetLoop(bool value) { loop = value; }

    bool IsPlaying() const { return playing; }
    bool IsEmitting() const { return emitting; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return emitting || !particles.empty(); }
    const std::vector<Particle>& Particles() const { return particles; }
    // Advances the simulation; the engine calls it every frame with the frame time.
    void Simulate(float deltaTime);

  protected:
    void Awake() override;
    void Update() override;

  private:
    std::vector<ParticleSystem*> WithChildren(bool withChildren);
    void Emit(int count);

    std::vector<Particle> particles;
    bool playing = false;
    bool emitting = false;
    float cycleTime = 0.0f;
    float emissionDebt = 0.0f;
};

// A fading ribbon behind a moving object. Points are recorded while the component is
// enabled and fade out after `time` seconds.
class TrailRenderer : public Component {
    PW_COMPONENT(TrailRenderer)
  public:
    struct Point {
        Vector3 position;
        float age = 0.0f;
    };

    float time = 0.5f;
    float width = 0.1f;
    float minVertexDistance = 0.05f;
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);

    void Visit(FieldVisitor& v) override;
    void Clear() { points.clear(); }
    const std::vector<Point>& Points() const { return points; }

  protected:
    void Update() override;

  private:
    std::vector<Point> points;
};

}  // namespace engine
