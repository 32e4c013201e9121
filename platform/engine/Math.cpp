/*
 * Implements the longer vector and quaternion operations on top of glm. Angles are degrees at the
 * interface and radians only around the trigonometric calls. Directions too short to normalise
 * lead to the identity in AngleAxis and LookRotation. Euler and EulerAngles depend on the same y *
 * x * z product, so a change of order in one must be made in the other.
 */
#include "platform/engine/Math.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta) {
    Vector3 d = target - cur;
    float m = Magnitude(d);
    // The zero test matters when maxDelta is negative: the first test then fails at m = 0 and the
    // division below would give NaN.
    if (m <= maxDelta || m == 0.0f) return target;
    return cur + d / m * maxDelta;
}

float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos returns NaN.
    float c = mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = Angle(from, to);
    Vector3 c = Cross(from, to);
    // The cross product's side of the axis picks the sign: kForward to kRight around kUp gives
    // +90, the reverse -90.
    float s = Dot(axis, c) < 0 ? -1.0f : 1.0f;
    return a * s;
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Normalized(axis);
    if (SqrMagnitude(n) == 0) return kIdentity;
    return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quaternion Euler(float x, float y, float z) {
    return AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
}

namespace {
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative such as -1e-6 plus 360 rounds to exactly 360 in float; this brings it back
    // to 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    // Rotation matrix of q = Ry * Rx * Rz; read the angles back from it.
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    float sx = -m[2][1];
    sx = mathf::Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near a pitch of 90 degrees (0.9999 is about 89.2) the atan2 arguments below shrink towards
    // zero and y and z can no longer be told apart.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all of the roll into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
    Vector3 f = Normalized(forwardIn);
    if (SqrMagnitude(f) == 0) return kIdentity;
    Vector3 r = Cross(upIn, f);
    if (SqrMagnitude(r) < 1e-12f) {
        // Looking straight along up: pick any right axis.
        r = Cross(std::fabs(f.y) < 0.99f ? kUp : kForward, f);
    }
    r = Normalized(r);
    Vector3 u = Cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Normalized(from), b = Normalized(to);
    float d = Dot(a, b);
    if (d >= 1.0f - 1e-6f) return kIdentity;
    // For opposite vectors 1 + d and the cross product both vanish, so a half turn about some axis
    // perpendicular to a is used instead.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Cross(kRight, a);
        if (SqrMagnitude(axis) < 1e-6f) axis = Cross(kUp, a);
        return AngleAxis(180.0f, axis);
    }
    // Normalising (1 + cos, a x b) yields the half angle without trigonometry: at 90 degrees w
    // becomes 1/sqrt(2), the cosine of 45.
    return glm::normalize(Quaternion(1.0f + d, Cross(a, b)));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, mathf::Clamp01(t)));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = mathf::Clamp01(t);
    // b and -b are the same rotation; the nearer one makes the blend take the short way round.
    Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                     a.z + (bb.z - a.z) * t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    // Differences below roughly 0.16 degrees count as 0, which makes RotateTowards finish exactly
    // on its target.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3. A negative step is clamped to 0 in Slerp,
    // so it never turns away.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Matrix4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    // Applied to a point right to left: scale, then rotation, then translation.
    Matrix4 m = glm::translate(Matrix4(1.0f), pos) * glm::mat4_cast(rot);
    return glm::scale(m, scale);
}

}  // namespace engine
