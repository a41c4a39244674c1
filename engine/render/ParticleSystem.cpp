/*
 * Simulates particles on the CPU and turns them into camera-facing quads. Each Update ages and
 * moves the living particles, removes the expired ones, then advances the system's clock and emits
 * from the steady rate and the bursts. Playing and emitting are separate states: a system that has
 * stopped emitting keeps playing until its last particle is gone. Once it is neither playing nor
 * holding particles it asks the scene to idle its updates, and Play or Emit wakes it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace pw::engine::render {

using math::Color;
using math::Vector3;

void ParticleBurst::Reflect(core::Fields<ParticleBurst>& f) {
    f.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

void ParticleSystem::Reflect(core::Fields<ParticleSystem>& f) {
    f.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSpeedRandomness", &ParticleSystem::startSpeedRandomness)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startColorAlt", &ParticleSystem::startColorAlt)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("boxSize", &ParticleSystem::boxSize)
        .Field("sizeOverLifetimeStart", &ParticleSystem::sizeOverLifetimeStart)
        .Field("sizeOverLifetimeEnd", &ParticleSystem::sizeOverLifetimeEnd)
        .Field("colorOverLifetimeStart", &ParticleSystem::colorOverLifetimeStart)
        .Field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd)
        .Field("drag", &ParticleSystem::drag)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("aspect", &ParticleSystem::aspect)
        .Field("rotationSpeed", &ParticleSystem::rotationSpeed)
        .Field("material", &ParticleSystem::materialRef);
}

float ParticleSystem::Random01() {
    // Seeded on the first draw. The shifts and xors would turn a zero state into zero forever, so
    // a seed of 0 becomes 1.
    if (!seeded_) {
        rng_ = randomSeed ? randomSeed : 1u;
        seeded_ = true;
    }
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::OnStart() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    live_.push_back(this);
}
void ParticleSystem::OnDisable() {
    std::erase(live_, this);
}

void ParticleSystem::SetIdle(bool idle) {
    if (idle == idle_) return;
    idle_ = idle;
    gameObject().scene().SetUpdateIdle(this, idle);
}

// Wakes the system even when it returns early. A call while emitting does not restart the clock,
// but one made while the last particles fade does, and those particles stay.
void ParticleSystem::Play() {
    SetIdle(false);
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitCarry_ = 0;
}

// Without clear, living particles go on moving and ageing, because Simulate handles them before it
// checks playing_.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

// Works on a stopped system too; it has to be woken, or the new particles would never age.
void ParticleSystem::Emit(int count) {
    if (count > 0) SetIdle(false);
    for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
    // At the limit new particles are dropped, not queued, and the old ones are left alone.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    Vector3 dir{0, 1, 0};
    Vector3 pos{};
    switch (shape) {
        case EmitterShape::Point: {
            // A uniform height z and a uniform angle spread directions evenly over the sphere. The
            // ring at z = 0.6 has radius 0.8; max() keeps rounding from giving the root a negative
            // value.
            float a = Random01() * 2 * math::kPi, z = Random01() * 2 - 1;
            float r = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = {r * std::cos(a), z, r * std::sin(a)};
            break;
        }
        case EmitterShape::Sphere: {
            float a = Random01() * 2 * math::kPi, z = Random01() * 2 - 1;
            float r = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = {r * std::cos(a), z, r * std::sin(a)};
            // Half the radius encloses only an eighth of the volume, so the cube root maps 0.125
            // to 0.5 and the points do not crowd the centre.
            pos = dir * (shapeRadius * std::cbrt(Random01()));
            break;
        }
        case EmitterShape::Cone: {
            float a = Random01() * 2 * math::kPi;
            // The square root spreads directions evenly over the cone's cross-section. Position
            // below uses the same angle, so particles fan outwards from the axis.
            float spread = std::tan(shapeAngle * math::kDeg2Rad) * std::sqrt(Random01());
            dir = Vector3{std::cos(a) * spread, 1, std::sin(a) * spread}.Normalized();
            float rr = shapeRadius * std::sqrt(Random01());
            pos = {std::cos(a) * rr, 0, std::sin(a) * rr};
            break;
        }
        case EmitterShape::Box:
            pos = {(Random01() - 0.5f) * boxSize.x, (Random01() - 0.5f) * boxSize.y,
                   (Random01() - 0.5f) * boxSize.z};
            dir = {0, 1, 0};
            break;
    }
    // Randomness only slows particles down: speed 10 with 0.3 gives values from 10 down to just
    // above 7.
    float speed = startSpeed * (1 - startSpeedRandomness * Random01());
    // World particles are converted once, at birth, and no longer follow the emitter; local ones
    // are converted each time vertices are built.
    if (simulationSpace == SimulationSpace::World) {
        p.position = transform().TransformPoint(pos);
        p.velocity = transform().TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    p.color = Color::Lerp(startColor, startColorAlt, Random01());
    p.size = startSize;
    // The minimum keeps BuildVertices from dividing age by zero.
    p.lifetime = std::max(0.01f, startLifetime);
    if (rotationSpeed != 0) {  // drawn only when spinning, so other systems keep their sequences
        p.angle = Random01() * 360;
        p.spin = (Random01() * 2 - 1) * rotationSpeed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? core::Time::unscaledDeltaTime() : core::Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    if (!playing_ && particles_.empty()) {  // idle: nothing to age or emit until played
        SetIdle(true);
        return;
    }
    // Age and move.
    Vector3 gravity{0, -9.81f * gravityModifier, 0};
    // Local velocities need gravity in local axes, so that particles fall down in the world even
    // from a tilted emitter.
    if (simulationSpace == SimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        // The clamp stops a particle instead of reversing it: drag 5 over 0.3 seconds would
        // otherwise multiply by -0.5.
        if (drag > 0) p.velocity *= std::max(0.0f, 1 - drag * dt);
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
    }
    // Removing the dead before emitting frees room under maxParticles within the same step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    float before = time_;
    time_ += dt;
    float active = time_ - startDelay;
    if (active < 0) return;
    if (emitting_) {
        // Only the part of the step after the delay counts. With a delay of 1, a step from 0.9 to
        // 1.1 emits for 0.1 seconds; a non-looping system is also cut off at its duration.
        float from = std::max(0.0f, before - startDelay);
        float span = active - from;
        if (!looping && active > duration) span = std::max(0.0f, duration - from);
        // The fraction carries over, so low rates still emit. Rate 10 at 0.016 seconds adds 0.16 a
        // step: the seventh reaches 1.12, emits one and keeps 0.12.
        emitCarry_ += emissionRate * span;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        // Bursts in [from, active), repeating each cycle when looping.
        if (!bursts.empty()) {
            int firstCycle = 0, lastCycle = 0;
            // A step can cross into a new cycle: with duration 2, a step from 1.9 to 2.1 checks
            // cycles 0 and 1, and a burst at time 0 fires at 2.0.
            if (looping && duration > 0) {
                firstCycle = static_cast<int>(std::floor(from / duration));
                lastCycle = static_cast<int>(std::floor(active / duration));
            }
            for (int k = firstCycle; k <= lastCycle; ++k)
                for (const ParticleBurst& b : bursts) {
                    float at = static_cast<float>(k) * duration + b.time;
                    // Each step starts where the last one ended, so the half-open range fires a
                    // burst on the boundary once, in the later step.
                    if (at >= from && at < active && (looping || b.time <= duration)) Emit(b.count);
                }
        }
    }
    if (!looping && active >= duration) {
        emitting_ = false;
        if (particles_.empty()) playing_ = false;
    }
}

void ParticleSystem::BuildVertices(Vector3 right, Vector3 up, Vector3 cameraPos,
                                   std::vector<SpriteVertex>& verts, std::vector<uint32_t>& idx) const {
    if (particles_.empty()) return;
    Color tint = materialRef ? materialRef->color() : Color::white();
    bool world = simulationSpace == SimulationSpace::World;
    const auto& m = transform().LocalToWorld();
    std::vector<std::pair<float, const Particle*>> order;
    order.reserve(particles_.size());
    for (const Particle& p : particles_) {
        Vector3 w = world ? p.position : m.MultiplyPoint3x4(p.position);
        order.push_back({(w - cameraPos).SqrMagnitude(), &p});
    }
    // Farthest first, so that nearer quads blend over those behind them. The pointers stay valid
    // because particles_ does not change here.
    std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [d, pp] : order) {
        const Particle& p = *pp;
        // Expired particles are already erased by Simulate, so t stays below 1.
        float t = p.age / p.lifetime;
        float size =
            p.size * (sizeOverLifetimeStart + (sizeOverLifetimeEnd - sizeOverLifetimeStart) * t) * 0.5f;
        Color c = p.color * Color::LerpUnclamped(colorOverLifetimeStart, colorOverLifetimeEnd, t) * tint;
        Vector3 w = world ? p.position : m.MultiplyPoint3x4(p.position);
        // Turns the quad's axes within the plane of right and up, so a spinning particle still
        // faces the camera.
        const float ca = std::cos(p.angle * math::kDeg2Rad), sa = std::sin(p.angle * math::kDeg2Rad);
        const Vector3 x = (right * ca + up * sa) * (size * aspect), y = (up * ca - right * sa) * size;
        // Indices start at the current vertex count, so several systems can append to the same
        // buffers.
        auto base = static_cast<uint32_t>(verts.size());
        verts.push_back({w - x - y, {0, 0}, c});
        verts.push_back({w + x - y, {1, 0}, c});
        verts.push_back({w - x + y, {0, 1}, c});
        verts.push_back({w + x + y, {1, 1}, c});
        idx.insert(idx.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    }
}

}  // namespace pw::engine::render
