/*
 * Assembles triangle meshes from simple solids, in one Mesh that the builder holds until Build
 * hands it over. Boxes go through AddHex to AddQuad, while cylinders, cones and appended meshes
 * emit their own triangles; all of them add vertices through AddVertex, so positions, normals and
 * colours stay equally long. Neighbouring faces get their own vertices, since each needs its own
 * normal. The shapes choose their winding by testing a computed normal against an outward
 * direction. The functions in `meshes` each fill a fresh builder and return its mesh.
 */
#include "platform/render/MeshBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilderCommon.hpp"

namespace render {
using namespace mesh_parts;

namespace {
// The axes are permuted cyclically, so a, b and along stay right-handed for each axis: for axis 1,
// a runs along z and b along x. A value other than 0 or 1 is treated as z.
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
    // The glow array stays empty until a vertex glows, then is padded with zeros for the earlier
    // ones. After three plain vertices, a glowing fourth resizes it to 3 and the push makes it 4,
    // level with the vertices.
    if (glow > 0 && m.glow.size() < m.vertices.size() - 1) m.glow.resize(m.vertices.size() - 1, 0.0f);
    if (!m.glow.empty() || glow > 0) m.glow.push_back(glow);
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
}

void MeshBuilder::AddQuad(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                          const Color& c, const Vector3& facing, float glow) {
    // The cross product of the diagonals still gives a normal when two neighbouring corners
    // coincide, where one built from two edges could be zero.
    Vector3 n = glm::cross(p2 - p0, p3 - p1);
    float len = glm::length(n);
    if (len < 1e-12f) return;  // collapsed
    n /= len;
    std::array<Vector3, 4> p{p0, p1, p2, p3};
    // Swapping two opposite corners reverses the order round the edge, so the normal has to be
    // negated with it.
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
        // Each face is turned away from the mean of the eight corners, so mirrored corners still
        // give outward faces. Colours and glow go by corner index, though: with x mirrored, col[0]
        // lands on the +x side.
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

// Each segment adds 4 side and 6 cap vertices. Neighbouring segments repeat the vertices on their
// shared edge with practically the same radial normal, which makes the side look round. Fewer than
// 3 segments are raised to 3, as less would enclose nothing.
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
        // The flat normal is used only to pick the winding; the vertices keep their radial
        // normals.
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
        // Horizontal direction from the axis to the middle of this segment's edge. The height of
        // the normal drops out of the dot product, so the test works for any slope.
        Vector3 out = (p0 + p1) * 0.5f - base;
        if (glm::dot(n, out) < 0) {
            std::swap(p0, p1);
            n = -n;
        }
        uint32_t i0 = AddVertex(p0, n, c), i1 = AddVertex(p1, n, c), i2 = AddVertex(tip, n, c);
        AddTriangle(i0, i1, i2);
        Vector3 d(0, -1, 0);
        uint32_t j0 = AddVertex(base, d, c), j1 = AddVertex(p0, d, c), j2 = AddVertex(p1, d, c);
        // Tested afresh because p0 and p1 may have been swapped above.
        if (glm::dot(glm::cross(p0 - base, p1 - base), d) >= 0)
            AddTriangle(j0, j1, j2);
        else
            AddTriangle(j0, j2, j1);
    }
}

void MeshBuilder::Append(const Mesh& o, const Matrix4& m) {
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scaling,
    // where the plain matrix would tilt them.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    // Taken before any vertex is added: it shifts the other mesh's indices to where its vertices
    // land here.
    uint32_t base = static_cast<uint32_t>(mesh_->vertices.size());
    // A glow array that is not empty must be as long as the vertices, since it is indexed without
    // a bounds check.
    bool glow = !o.glow.empty();
    for (size_t i = 0; i < o.vertices.size(); ++i) {
        Vector3 n = i < o.normals.size() ? glm::normalize(nm * o.normals[i]) : Vector3(0, 1, 0);
        AddVertex(Vector3(m * glm::vec4(o.vertices[i], 1)), n,
                  i < o.colors.size() ? o.colors[i] : Color::White(), glow ? o.glow[i] : 0.0f);
    }
    // Keep the glow array in step when only earlier parts had glow.
    if (!mesh_->glow.empty() && mesh_->glow.size() < mesh_->vertices.size())
        mesh_->glow.resize(mesh_->vertices.size(), 0.0f);
    // A mirroring transform reverses the winding, so two indices of each triangle are swapped to
    // keep it facing the same way as its normals.
    bool mirrored = glm::determinant(glm::mat3(m)) < 0;
    for (size_t i = 0; i + 2 < o.indices.size(); i += 3) {
        if (mirrored)
            AddTriangle(base + o.indices[i], base + o.indices[i + 2], base + o.indices[i + 1]);
        else
            AddTriangle(base + o.indices[i], base + o.indices[i + 1], base + o.indices[i + 2]);
    }
}

MeshPtr MeshBuilder::Build(std::string name) {
    // The builder gets a new empty mesh at once, so it can be used again without touching the one
    // returned.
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
    // The helper axis must not be parallel to n, or the cross product would vanish; near-vertical
    // directions therefore use z. For the default facing (0, 0, -1), right comes out as (-1, 0,
    // 0).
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
    // In this order the corners wind downwards; the facing vector makes AddQuad turn them up.
    b.AddQuad({-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, c, {0, 1, 0});
    return b.Build("Plane");
}

MeshPtr Cylinder(float r, float length, int axis, int segs, const Color& c) {
    MeshBuilder b;
    b.AddCylinder(Vector3(0), axis, r, length, segs, c, c);
    return b.Build("Cylinder");
}

}  // namespace meshes
}  // namespace render
