#include "platform/render/MeshBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace render {
namespace {
constexpr float kTau = 6.28318530718f;

// A tiny deterministic generator for scenery, apart from the game's shared one.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed ? seed : 0x1234567u) {}
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

Color Fixed(float r, float g, float b) {
    return {r, g, b, 0};
}  // keeps its colour under any paint
Color Paint(float r = 1, float g = 1, float b = 1) {
    return {r, g, b, 1};
}
Vector3 AxisVec(int axis, float a, float b, float along) {
    // A point on a circle round `axis`, (a, b) in the other two axes in order.
    if (axis == 0) return {along, a, b};
    if (axis == 1) return {b, along, a};
    return {a, b, along};
}
}  // namespace

uint32_t MeshBuilder::AddVertex(const Vector3& p, const Vector3& n, const Color& c, float glow) {
    auto& m = *mesh_;
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.colors.push_back(c);
    if (glow > 0 && m.glow.size() < m.vertices.size() - 1) m.glow.resize(m.vertices.size() - 1, 0.0f);
    if (!m.glow.empty() || glow > 0) m.glow.push_back(glow);
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
}

void MeshBuilder::AddQuad(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                          const Color& c, const Vector3& facing, float glow) {
    Vector3 n = glm::cross(p2 - p0, p3 - p1);
    float len = glm::length(n);
    if (len < 1e-12f) return;  // collapsed
    n /= len;
    std::array<Vector3, 4> p{p0, p1, p2, p3};
    if (glm::dot(facing, facing) > 0 && glm::dot(n, facing) < 0) {
        std::swap(p[1], p[3]);
        n = -n;
    }
    uint32_t i0 = AddVertex(p[0], n, c, glow), i1 = AddVertex(p[1], n, c, glow);
    uint32_t i2 = AddVertex(p[2], n, c, glow), i3 = AddVertex(p[3], n, c, glow);
    AddTriangle(i0, i1, i2);
    AddTriangle(i0, i2, i3);
}

void MeshBuilder::AddHex(const std::array<Vector3, 8>& q, const std::array<Color, 6>& col,
                         const std::array<float, 6>& glow) {
    static constexpr int kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    Vector3 center(0);
    for (auto& v : q) center += v / 8.0f;
    for (int f = 0; f < 6; ++f) {
        const int* k = kFaces[f];
        Vector3 fc = (q[k[0]] + q[k[1]] + q[k[2]] + q[k[3]]) * 0.25f;
        AddQuad(q[k[0]], q[k[1]], q[k[2]], q[k[3]], col[f], fc - center, glow[f]);
    }
}

void MeshBuilder::AddBox(const Vector3& c, const Vector3& size, const Color& col, float glow) {
    Vector3 h = size * 0.5f;
    std::array<Vector3, 8> q;
    for (int i = 0; i < 8; ++i)
        q[i] = c + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    AddHex(q, {col, col, col, col, col, col}, {glow, glow, glow, glow, glow, glow});
}

void MeshBuilder::AddCylinder(const Vector3& c, int axis, float r, float length, int segs, const Color& side,
                              const Color& caps) {
    segs = std::max(3, segs);
    float h = length * 0.5f;
    Vector3 ax = AxisVec(axis, 0, 0, 1);
    for (int i = 0; i < segs; ++i) {
        float a0 = kTau * static_cast<float>(i) / static_cast<float>(segs);
        float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(segs);
        Vector3 n0 = AxisVec(axis, std::cos(a0), std::sin(a0), 0),
                n1 = AxisVec(axis, std::cos(a1), std::sin(a1), 0);
        // Side: smooth normals, wound to face out.
        Vector3 p[4] = {c + n0 * r - ax * h, c + n1 * r - ax * h, c + n1 * r + ax * h, c + n0 * r + ax * h};
        Vector3 flat = glm::cross(p[2] - p[0], p[3] - p[1]);
        bool flip = glm::dot(flat, n0 + n1) < 0;
        uint32_t v0 = AddVertex(p[0], n0, side), v1 = AddVertex(p[1], n1, side);
        uint32_t v2 = AddVertex(p[2], n1, side), v3 = AddVertex(p[3], n0, side);
        if (flip) {
            AddTriangle(v0, v2, v1);
            AddTriangle(v0, v3, v2);
        } else {
            AddTriangle(v0, v1, v2);
            AddTriangle(v0, v2, v3);
        }
        // Caps: one triangle each per segment.
        for (float s : {-1.0f, 1.0f}) {
            Vector3 cc = c + ax * (h * s);
            Vector3 a = cc + n0 * r, b = cc + n1 * r;
            Vector3 n = ax * s;
            uint32_t i0 = AddVertex(cc, n, caps), i1 = AddVertex(a, n, caps), i2 = AddVertex(b, n, caps);
            if (glm::dot(glm::cross(a - cc, b - cc), n) >= 0)
                AddTriangle(i0, i1, i2);
            else
                AddTriangle(i0, i2, i1);
        }
    }
}

void MeshBuilder::AddCone(const Vector3& base, float r, float height, int segs, const Color& c) {
    segs = std::max(3, segs);
    Vector3 tip = base + Vector3(0, height, 0);
    for (int i = 0; i < segs; ++i) {
        float a0 = kTau * static_cast<float>(i) / static_cast<float>(segs);
        float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(segs);
        Vector3 p0 = base + Vector3(std::cos(a0) * r, 0, std::sin(a0) * r);
        Vector3 p1 = base + Vector3(std::cos(a1) * r, 0, std::sin(a1) * r);
        Vector3 n = glm::normalize(glm::cross(p1 - p0, tip - p0));
        Vector3 out = (p0 + p1) * 0.5f - base;
        if (glm::dot(n, out) < 0) {
            std::swap(p0, p1);
            n = -n;
        }
        uint32_t i0 = AddVertex(p0, n, c), i1 = AddVertex(p1, n, c), i2 = AddVertex(tip, n, c);
        AddTriangle(i0, i1, i2);
        Vector3 d(0, -1, 0);
        uint32_t j0 = AddVertex(base, d, c), j1 = AddVertex(p0, d, c), j2 = AddVertex(p1, d, c);
        if (glm::dot(glm::cross(p0 - base, p1 - base), d) >= 0)
            AddTriangle(j0, j1, j2);
        else
            AddTriangle(j0, j2, j1);
    }
}

void MeshBuilder::Append(const Mesh& o, const Matrix4& m) {
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    uint32_t base = static_cast<uint32_t>(mesh_->vertices.size());
    bool glow = !o.glow.empty();
    for (size_t i = 0; i < o.vertices.size(); ++i) {
        Vector3 n = i < o.normals.size() ? glm::normalize(nm * o.normals[i]) : Vector3(0, 1, 0);
        AddVertex(Vector3(m * glm::vec4(o.vertices[i], 1)), n,
                  i < o.colors.size() ? o.colors[i] : Color::White(), glow ? o.glow[i] : 0.0f);
    }
    // Keep the glow array in step when only earlier parts had glow.
    if (!mesh_->glow.empty() && mesh_->glow.size() < mesh_->vertices.size())
        mesh_->glow.resize(mesh_->vertices.size(), 0.0f);
    bool mirrored = glm::determinant(glm::mat3(m)) < 0;
    for (size_t i = 0; i + 2 < o.indices.size(); i += 3) {
        if (mirrored)
            AddTriangle(base + o.indices[i], base + o.indices[i + 2], base + o.indices[i + 1]);
        else
            AddTriangle(base + o.indices[i], base + o.indices[i + 1], base + o.indices[i + 2]);
    }
}

MeshPtr MeshBuilder::Build(std::string name) {
    MeshPtr m = std::move(mesh_);
    mesh_ = std::make_shared<Mesh>();
    m->name = std::move(name);
    m->Apply();
    return m;
}

namespace meshes {

MeshPtr Box(const Vector3& size, const Color& c) {
    MeshBuilder b;
    b.AddBox(Vector3(0), size, c);
    return b.Build("Box");
}

MeshPtr Quad(float w, float h, const Vector3& facing) {
    MeshBuilder b;
    Vector3 n = glm::normalize(facing);
    Vector3 up = std::fabs(n.y) > 0.9f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    Vector3 right = glm::normalize(glm::cross(up, n));
    up = glm::cross(n, right);
    Vector3 rx = right * (w * 0.5f), uy = up * (h * 0.5f);
    b.AddQuad(-rx - uy, rx - uy, rx + uy, -rx + uy, Color::White(), n);
    return b.Build("Quad");
}

MeshPtr Plane(float w, float d, const Color& c) {
    MeshBuilder b;
    float x = w * 0.5f, z = d * 0.5f;
    b.AddQuad({-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, c, {0, 1, 0});
    return b.Build("Plane");
}

MeshPtr Cylinder(float r, float length, int axis, int segs, const Color& c) {
    MeshBuilder b;
    b.AddCylinder(Vector3(0), axis, r, length, segs, c, c);
    return b.Build("Cylinder");
}

CarShape CarShape::Suv() {
    CarShape s;
    s.length = 4.6f, s.width = 1.95f, s.height = 1.78f;
    s.groundClearance = 0.36f, s.beltLine = 1.05f;
    s.cabinRear = -0.42f, s.cabinFront = 0.12f, s.roofRear = -0.41f, s.roofFront = -0.02f;
    s.noseSlope = 0.3f, s.wheelRadius = 0.39f, s.wheelWidth = 0.28f;
    return s;
}

CarShape CarShape::Van() {
    CarShape s;
    s.length = 5.2f, s.width = 2.0f, s.height = 2.3f;
    s.groundClearance = 0.32f, s.beltLine = 1.15f;
    s.cabinRear = -0.48f, s.cabinFront = 0.32f, s.roofRear = -0.48f, s.roofFront = 0.22f;
    s.noseSlope = 0.25f, s.wheelRadius = 0.36f, s.wheelWidth = 0.26f;
    return s;
}

CarShape CarShape::Bus() {
    CarShape s;
    s.length = 11.0f, s.width = 2.5f, s.height = 3.1f;
    s.groundClearance = 0.35f, s.beltLine = 1.3f;
    s.cabinRear = -0.49f, s.cabinFront = 0.49f, s.roofRear = -0.49f, s.roofFront = 0.47f;
    s.noseSlope = 0.1f, s.wheelRadius = 0.5f, s.wheelWidth = 0.32f;
    return s;
}

namespace {
// Height of the lower body's top at z, on the bonnet (z ahead of the cabin) or the boot.
float DeckHeight(const CarShape& s, float z) {
    const float L = s.length, y1 = s.beltLine;
    const float zcf = L * s.cabinFront, zcr = L * s.cabinRear;
    const float noseZ = std::max(L * 0.5f - s.noseSlope, zcf + 0.01f);
    const float tailZ = std::min(-L * 0.5f + s.tailSlope, zcr - 0.01f);
    if (z > zcf) return y1 - s.noseDrop * std::min(1.0f, (z - zcf) / (noseZ - zcf));
    if (z < zcr) return y1 - s.tailDrop * std::min(1.0f, (zcr - z) / (zcr - tailZ));
    return y1;
}
}  // namespace

std::array<Vector3, 2> LampPositions(const CarShape& s, bool front) {
    const float hw = s.width * 0.5f, y0 = s.groundClearance, L = s.length;
    const float zcf = L * s.cabinFront, zcr = L * s.cabinRear;
    // The lamps sit on the sloped face of the nose (or tail), a little above the middle.
    const float end = front ? L * 0.5f : -L * 0.5f;
    const float topZ =
        front ? std::max(end - s.noseSlope, zcf + 0.01f) : std::min(end + s.tailSlope, zcr - 0.01f);
    const float topY = front ? s.beltLine - s.noseDrop : s.beltLine - s.tailDrop;
    const float t = 0.62f;
    const float y = y0 + (topY - y0) * t, z = end + (topZ - end) * t + (front ? 0.01f : -0.01f);
    const float x = hw - (front ? 0.3f : 0.25f);
    return {Vector3{-x, y, z}, Vector3{x, y, z}};
}

MeshPtr CarBody(const CarShape& s) {
    MeshBuilder b;
    const float L = s.length, W = s.width, hw = W * 0.5f;
    const Color paint = Paint(), glass = Fixed(0.06f, 0.08f, 0.11f), trim = Fixed(0.12f, 0.12f, 0.13f);
    const Color dark = Fixed(0.04f, 0.04f, 0.05f);
    const float y0 = s.groundClearance, y1 = s.beltLine, zf = L * 0.5f, zr = -L * 0.5f;
    const float zcf = L * s.cabinFront, zcr = L * s.cabinRear;
    const float noseZ = std::max(zf - s.noseSlope, zcf + 0.01f), noseY = y1 - s.noseDrop;
    const float tailZ = std::min(zr + s.tailSlope, zcr - 0.01f), tailY = y1 - s.tailDrop;
    const float in = 0.04f;

    // Lower body in three pieces, so bonnet and boot slope on their own: tail, middle, nose.
    auto piece = [&](float za, float ya0, float ya1, float zb, float yb0, float yb1, float za1, float zb1) {
        std::array<Vector3, 8> q = {Vector3{-hw, ya0, za},       Vector3{hw, ya0, za},
                                    Vector3{-hw + in, ya1, za1}, Vector3{hw - in, ya1, za1},
                                    Vector3{-hw, yb0, zb},       Vector3{hw, yb0, zb},
                                    Vector3{-hw + in, yb1, zb1}, Vector3{hw - in, yb1, zb1}};
        b.AddHex(q, {paint, paint, trim, paint, paint, paint});
    };
    piece(zr, y0, tailY, zcr, y0, y1, tailZ, zcr);
    piece(zcr, y0, y1, zcf, y0, y1, zcr, zcf);
    piece(zcf, y0, y1, zf, y0, noseY, zcf, noseZ);

    const float cw = hw - 0.08f, rw = std::max(0.15f, hw - s.roofInset);
    if (!s.openTop) {
        // Cabin: narrower at the roof; glass on four sides, paint on the roof.
        std::array<Vector3, 8> cabin = {Vector3{-cw, y1, zcr},
                                        Vector3{cw, y1, zcr},
                                        Vector3{-rw, s.height, L * s.roofRear},
                                        Vector3{rw, s.height, L * s.roofRear},
                                        Vector3{-cw, y1, zcf},
                                        Vector3{cw, y1, zcf},
                                        Vector3{-rw, s.height, L * s.roofFront},
                                        Vector3{rw, s.height, L * s.roofFront}};
        b.AddHex(cabin, {glass, glass, trim, paint, glass, glass});
    } else {
        // Windscreen, the dark cockpit between it and the seats, headrests and their fairings.
        const float top = s.height, lean = (top - y1) * 0.8f;
        std::array<Vector3, 8> screen = {Vector3{-cw, y1, zcf - 0.04f},
                                         Vector3{cw, y1, zcf - 0.04f},
                                         Vector3{-cw + 0.05f, top, zcf - lean},
                                         Vector3{cw - 0.05f, top, zcf - lean},
                                         Vector3{-cw, y1, zcf},
                                         Vector3{cw, y1, zcf},
                                         Vector3{-cw + 0.05f, top, zcf - lean + 0.04f},
                                         Vector3{cw - 0.05f, top, zcf - lean + 0.04f}};
        b.AddHex(screen, {trim, trim, trim, trim, glass, glass});
        b.AddQuad({-cw, y1 + 0.004f, zcr}, {cw, y1 + 0.004f, zcr}, {cw, y1 + 0.004f, zcf - 0.04f},
                  {-cw, y1 + 0.004f, zcf - 0.04f}, dark, Vector3(0, 1, 0));
        const float seatX = std::min(0.4f, cw * 0.5f), rise = (top - y1) * 0.55f;
        for (float sx : {-seatX, seatX}) {
            b.AddBox({sx, y1 + rise * 0.6f, zcr + 0.1f}, {0.34f, rise * 1.2f, 0.1f}, dark);
            std::array<Vector3, 8> fairing = {
                Vector3{sx - 0.2f, y1, zcr - 0.75f},         Vector3{sx + 0.2f, y1, zcr - 0.75f},
                Vector3{sx - 0.12f, y1 + 0.03f, zcr - 0.7f}, Vector3{sx + 0.12f, y1 + 0.03f, zcr - 0.7f},
                Vector3{sx - 0.2f, y1, zcr + 0.04f},         Vector3{sx + 0.2f, y1, zcr + 0.04f},
                Vector3{sx - 0.14f, y1 + rise, zcr + 0.04f}, Vector3{sx + 0.14f, y1 + rise, zcr + 0.04f}};
            b.AddHex(fairing, {paint, paint, paint, paint, paint, paint});
        }
    }

    // Bumpers, lamps (glow where the material emits) and a grille.
    b.AddBox({0, y0 + 0.1f, zf + 0.03f}, {W - 0.1f, 0.2f, 0.1f}, trim);
    b.AddBox({0, y0 + 0.1f, zr - 0.03f}, {W - 0.1f, 0.2f, 0.1f}, trim);
    const auto head = LampPositions(s, true), tail = LampPositions(s, false);
    const Color headGlass = Fixed(1.0f, 0.96f, 0.82f);
    if (s.lightBar) {
        b.AddBox({0, head[0].y, head[0].z}, {W - 0.3f, 0.07f, 0.08f}, headGlass, 1.0f);
    } else {
        for (const auto& p : head) b.AddBox(p, {0.38f, 0.13f, 0.08f}, headGlass, 1.0f);
        b.AddBox({0, head[0].y - 0.04f, head[0].z}, {W * 0.35f, 0.12f, 0.06f}, trim);
    }
    for (const auto& p : tail)
        b.AddBox(p + Vector3(0, 0.04f, 0), {0.34f, 0.14f, 0.06f}, Fixed(0.75f, 0.04f, 0.03f), 1.0f);

    if (s.lampPod)
        for (float x : {-0.45f, -0.15f, 0.15f, 0.45f})
            b.AddBox({x, y0 + 0.32f, zf + 0.1f}, {0.2f, 0.18f, 0.08f}, Fixed(1.0f, 0.92f, 0.6f), 1.0f);
    if (s.splitter > 0)
        b.AddBox({0, y0 + 0.02f, zf + s.splitter * 0.5f}, {W - 0.06f, 0.05f, s.splitter + 0.1f}, dark);

    if (s.hoodBulge > 0) {
        const float za = zcf + 0.12f, zb = std::min(noseZ - 0.05f, za + L * 0.2f);
        const float ya = DeckHeight(s, za) - 0.01f, yb = DeckHeight(s, zb) - 0.01f, h = s.hoodBulge;
        std::array<Vector3, 8> q = {Vector3{-0.32f, ya, za},
                                    Vector3{0.32f, ya, za},
                                    Vector3{-0.28f, ya + h, za},
                                    Vector3{0.28f, ya + h, za},
                                    Vector3{-0.32f, yb, zb},
                                    Vector3{0.32f, yb, zb},
                                    Vector3{-0.28f, yb + h * 0.6f, zb},
                                    Vector3{0.28f, yb + h * 0.6f, zb}};
        b.AddHex(q, {paint, paint, trim, paint, paint, dark});
    }
    if (s.roofScoop > 0 && !s.openTop) {
        const float zm = L * (s.roofRear + s.roofFront) * 0.5f, h = s.roofScoop;
        std::array<Vector3, 8> q = {
            Vector3{-0.2f, s.height - 0.01f, zm - 0.35f},     Vector3{0.2f, s.height - 0.01f, zm - 0.35f},
            Vector3{-0.17f, s.height + h * 0.4f, zm - 0.35f}, Vector3{0.17f, s.height + h * 0.4f, zm - 0.35f},
            Vector3{-0.2f, s.height - 0.01f, zm + 0.15f},     Vector3{0.2f, s.height - 0.01f, zm + 0.15f},
            Vector3{-0.17f, s.height + h, zm + 0.15f},        Vector3{0.17f, s.height + h, zm + 0.15f}};
        b.AddHex(q, {paint, paint, trim, paint, paint, dark});
    }
    if (s.roofRails && !s.openTop) {
        const float za = L * s.roofRear + 0.08f, zb = L * s.roofFront - 0.08f;
        for (float sx : {-1.0f, 1.0f})
            b.AddBox({sx * (rw - 0.06f), s.height + 0.04f, (za + zb) * 0.5f}, {0.05f, 0.07f, zb - za}, trim);
    }
    if (s.fin) {
        const float za = zr + 0.15f, zb = s.openTop ? zcr : L * s.roofRear;
        const float topA = DeckHeight(s, za) + 0.12f, topB = s.openTop ? y1 + 0.3f : s.height - 0.04f;
        std::array<Vector3, 8> q = {Vector3{-0.025f, DeckHeight(s, za) - 0.01f, za},
                                    Vector3{0.025f, DeckHeight(s, za) - 0.01f, za},
                                    Vector3{-0.025f, topA, za},
                                    Vector3{0.025f, topA, za},
                                    Vector3{-0.025f, y1 - 0.01f, zb},
                                    Vector3{0.025f, y1 - 0.01f, zb},
                                    Vector3{-0.025f, topB, zb},
                                    Vector3{0.025f, topB, zb}};
        b.AddHex(q, {paint, paint, paint, paint, paint, paint});
    }
    if (s.stripes) {
        const Vector3 up(0, 1, 0);
        for (float x : {-0.2f, 0.2f}) {
            const float xa = x - 0.08f, xb = x + 0.08f, e = 0.006f;
            b.AddQuad({xa, y1 + e, zcf}, {xb, y1 + e, zcf}, {xb, noseY + e, noseZ}, {xa, noseY + e, noseZ},
                      dark, up);
            b.AddQuad({xa, tailY + e, tailZ}, {xb, tailY + e, tailZ}, {xb, y1 + e, zcr}, {xa, y1 + e, zcr},
                      dark, up);
            if (!s.openTop && rw > 0.35f)
                b.AddQuad({xa, s.height + e, L * s.roofRear}, {xb, s.height + e, L * s.roofRear},
                          {xb, s.height + e, L * s.roofFront}, {xa, s.height + e, L * s.roofFront}, dark, up);
        }
    }

    const auto wheels = WheelPositions(s);
    // Arches over the wheels: flares that stand out of the flanks, and, where a low bonnet or boot
    // would leave a tyre showing through it, a raised wing over the wheel.
    const float r = s.wheelRadius, f = s.fenderFlare;
    for (const auto& w : wheels) {
        const float za = w.z - r - 0.16f, zb = w.z + r + 0.16f, need = 2 * r + 0.06f;
        const float deck = std::min({DeckHeight(s, za), DeckHeight(s, w.z), DeckHeight(s, zb)});
        const bool low = deck < need;
        if (f <= 0 && !low) continue;
        const float sx = w.x < 0 ? -1.0f : 1.0f;
        const float ya = std::max(y0, r * 0.6f),
                    yb = low ? need + 0.03f : std::min(y1 - 0.02f, r * 2 + 0.14f);
        const float xi = sx * (low ? hw - s.wheelWidth - 0.14f : hw - 0.03f), xo = sx * (hw + f);
        const float xt = sx * (hw - 0.02f + f * 0.3f);
        std::array<Vector3, 8> q = {Vector3{xi, ya, za}, Vector3{xo, ya, za}, Vector3{xi, yb, za},
                                    Vector3{xt, yb, za}, Vector3{xi, ya, zb}, Vector3{xo, ya, zb},
                                    Vector3{xi, yb, zb}, Vector3{xt, yb, zb}};
        b.AddHex(q, {paint, paint, trim, paint, paint, paint});
    }
    if (s.sideIntakes) {
        const float za = wheels[2].z + r + 0.2f, zb = za + std::min(0.8f, L * 0.16f);
        const float ya = y0 + 0.12f, yb = y1 - 0.12f;
        for (float sx : {-1.0f, 1.0f})
            b.AddBox({sx * (hw - 0.01f), (ya + yb) * 0.5f, (za + zb) * 0.5f}, {0.05f, yb - ya, zb - za},
                     dark);
    }
    return b.Build("CarBody");
}

std::array<Vector3, 4> WheelPositions(const CarShape& s) {
    float x = s.width * 0.5f - s.wheelWidth * 0.5f + 0.04f;
    float zf = s.length * 0.5f - std::max(0.75f, s.length * 0.17f);
    float zr = -s.length * 0.5f + std::max(0.75f, s.length * 0.17f);
    if (s.frontAxle != 0) zf = s.frontAxle;
    if (s.rearAxle != 0) zr = s.rearAxle;
    float y = s.wheelRadius;
    return {Vector3{-x, y, zf}, Vector3{x, y, zf}, Vector3{-x, y, zr}, Vector3{x, y, zr}};
}

MeshPtr Wheel(float r, float w) {
    MeshBuilder b;
    b.AddCylinder(Vector3(0), 0, r, w, 14, Fixed(0.05f, 0.05f, 0.05f), Fixed(0.07f, 0.07f, 0.07f));
    // Hubs stand a touch proud of the tyre wall on both sides.
    b.AddCylinder(Vector3(0), 0, r * 0.58f, w + 0.02f, 10, Fixed(0.55f, 0.56f, 0.6f),
                  Fixed(0.7f, 0.71f, 0.74f));
    return b.Build("Wheel");
}

float RoadWidth(const RoadOptions& o) {
    return static_cast<float>(o.lanes) * o.laneWidth + 2 * o.shoulder;
}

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
    for (int i = 1; i < o.lanes; ++i) {
        float x = -lanesW * 0.5f + static_cast<float>(i) * o.laneWidth;
        if (o.twoWay && i * 2 == o.lanes) {
            strip(x - lw * 2.2f, z0, z1, yellow);
            strip(x + lw * 2.2f, z0, z1, yellow);
            continue;
        }
        float period = std::max(0.1f, o.dashLength + o.gapLength);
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
    std::array<Vector3, 8> top = {Vector3{-0.24f, baseH, z0}, Vector3{0.24f, baseH, z0},
                                  Vector3{-0.1f, height, z0}, Vector3{0.1f, height, z0},
                                  Vector3{-0.24f, baseH, z1}, Vector3{0.24f, baseH, z1},
                                  Vector3{-0.1f, height, z1}, Vector3{0.1f, height, z1}};
    b.AddHex(top, {concrete, concrete, concrete, concrete, concrete, concrete});
    for (float z = z0 + 2.0f; z < z1; z += 4.0f)
        for (float sx : {-1.0f, 1.0f})
            b.AddBox({sx * 0.2f, height * 0.62f, z}, {0.05f, 0.08f, 0.25f}, Fixed(0.95f, 0.65f, 0.08f), 1.0f);
    return b.Build("Barrier");
}

MeshPtr LightPole(float height, float arm, float side) {
    MeshBuilder b;
    const Color metal = Paint(0.45f, 0.47f, 0.5f);
    b.AddCylinder({0, height * 0.5f, 0}, 1, 0.09f, height, 8, metal, metal);
    float dir = side >= 0 ? -1.0f : 1.0f;
    b.AddBox({dir * arm * 0.5f, height - 0.1f, 0}, {arm, 0.1f, 0.1f}, metal);
    // The lamp head: its underside glows.
    Vector3 head(dir * arm, height - 0.18f, 0);
    b.AddBox(head, {0.7f, 0.16f, 0.34f}, metal);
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
    int floors = std::max(1, static_cast<int>((size.y - 1.0f) / floorH));
    // Windows on the four walls, a hair outside them.
    for (int face = 0; face < 4; ++face) {
        bool alongX = face < 2;
        float s = (face % 2 == 0) ? -1.0f : 1.0f;
        float wallLen = alongX ? size.x : size.z;
        int cols = std::max(1, static_cast<int>((wallLen - 1.0f) / pitch));
        float start = -static_cast<float>(cols - 1) * pitch * 0.5f;
        Vector3 n = alongX ? Vector3(0, 0, s) : Vector3(s, 0, 0);
        float off = (alongX ? size.z : size.x) * 0.5f + 0.02f;
        for (int f = 0; f < floors; ++f) {
            float y = 1.2f + static_cast<float>(f) * floorH;
            for (int c = 0; c < cols; ++c) {
                float u = start + static_cast<float>(c) * pitch;
                bool on = rng.Next() < litShare;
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
    b.AddQuad({std::min(xa, xb), -0.02f, z0}, {std::max(xa, xb), -0.02f, z0}, {std::max(xa, xb), -0.02f, z1},
              {std::min(xa, xb), -0.02f, z1}, Fixed(0.28f, 0.45f, 0.22f), {0, 1, 0});
    static const Color walls[] = {{0.78f, 0.74f, 0.66f, 1}, {0.62f, 0.58f, 0.55f, 1},
                                  {0.7f, 0.5f, 0.4f, 1},    {0.55f, 0.6f, 0.66f, 1},
                                  {0.85f, 0.82f, 0.75f, 1}, {0.5f, 0.45f, 0.42f, 1}};
    // Trees close to the road, buildings behind them: both pass by fast enough to feel the speed.
    for (float z = z0 + 3.0f; z < z1 - 3.0f; z += 7.0f) {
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
            float x = side * (fromX + 14.0f + size.x * 0.5f + rng.Range(0.0f, 6.0f));
            b.Append(*bld, glm::translate(Matrix4(1), Vector3(x, 0, z + depth * 0.5f)));
        }
        z += depth + rng.Range(2.0f, 6.0f);
    }
    return b.Build("Scenery");
}

MeshPtr LightCone(float length, float radius, int segs) {
    MeshBuilder b;
    segs = std::max(3, segs);
    const Color tip{1, 1, 1, 1}, end{0, 0, 0, 1};
    for (int i = 0; i < segs; ++i) {
        float a0 = kTau * static_cast<float>(i) / static_cast<float>(segs);
        float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(segs);
        Vector3 p0(std::cos(a0) * radius, std::sin(a0) * radius, length);
        Vector3 p1(std::cos(a1) * radius, std::sin(a1) * radius, length);
        Vector3 n = glm::normalize(glm::cross(p0, p1));
        if (glm::dot(n, Vector3(p0.x + p1.x, p0.y + p1.y, 0)) < 0) {
            std::swap(p0, p1);
            n = -n;
        }
        uint32_t t = b.AddVertex(Vector3(0), n, tip), i0 = b.AddVertex(p0, n, end),
                 i1 = b.AddVertex(p1, n, end);
        b.AddTriangle(t, i0, i1);
    }
    return b.Build("LightCone");
}

}  // namespace meshes
}  // namespace render
