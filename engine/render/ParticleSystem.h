// A particle system: particles emitted at a rate per second and in bursts, from a point, sphere,
// cone or box, each living `startLifetime` seconds with a start speed, size and colour; size and
// colour change over the particle's life, gravity pulls them, and they live in world space (left
// behind as the emitter moves) or local space (carried with it). Play, Stop (emission ends, live
// particles finish their lives), Clear, Emit; isPlaying is true from Play until Stop, or until a
// non-looping system has run its duration. Randomness comes from the system's own seeded generator.
// Quads are `aspect` times as wide as tall and, with a rotationSpeed, spin (each from a random angle
// at a random rate up to rotationSpeed either way), which with a paper texture reads as confetti.
// The material's "_MainTex" textures each quad; untextured particles are soft round dots.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteVertex.h"

namespace pw::engine::render {

enum class SimulationSpace { Local = 0, World = 1 };
enum class EmitterShape { Point = 0, Sphere = 1, Cone = 2, Box = 3 };

struct ParticleBurst {
    float time = 0;
    int count = 10;
    static void Reflect(core::Fields<ParticleBurst>& f);
};

class ParticleSystem : public core::Component {
public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;
    float startDelay = 0.0f;
    float startLifetime = 1.5f;
    float startSpeed = 3.0f;
    float startSpeedRandomness = 0.3f;  // 0..1, fraction of the speed varied
    float startSize = 0.3f;
    math::Color startColor{1, 1, 1, 1};
    math::Color startColorAlt{1, 1, 1, 1};  // each particle takes a colour between the two
    float gravityModifier = 0.0f;
    float emissionRate = 10.0f;  // per second
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    EmitterShape shape = EmitterShape::Cone;
    float shapeRadius = 0.3f;
    float shapeAngle = 25.0f;  // cone half angle, degrees; the cone opens along local +Y
    math::Vector3 boxSize{1, 1, 1};
    float sizeOverLifetimeStart = 1.0f;  // multipliers of the start size
    float sizeOverLifetimeEnd = 0.2f;
    math::Color colorOverLifetimeStart{1, 1, 1, 1};  // multiplied with the start colour
    math::Color colorOverLifetimeEnd{1, 1, 1, 0};
    float drag = 0.0f;
    bool useUnscaledTime = false;
    uint32_t randomSeed = 12345;
    float aspect = 1.0f;         // quad width over height
    float rotationSpeed = 0.0f;  // most degrees per second a particle spins, either way
    MaterialRef materialRef;  // "material"; additive unless it says "alpha"

    static void Reflect(core::Fields<ParticleSystem>& f);

    void Play();
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float systemTime() const { return time_; }

    // Advances the simulation by `dt` seconds (Update calls it with the frame time).
    void Simulate(float dt);

    // Camera-facing quads; `right`/`up` are the camera's world axes.
    void BuildVertices(math::Vector3 right, math::Vector3 up, math::Vector3 cameraPos,
                       std::vector<SpriteVertex>& verts, std::vector<uint32_t>& idx) const;

    void OnStart() override;  // plays on awake here, after the fields are set
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static const std::vector<ParticleSystem*>& All() { return live_; }

private:
    struct Particle {
        math::Vector3 position;  // world or local, by simulation space
        math::Vector3 velocity;
        math::Color color;
        float size = 1;
        float age = 0;
        float lifetime = 1;
        float angle = 0;  // degrees
        float spin = 0;   // degrees per second
    };
    float Random01();
    void SpawnOne();
    // Idle (not playing, no particles) it sits out the scene's Update pass; playing or emitting wakes it.
    void SetIdle(bool idle);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    uint32_t rng_ = 1;
    bool seeded_ = false;
    bool idle_ = false;
    static inline std::vector<ParticleSystem*> live_{};
};

}  // namespace pw::engine::render

PW_ENUM_NAMES(pw::engine::render::SimulationSpace, {"Local", 0}, {"World", 1})
PW_ENUM_NAMES(pw::engine::render::EmitterShape, {"Point", 0}, {"Sphere", 1}, {"Cone", 2}, {"Box", 3})
