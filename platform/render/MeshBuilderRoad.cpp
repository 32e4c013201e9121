// The road and its roadside: strips with markings, barriers, lamp posts, buildings and trees.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilder.hpp"
#include "platform/render/MeshBuilderCommon.hpp"

namespace render {
using namespace mesh_parts;

namespace {
// A tiny deterministic generator for scenery, apart from the game's shared one.
struct Rng {
    uint32_t s;
    // Xorshift maps zero to zero, so a zero seed is swapped for a fixed nonzero one; otherwise
    // every draw would be 0.
    explicit Rng(uint32_t seed) : s(seed ? seed : 0x1234567u) {}
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The top 24 bits fit a float exactly, so a draw can be 0 but never 1.
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};
}  // namespace

namespace meshes {

// Both shoulders count: 4 lanes of 3.5 with a shoulder of 1 give 16.
float RoadWidth(const RoadOptions& o) {
    return static_cast<float>(o.lanes) * o.laneWidth + 2 * o.shoulder;
}

// The strip is centred on the origin and runs along z. The white edge lines follow lanesW, which
// leaves the shoulders out, so they mark the outer lanes and not the asphalt's rim.
MeshPtr RoadStrip(const RoadOptions& o) {
    MeshBuilder b;
    const Vector3 up(0, 1, 0);
    const float lanesW = static_cast<float>(std::max(1, o.lanes)) * o.laneWidth;
    const float half = RoadWidth(o) * 0.5f, z0 = -o.length * 0.5f, z1 = o.length * 0.5f;
    b.AddQuad({-half, 0, z0}, {half, 0, z0}, {half, 0, z1}, {-half, 0, z1}, Paint(0.20f, 0.205f, 0.215f), up);
    // Markings sit just above the asphalt so they never flicker into it.
    const float y = 0.012f, lw = o.lineWidth * 0.5f;
    auto strip = [&](float x, float za, float zb, const Color& c) {
        b.AddQuad({x - lw, y, za}, {x + lw, y, za}, {x + lw, y, zb}, {x - lw, y, zb}, c, up);
    };
    const Color white = Fixed(0.92f, 0.92f, 0.9f), yellow = Fixed(0.95f, 0.75f, 0.1f);
    strip(-lanesW * 0.5f, z0, z1, white);
    strip(lanesW * 0.5f, z0, z1, white);
    // Only boundaries between lanes are visited: 4 lanes of 3.5 give x = -3.5, 0 and 3.5, and a
    // single lane gives none.
    for (int i = 1; i < o.lanes; ++i) {
        float x = -lanesW * 0.5f + static_cast<float>(i) * o.laneWidth;
        // This holds only for an even lane count, where a boundary falls on the middle: with 4
        // lanes it is i = 2, x = 0.
        if (o.twoWay && i * 2 == o.lanes) {
            strip(x - lw * 2.2f, z0, z1, yellow);
            strip(x + lw * 2.2f, z0, z1, yellow);
            continue;
        }
        // The floor keeps the loop below moving forward when dash and gap are both zero.
        float period = std::max(0.1f, o.dashLength + o.gapLength);
        // The last dash is cut at the strip's end: length 20, dash 3 and gap 6 give -10 to -7, -1
        // to 2, and 8 to 10.
        for (float z = z0; z < z1 - 1e-3f; z += period) strip(x, z, std::min(z + o.dashLength, z1), white);
    }
    return b.Build("RoadStrip");
}

MeshPtr Barrier(float length, float height) {
    MeshBuilder b;
    const float z0 = -length * 0.5f, z1 = length * 0.5f;
    const Color concrete = Paint(0.74f, 0.74f, 0.72f);
    const float baseH = height * 0.3f;
    // A jersey profile: wide foot, narrow top.
    std::array<Vector3, 8> foot = {
        Vector3{-0.32f, 0, z0}, Vector3{0.32f, 0, z0}, Vector3{-0.24f, baseH, z0}, Vector3{0.24f, baseH, z0},
        Vector3{-0.32f, 0, z1}, Vector3{0.32f, 0, z1}, Vector3{-0.24f, baseH, z1}, Vector3{0.24f, baseH, z1}};
    b.AddHex(foot, {concrete, concrete, concrete, concrete, concrete, concrete});
    // The lower corners repeat the foot's upper ones, so the two blocks meet without a gap; change
    // both together.
    std::array<Vector3, 8> top = {Vector3{-0.24f, baseH, z0}, Vector3{0.24f, baseH, z0},
                                  Vector3{-0.1f, height, z0}, Vector3{0.1f, height, z0},
                                  Vector3{-0.24f, baseH, z1}, Vector3{0.24f, baseH, z1},
                                  Vector3{-0.1f, height, z1}, Vector3{0.1f, height, z1}};
    b.AddHex(top, {concrete, concrete, concrete, concrete, concrete, concrete});
    // Markers start 2 in from the end and repeat every 4, so a length of 12 has them at -4, 0 and
    // 4. At 0.62 of the height the sloped face is about 0.176 from the middle, and the box's inner
    // side at 0.175 just touches it.
    for (float z = z0 + 2.0f; z < z1; z += 4.0f)
        for (float sx : {-1.0f, 1.0f})
            b.AddBox({sx * 0.2f, height * 0.62f, z}, {0.05f, 0.08f, 0.25f}, Fixed(0.95f, 0.65f, 0.08f), 1.0f);
    return b.Build("Barrier");
}

MeshPtr LightPole(float height, float arm, float side) {
    MeshBuilder b;
    const Color metal = Paint(0.45f, 0.47f, 0.5f);
    b.AddCylinder({0, height * 0.5f, 0}, 1, 0.09f, height, 8, metal, metal);
    // The arm reaches away from the side the pole stands on, so a pole at positive x leans towards
    // negative x. Zero counts as positive.
    float dir = side >= 0 ? -1.0f : 1.0f;
    b.AddBox({dir * arm * 0.5f, height - 0.1f, 0}, {arm, 0.1f, 0.1f}, metal);
    // The lamp head: its underside glows.
    Vector3 head(dir * arm, height - 0.18f, 0);
    b.AddBox(head, {0.7f, 0.16f, 0.34f}, metal);
    // The head is 0.16 high, so its bottom is 0.08 below its centre; 0.085 puts the glowing quad
    // just beneath it, where the box cannot hide it.
    float hx = 0.3f, hz = 0.14f, hy = head.y - 0.085f;
    b.AddQuad({head.x - hx, hy, -hz}, {head.x + hx, hy, -hz}, {head.x + hx, hy, hz}, {head.x - hx, hy, hz},
              Fixed(1.0f, 0.93f, 0.75f), {0, -1, 0}, 1.0f);
    return b.Build("LightPole");
}

MeshPtr Building(const Vector3& size, const Color& wall, uint32_t seed, float litShare) {
    MeshBuilder b;
    Rng rng(seed);
    Color wallFixed{wall.r, wall.g, wall.b, 0};
    b.AddBox({0, size.y * 0.5f, 0}, size, wallFixed);
    // A roof ledge.
    b.AddBox({0, size.y + 0.15f, 0}, {size.x + 0.3f, 0.3f, size.z + 0.3f},
             Fixed(wall.r * 0.6f, wall.g * 0.6f, wall.b * 0.6f));
    const Color glass = Fixed(0.16f, 0.19f, 0.24f), lit = Fixed(1.0f, 0.86f, 0.55f);
    const float floorH = 3.0f, winW = 1.3f, winH = 1.6f, pitch = 2.6f;
    // A height of 10 gives 3 floors with sills at 1.2, 4.2 and 7.2; the top windows end at 8.8,
    // below the roof. Low buildings still get one row.
    int floors = std::max(1, static_cast<int>((size.y - 1.0f) / floorH));
    // Windows on the four walls, a hair outside them.
    for (int face = 0; face < 4; ++face) {
        bool alongX = face < 2;
        float s = (face % 2 == 0) ? -1.0f : 1.0f;
        float wallLen = alongX ? size.x : size.z;
        // Columns are centred on the wall: a length of 12 gives 4, at -3.9, -1.3, 1.3 and 3.9.
        int cols = std::max(1, static_cast<int>((wallLen - 1.0f) / pitch));
        float start = -static_cast<float>(cols - 1) * pitch * 0.5f;
        Vector3 n = alongX ? Vector3(0, 0, s) : Vector3(s, 0, 0);
        float off = (alongX ? size.z : size.x) * 0.5f + 0.02f;
        for (int f = 0; f < floors; ++f) {
            float y = 1.2f + static_cast<float>(f) * floorH;
            for (int c = 0; c < cols; ++c) {
                float u = start + static_cast<float>(c) * pitch;
                bool on = rng.Next() < litShare;
                // Maps a point on the wall to the building's space: u runs along x on the first
                // two faces and along z on the other two.
                auto P = [&](float du, float dy) {
                    return alongX ? Vector3(u + du, y + dy, s * off) : Vector3(s * off, y + dy, u + du);
                };
                b.AddQuad(P(-winW * 0.5f, 0), P(winW * 0.5f, 0), P(winW * 0.5f, winH), P(-winW * 0.5f, winH),
                          on ? lit : glass, n, on ? 1.0f : 0.0f);
            }
        }
    }
    return b.Build("Building");
}

MeshPtr Tree(float height, float radius) {
    MeshBuilder b;
    float trunkH = height * 0.3f;
    b.AddCylinder({0, trunkH * 0.5f, 0}, 1, radius * 0.12f, trunkH, 6, Fixed(0.35f, 0.24f, 0.14f),
                  Fixed(0.3f, 0.2f, 0.12f));
    b.AddCone({0, trunkH * 0.8f, 0}, radius, height * 0.5f, 7, Fixed(0.16f, 0.42f, 0.18f));
    // The upper cone is placed 0.3 of the height above the lower one, which is 0.5 tall, so the
    // two overlap and the crown shows no gap.
    b.AddCone({0, trunkH * 0.8f + height * 0.3f, 0}, radius * 0.7f, height * 0.42f, 7,
              Fixed(0.2f, 0.5f, 0.2f));
    return b.Build("Tree");
}

MeshPtr Scenery(float length, float side, float fromX, float density, uint32_t seed) {
    MeshBuilder b;
    Rng rng(seed);
    side = side >= 0 ? 1.0f : -1.0f;
    density = std::clamp(density, 0.0f, 1.0f);
    const float z0 = -length * 0.5f, z1 = length * 0.5f, width = 90.0f;
    float xa = side * fromX, xb = side * (fromX + width);
    // On the negative side xa is the larger x, so min and max keep the corner order the same for
    // both sides.
    b.AddQuad({std::min(xa, xb), -0.02f, z0}, {std::max(xa, xb), -0.02f, z0}, {std::max(xa, xb), -0.02f, z1},
              {std::min(xa, xb), -0.02f, z1}, Fixed(0.28f, 0.45f, 0.22f), {0, 1, 0});
    static const Color walls[] = {{0.78f, 0.74f, 0.66f, 1}, {0.62f, 0.58f, 0.55f, 1},
                                  {0.7f, 0.5f, 0.4f, 1},    {0.55f, 0.6f, 0.66f, 1},
                                  {0.85f, 0.82f, 0.75f, 1}, {0.5f, 0.45f, 0.42f, 1}};
    // Trees close to the road, buildings behind them: both pass by fast enough to feel the speed.
    for (float z = z0 + 3.0f; z < z1 - 3.0f; z += 7.0f) {
        // A skipped place uses one draw and a planted one three, so changing the density also
        // changes the trees and buildings that follow.
        if (rng.Next() > density) continue;
        float h = rng.Range(4.5f, 8.0f);
        auto tree = Tree(h, h * 0.3f);
        b.Append(*tree, glm::translate(Matrix4(1), Vector3(side * (fromX + rng.Range(3.0f, 8.0f)), 0, z)));
    }
    for (float z = z0 + 6.0f; z < z1 - 4.0f;) {
        float depth = rng.Range(8.0f, 16.0f);
        if (z + depth + 0.5f > z1) break;
        if (rng.Next() <= density) {
            Vector3 size(rng.Range(10.0f, 18.0f), rng.Range(9.0f, 36.0f), depth);
            auto bld = Building(size, walls[static_cast<int>(rng.Next() * 5.99f)], rng.s, 0.55f);
            // The near wall stands at least 14 past fromX, while a crown reaches 8 + 2.4 = 10.4 at
            // most, so trees and buildings do not overlap.
            float x = side * (fromX + 14.0f + size.x * 0.5f + rng.Range(0.0f, 6.0f));
            b.Append(*bld, glm::translate(Matrix4(1), Vector3(x, 0, z + depth * 0.5f)));
        }
        // The lot's depth is used up even when no building was placed, which leaves an open lot
        // and keeps the loop advancing.
        z += depth + rng.Range(2.0f, 6.0f);
    }
    return b.Build("Scenery");
}

}  // namespace meshes
}  // namespace render
