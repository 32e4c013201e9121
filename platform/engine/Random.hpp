#pragma once
// The one shared random generator of the game: xorshift128, so a seed gives the same draws
// on every machine. Never use the standard library's distributions for game draws.
#include <cstdint>

#include "platform/engine/Math.hpp"

namespace engine {

class Random {
  public:
    struct State {
        uint32_t s0, s1, s2, s3;
        bool operator==(const State&) const = default;
    };
    static void InitState(int32_t seed);
    static State GetState();
    static void SetState(const State& s);
    // Next raw 32-bit draw.
    static uint32_t NextUInt();
    // Integer in [a, b); returns a when b <= a.
    static int Range(int a, int b);
    // Float between a and b inclusive, in either order.
    static float Range(float a, float b);
    // Float in [0, 1] inclusive.
    static float Value();
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
};

}  // namespace engine
