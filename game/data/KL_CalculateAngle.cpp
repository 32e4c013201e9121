/*
 * Compares the headings of two rotations by projecting their forward vectors onto the ground
 * plane.
 */
#include "game/data/KL_CalculateAngle.hpp"

#include <cmath>

float KL_CalculateAngle::CalculateAngle(const engine::Quaternion& transformA,
                                        const engine::Quaternion& transformB) {
    engine::Vector3 fa = transformA * engine::kForward;
    engine::Vector3 fb = transformB * engine::kForward;
    float ha = std::atan2(fa.x, fa.z) * 57.29578f;
    float hb = std::atan2(fb.x, fb.z) * 57.29578f;
    float d = hb - ha;
    // Wraps into one turn: headings of 170 and -170 differ by -340, which becomes 20.
    d = d - 360.0f * std::floor(d / 360.0f);
    d = engine::mathf::Clamp(d, 0.0f, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
