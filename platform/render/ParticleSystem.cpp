/*
 * Spawns particles from a continuous rate, timed bursts or direct calls, then ages, moves and
 * removes them as time advances. Update feeds the frame's time to Simulate, which moves the living
 * particles before it emits new ones through Spawn. Three flags steer this: playing_ outlasts
 * emitting_ until the last particle dies, and paused_ freezes everything in place. Random values
 * come from the system's own stream, so the order of draws in Spawn decides how a seeded effect
 * looks.
 */
#include "platform/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.hpp"
#include "platform/render/Quality.hpp"

namespace render {
namespace {
uint32_t g_seedCounter = 0x9E3779B9u;
}

float ParticleSystem::Rand01() {
    // Zero means not seeded yet; xorshift never reaches it from a nonzero state. Seeding happens
    // at the first draw, so a later change to randomSeed has no effect.
    if (rng_ == 0) {
        rng_ = randomSeed ? randomSeed : (g_seedCounter += 0x6D2B79F5u);
        if (rng_ == 0) rng_ = 1;
    }
    // xorshift32: particles keep their own stream so effects never shift the game's draws.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleSystem::Play() {
    // After a pause, Play only resumes: the clock, the loop count and the fired bursts stay as
    // they were.
    if (paused_) {
        paused_ = false;
        return;
    }
    // A system that has stopped emitting but still has live particles passes this test and
    // restarts its clock, keeping those particles.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    loop_ = 0;
    emitCarry_ = 0;
    burstFired_.assign(bursts.size(), 0);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    paused_ = false;
    if (clear) Clear();
    // With particles still alive playing_ stays true, and Simulate clears it once the last one is
    // gone.
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::EmitScaled(int count) {
    float scaled = static_cast<float>(count) * Quality::Current().particleScale;
    // Any positive count yields at least one particle: at scale 0.35, 20 becomes 7, and 1 rounds
    // to 0 but is raised to 1.
    Emit(std::max(count > 0 ? 1 : 0, static_cast<int>(std::lround(scaled))));
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    Vector3 dir(0, 0, 1), offset(0);
    switch (shape) {
        case EmitShape::Point:
            dir = Vector3(0, 0, 1);
            break;
        case EmitShape::Cone: {
            float a = Rand01() * 2 * engine::kPi;
            // The square root spreads directions evenly over the cone's disc; a plain draw would
            // crowd them at the axis. The offset below reuses the angle, so particles lean
            // outwards from where they start.
            float spread = std::tan(shapeAngle * engine::kDeg2Rad) * std::sqrt(Rand01());
            dir = glm::normalize(Vector3(std::cos(a) * spread, std::sin(a) * spread, 1));
            float r = shapeRadius * std::sqrt(Rand01());
            offset = Vector3(std::cos(a) * r, std::sin(a) * r, 0);
            break;
        }
        case EmitShape::Sphere: {
            float z = Rand01() * 2 - 1, a = Rand01() * 2 * engine::kPi;
            float s = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = Vector3(std::cos(a) * s, std::sin(a) * s, z);
            // The cube root fills the ball evenly by volume.
            offset = dir * (shapeRadius * std::cbrt(Rand01()));
            break;
        }
    }
    // The floor keeps the age / lifetime division in Simulate away from zero.
    p.lifetime = std::max(0.001f, Range(startLifetime));
    p.size = Range(startSize);
    p.color = startColor;
    float speed = Range(startSpeed);
    // World particles take the object's pose once, here, and then move on their own; local ones
    // follow the object through WorldPosition.
    if (simulationSpace == SimulationSpace::World && gameObject()) {
        const auto& t = gameObject()->transform();
        p.position = t.TransformPoint(offset);
        p.velocity = t.TransformDirection(dir) * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0) return;
    // Age and move what is alive first, so a particle born this step starts at its origin.
    Vector3 gravity(0, -9.81f * gravityModifier, 0);
    // Local velocities turn with the object, so gravity is brought into its frame to keep pulling
    // down in the world.
    if (simulationSpace == SimulationSpace::Local && gameObject())
        gravity = gameObject()->transform().InverseTransformDirection(gravity);
    // Clamped at zero so that a long step with strong drag stops a particle and does not reverse
    // it.
    float keep = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        p.color = engine::LerpColor(startColor, endColor, t);
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (playing_ && emitting_) {
        float prev = time_;
        time_ += dt;
        // Bursts and rate run per cycle; a looping system starts a new cycle every `duration`.
        float cycleLen = duration > 0 ? duration : 1e9f;
        // The burst list is public and can change after Play; resizing keeps the counts already
        // recorded.
        if (burstFired_.size() != bursts.size()) burstFired_.resize(bursts.size(), 0);
        // One step can cross cycles: with a duration of 5, going from 4.9 to 5.1 emits 0.1 s in
        // the old cycle and 0.1 s in the new. The guard bounds the work when the duration is tiny.
        for (int guard = 0; guard < 1000; ++guard) {
            float cycleStart = static_cast<float>(loop_) * cycleLen;
            float localPrev = std::max(0.0f, prev - cycleStart);
            float localNow = std::min(time_ - cycleStart, cycleLen);
            for (size_t i = 0; i < bursts.size(); ++i) {
                const Burst& b = bursts[i];
                while (burstFired_[i] < std::max(1, b.cycles)) {
                    float at = b.time + static_cast<float>(burstFired_[i]) * b.interval;
                    if (at > localNow || at > cycleLen) break;
                    EmitScaled(b.count);
                    ++burstFired_[i];
                }
            }
            if (emissionEnabled && rateOverTime > 0) {
                // The fraction is carried over: a rate of 10 at 60 steps a second adds about 0.17
                // per step, which would otherwise always truncate to nothing.
                emitCarry_ +=
                    rateOverTime * Quality::Current().particleScale * std::max(0.0f, localNow - localPrev);
                int n = static_cast<int>(emitCarry_);
                emitCarry_ -= static_cast<float>(n);
                Emit(n);
            }
            if (time_ - cycleStart < cycleLen) break;
            // The cycle is over: loop, or stop emitting and let the particles live out.
            if (!looping) {
                emitting_ = false;
                break;
            }
            ++loop_;
            burstFired_.assign(bursts.size(), 0);
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        // Both flags are cleared so that Play does a full restart and neither resumes nor returns
        // early.
        paused_ = false;
        emitting_ = false;
        Play();
    }
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime());
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == SimulationSpace::Local && gameObject())
        return gameObject()->transform().TransformPoint(p.position);
    return p.position;
}

Bounds ParticleSystem::bounds() const {
    Bounds b;
    if (gameObject()) b.center = gameObject()->transform().position();
    if (particles_.empty()) return b;
    // Starting from a particle keeps the object's own position from stretching the box.
    b.center = WorldPosition(particles_[0]);
    for (auto& p : particles_) {
        Vector3 w = WorldPosition(p);
        float h = p.size * 0.5f;
        b.Encapsulate(w - Vector3(h));
        b.Encapsulate(w + Vector3(h));
    }
    return b;
}

}  // namespace render
