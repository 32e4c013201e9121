#pragma once
// CPU particles (smoke, sparks, finish-line confetti, explosions), stepped every frame and drawn
// as camera-facing quads. Headless runs step them the same way, so counts can be checked.
#include <cstdint>
#include <vector>

#include "platform/render/Renderer.hpp"

namespace render {

using engine::Vector3;

// A value drawn uniformly between min and max for each particle.
struct MinMax {
    float min = 0, max = 0;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}
    MinMax(float a, float b) : min(a), max(b) {}
};

struct Burst {
    float time = 0;  // seconds into each cycle
    int count = 10;
    int cycles = 1;  // how many times, every `interval` seconds
    float interval = 0.01f;
};

enum class SimulationSpace { Local, World };
enum class EmitShape { Point, Cone, Sphere };

struct Particle {
    Vector3 position{0};  // local or world, by the system's simulation space
    Vector3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color = Color::White();
};

class ParticleSystem : public Renderer {
  public:
    ParticleSystem() : Renderer(RendererKind::Particle) {}

    // Main settings.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    MinMax startLifetime{5.0f};
    MinMax startSpeed{5.0f};
    MinMax startSize{1.0f};
    Color startColor = Color::White();
    // Colour and size at the end of a particle's life (lerped from the start values).
    Color endColor{1, 1, 1, 0};
    float endSizeScale = 1.0f;
    float gravityModifier = 0;  // times 9.81 m/s² downwards
    float drag = 0;             // fraction of speed lost per second
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::World;
    bool useUnscaledTime = false;

    // Emission.
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;

    // Shape: cones open along the object's forward (+z).
    EmitShape shape = EmitShape::Cone;
    float shapeAngle = 25.0f;
    float shapeRadius = 0.1f;

    BlendMode blend = BlendMode::Alpha;
    uint32_t randomSeed = 0;  // 0: a seed of its own; never the game's shared generator

    void Play();
    // Stops emitting; live particles fade out unless `clear`.
    void Stop(bool clear = false);
    void Pause();
    void Clear();
    void Emit(int count);
    // Advances by dt seconds (Update does this each frame).
    void Simulate(float dt);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return emitting_ && playing_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's position in the world.
    Vector3 WorldPosition(const Particle& p) const;

    Bounds bounds() const override;

    void OnEnable() override;
    void Update() override;

  private:
    float Rand01();
    float Range(const MinMax& m) { return m.min + (m.max - m.min) * Rand01(); }
    void Spawn();
    void EmitScaled(int count);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float time_ = 0;  // since Play
    float emitCarry_ = 0;
    std::vector<int> burstFired_;  // per burst: cycles fired in the current loop
    int loop_ = 0;
    uint32_t rng_ = 0;
};

}  // namespace render
