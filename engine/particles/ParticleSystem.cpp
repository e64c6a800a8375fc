/*
 * Moves particles and trail points forward frame by frame on the CPU. Play resets an emitter's
 * cycle and fires its burst; Simulate then adds particles at the steady rate, closes or restarts
 * the cycle, moves what is alive and removes what has expired. Stopping only ends emission, so
 * Simulate goes on moving the remaining particles. TrailRenderer keeps its own list of aging
 * points, recorded from its owner's position.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr float GRAVITY = 9.81f;

float Draw(const Vector2& range) {
    return Random::Range(range.x, range.y);
}

// A random unit direction within spreadAngle degrees of +y.
Vector3 RandomDirection(float spreadAngle) {
    const float maxAngle = Math::Clamp(spreadAngle, 0.0f, 180.0f) * Math::DEG_TO_RAD;
    const float cosMin = std::cos(maxAngle);
    // Drawing the height evenly, rather than the angle, spreads directions evenly over the
    // sphere's surface instead of crowding them around +y. At 180 degrees the height runs from -1
    // to 1, at 0 it stays at 1.
    const float y = Random::Range(cosMin, 1.0f);
    const float phi = Random::Range(0.0f, 2.0f * Math::PI);
    // Rounding could push the difference slightly below zero, and the square root would then be
    // NaN.
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {r * std::cos(phi), y, r * std::sin(phi)};
}
}  // namespace

void ParticleSystem::Visit(FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
    v.Field("emissionRate", emissionRate);
    v.Field("burstCount", burstCount);
    v.Field("startLifetime", startLifetime);
    v.Field("startSpeed", startSpeed);
    v.Field("startSize", startSize);
    v.Field("startColor", startColor);
    v.Field("endColor", endColor);
    v.Field("gravityModifier", gravityModifier);
    v.Field("shapeRadius", shapeRadius);
    v.Field("spreadAngle", spreadAngle);
    v.Field("maxParticles", maxParticles);
    v.Field("worldSpace", worldSpace);
}

void ParticleSystem::Awake() {
    if (playOnAwake) {
        // Starts this emitter alone; those below it go by their own playOnAwake.
        Play(false);
    }
}

std::vector<ParticleSystem*> ParticleSystem::WithChildren(bool withChildren) {
    std::vector<ParticleSystem*> list;
    if (!withChildren) {
        list.push_back(this);
        return list;
    }
    for (auto& handle : Owner().GetComponentsInChildren<ParticleSystem>(true)) {
        list.push_back(handle.Get());
    }
    return list;
}

void ParticleSystem::Play(bool withChildren) {
    // Playing again restarts the cycle but keeps the particles already alive, which still count
    // towards maxParticles in the burst.
    for (ParticleSystem* system : WithChildren(withChildren)) {
        system->playing = true;
        system->emitting = true;
        system->cycleTime = 0.0f;
        system->emissionDebt = 0.0f;
        system->Emit(system->burstCount);
    }
}

void ParticleSystem::Stop(bool withChildren) {
    for (ParticleSystem* system : WithChildren(withChildren)) {
        system->emitting = false;
        system->playing = false;
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : WithChildren(withChildren)) {
        system->particles.clear();
    }
}

void ParticleSystem::Emit(int count) {
    // In local space, particles start around zero without rotation, so their positions are
    // relative to the owner; in world space its pose is applied once, at birth.
    const Vector3 origin = worldSpace ? Owner().Position() : Vector3(0.0f);
    const Quaternion rotation = worldSpace ? Owner().Rotation() : Quaternion(1, 0, 0, 0);
    // Particles beyond maxParticles are dropped, not postponed.
    for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i) {
        Particle p;
        const Vector3 direction = rotation * RandomDirection(spreadAngle);
        p.position = origin + direction * Random::Range(0.0f, shapeRadius);
        p.velocity = direction * Draw(startSpeed);
        // The lower bound keeps the division by lifetime in Simulate away from zero.
        p.lifetime = std::max(0.01f, Draw(startLifetime));
        p.size = Draw(startSize);
        p.color = startColor;
        particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    if (emitting) {
        cycleTime += deltaTime;
        // The fraction of a particle left over is carried to the next step. At a rate of 10 and
        // steps of 0.25 s, the first step owes 2.5, emits 2 and keeps 0.5; the second then emits
        // 3.
        emissionDebt += emissionRate * deltaTime;
        const int count = static_cast<int>(emissionDebt);
        emissionDebt -= static_cast<float>(count);
        Emit(count);
        if (cycleTime >= duration) {
            if (loop) {
                // The overshoot carries into the next cycle, so looping doesn't drift. The minimum
                // divisor avoids fmod by zero, which gives NaN.
                cycleTime = std::fmod(cycleTime, std::max(duration, 1e-3f));
                Emit(burstCount);
            } else {
                emitting = false;
                playing = false;
            }
        }
    }
    const Vector3 gravity(0.0f, -GRAVITY * gravityModifier, 0.0f);
    for (auto& p : particles) {
        p.age += deltaTime;
        // Velocity changes before position, so the new speed already counts in this step.
        p.velocity += gravity * deltaTime;
        p.position += p.velocity * deltaTime;
        p.color = Color::Lerp(startColor, endColor, p.age / p.lifetime);
    }
    // Removal comes last, so a particle that expires in this step is gone before anyone reads the
    // list.
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void TrailRenderer::Visit(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("width", width);
    v.Field("minVertexDistance", minVertexDistance);
    v.Field("startColor", startColor);
    v.Field("endColor", endColor);
}

void TrailRenderer::Update() {
    const float dt = Time::DeltaTime();
    for (auto& point : points) {
        point.age += dt;
    }
    // Points are appended in order of time and erasing keeps that order, so back() is the newest.
    // An owner at rest adds none until the last one expires, then a single point is placed afresh.
    std::erase_if(points, [this](const Point& p) { return p.age >= time; });
    const Vector3 here = Owner().Position();
    if (points.empty() || glm::length(points.back().position - here) >= minVertexDistance) {
        points.push_back({here, 0.0f});
    }
}

}  // namespace engine
