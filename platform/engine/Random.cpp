/*
 * Xorshift generator over four words of state shared by the whole program. Each random result is
 * drawn through NextUInt, so an extra draw anywhere shifts all later ones, and restoring a saved
 * state replays the sequence.
 */
#include "platform/engine/Random.hpp"

namespace engine {
namespace {
Random::State g_state{123456789u, 362436069u, 521288629u, 88675123u};
}

void Random::InitState(int32_t seed) {
    // Seed the four words the way a Mersenne twister spreads its seed.
    g_state.s0 = static_cast<uint32_t>(seed);
    // The + 1 keeps seed 0 from leaving all four words zero, a state xorshift can never leave.
    g_state.s1 = g_state.s0 * 1812433253u + 1u;
    g_state.s2 = g_state.s1 * 1812433253u + 1u;
    g_state.s3 = g_state.s2 * 1812433253u + 1u;
}

Random::State Random::GetState() {
    return g_state;
}
void Random::SetState(const State& s) {
    g_state = s;
}

uint32_t Random::NextUInt() {
    uint32_t t = g_state.s0 ^ (g_state.s0 << 11);
    g_state.s0 = g_state.s1;
    g_state.s1 = g_state.s2;
    g_state.s2 = g_state.s3;
    g_state.s3 = g_state.s3 ^ (g_state.s3 >> 19) ^ t ^ (t >> 8);
    return g_state.s3;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Widened to 64 bits because b - a can overflow int. The upper end is excluded: Range(0, 3)
    // gives 0, 1 or 2.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(NextUInt() % span));
}

float Random::Value() {
    // Keeps 23 bits and divides by their maximum, so both 0 and 1 can occur.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

float Random::Range(float a, float b) {
    return a + (b - a) * Value();
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        // Points in the cube's corners are redrawn to keep the spread even, so the number of draws
        // per call varies.
        if (SqrMagnitude(v) <= 1.0f) return v;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.x * v.x + v.y * v.y <= 1.0f) return v;
    }
}

}  // namespace engine
