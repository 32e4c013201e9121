// The lamps of a view: gathering the lights that reach it, and picking those that light each draw.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Backend.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Quality.hpp"

namespace render {
namespace {

float Luminance(const Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// False when a box lies wholly outside a spot lamp's cone, where the lamp adds nothing: wholly
// behind the lamp (a cone is narrower than a half space), or its bounding sphere off the cone.
bool InCone(const LightData& lights, int i, const Bounds& b) {
    const Vector3 v = b.center - lights.position[i], axis = lights.direction[i];
    if (glm::dot(v, axis) + glm::dot(glm::abs(axis), b.extents) < 0) return false;
    const float dist = glm::length(v), radius = glm::length(b.extents);
    if (dist <= radius + 1e-3f) return true;
    const float toAxis = std::acos(std::clamp(glm::dot(v, axis) / dist, -1.0f, 1.0f));
    const float edge = std::acos(std::clamp(lights.cosOuter[i], -1.0f, 1.0f));
    return toAxis <= edge + std::asin(std::min(1.0f, radius / dist)) + 1e-3f;
}

}  // namespace

LightData GatherLights(const Vector3& eye, float reach) {
    LightData out;
    const Light* sun = nullptr;
    struct Cand {
        const Light* l;
        float score;
    };
    std::vector<Cand> cands;
    for (const Light* l : Light::All()) {
        if (!l->isShining()) continue;
        if (l->type == LightType::Directional) {
            if (!sun || l->intensity > sun->intensity) sun = l;
            continue;
        }
        Vector3 p = l->gameObject()->transform().position();
        float d = glm::length(p - eye);
        if (l->range <= 0 || d - l->range > reach) continue;
        cands.push_back({l, l->intensity * l->range * l->range / (d * d + 1.0f)});
    }
    if (sun) {
        out.sunDirection = glm::normalize(sun->gameObject()->transform().forward());
        out.sunColor = {sun->color.r * sun->intensity, sun->color.g * sun->intensity,
                        sun->color.b * sun->intensity, 1};
    }
    std::stable_sort(cands.begin(), cands.end(),
                     [](const Cand& a, const Cand& b) { return a.score > b.score; });
    int maxLights = std::clamp(Quality::Current().maxPixelLights, 0, LightData::kMax);
    for (const Cand& c : cands) {
        const Light* l = c.l;
        const auto& t = l->gameObject()->transform();
        const Vector3 pos = t.position(), dir = glm::normalize(t.forward());
        const Color col{l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
        const bool spot = l->type == LightType::Spot;
        float outer = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f;
        float inner = l->innerSpotAngle > 0 ? std::min(l->innerSpotAngle * 0.5f, outer) : outer * 0.6f;
        float cosOuter = std::cos(outer * engine::kDeg2Rad), cosInner = std::cos(inner * engine::kDeg2Rad);
        if (cosInner <= cosOuter) cosInner = cosOuter + 1e-3f;
        // A pair of lamps side by side, alike and aimed alike (a car's headlights), shades as one
        // lamp between them: seen from its range away the two are one light, and each draw's
        // lamp budget goes further.
        bool merged = false;
        for (int j = 0; j < out.count && !merged; ++j) {
            const float apart = glm::length(out.position[j] - pos);
            if (out.spot[j] != spot || apart > 0.08f * std::min(out.range[j], l->range)) continue;
            if (spot &&
                (glm::dot(out.direction[j], dir) < 0.995f || std::fabs(out.cosOuter[j] - cosOuter) > 1e-3f ||
                 std::fabs(out.cosInner[j] - cosInner) > 1e-3f))
                continue;
            const float a = Luminance(out.color[j]), b = Luminance(col);
            if (a + b <= 0) continue;
            out.position[j] = (out.position[j] * a + pos * b) / (a + b);
            out.range[j] = std::max(out.range[j], l->range) + apart * 0.5f;
            out.color[j] = {out.color[j].r + col.r, out.color[j].g + col.g, out.color[j].b + col.b, 1};
            out.direction[j] = glm::normalize(out.direction[j] + dir);
            merged = true;
        }
        if (merged || out.count >= maxLights) continue;
        int i = out.count++;
        out.position[i] = pos;
        out.range[i] = l->range;
        out.color[i] = col;
        out.spot[i] = spot;
        out.direction[i] = dir;
        out.cosOuter[i] = cosOuter;
        out.cosInner[i] = cosInner;
    }
    return out;
}

int LampBudget(const LightData& lights) {
    // A lamp shows little beside a bright sun, and every lamp costs every pixel of its mesh.
    return Luminance(lights.sunColor) >= 0.9f ? 2 : LightData::kMaxPerDraw;
}

uint32_t LampsFor(const LightData& lights, uint32_t candidates, const Bounds& b, int budget) {
    constexpr float kFaintLamp = 20;
    struct Pick {
        int slot;
        float weight;
    };
    Pick picks[LightData::kMax];
    int n = 0;
    for (int i = 0; i < lights.count; ++i) {
        if (!(candidates & (1u << i))) continue;
        // A lamp adds nothing beyond its range; the small margin keeps pixels on the faces lit.
        const float d = DistanceToBox(lights.position[i], b), r = lights.range[i] * 1.001f + 0.01f;
        if (d > r) continue;
        if (lights.spot[i] && !InCone(lights, i, b)) continue;
        // How bright it is on the nearest point of the box.
        const float fall = 1.0f - (d * d) / (r * r);
        picks[n++] = {i, Luminance(lights.color[i]) * fall * fall + 1e-6f};
    }
    budget = std::clamp(budget, 0, LightData::kMaxPerDraw);
    // Brightest first; ties keep the view's order.
    std::stable_sort(picks, picks + n, [](const Pick& a, const Pick& c) { return a.weight > c.weight; });
    // A lamp under a twentieth of the brightest one's light on a box far bigger than its reach (a
    // tail lamp on the road under the headlights) shows on few pixels, yet costs all of them.
    const float half = std::max({b.extents.x, b.extents.y, b.extents.z});
    uint32_t mask = 0;
    for (int k = 0; k < std::min(n, budget); ++k)
        if (picks[k].weight * kFaintLamp >= picks[0].weight || lights.range[picks[k].slot] >= half)
            mask |= 1u << picks[k].slot;
    return mask;
}

}  // namespace render
