/*
 * Keeps a mesh's arrays consistent for upload and does the box arithmetic. Callers edit the public
 * arrays, then Apply fills in what is absent, drops bad triangles, refits the bounds and raises
 * the version that tells the GL backend to upload again.
 */
#include "platform/render/Mesh.hpp"

#include <algorithm>

namespace render {
namespace {
MeshReleaseHook g_releaseHook = nullptr;
}

void SetMeshReleaseHook(MeshReleaseHook hook) {
    g_releaseHook = hook;
}

void Bounds::Encapsulate(const Vector3& p) {
    // Grows from the current box, so a default one keeps the origin: adding (4, 0, 0) spans 0 to 4
    // on x.
    SetMinMax(glm::min(min(), p), glm::max(max(), p));
}

void Bounds::Encapsulate(const Bounds& b) {
    SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 mn = min(), mx = max();
    return p.x >= mn.x && p.y >= mn.y && p.z >= mn.z && p.x <= mx.x && p.y <= mx.y && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& b) const {
    Vector3 d = glm::abs(center - b.center);
    Vector3 e = extents + b.extents;
    // Touching counts: half sizes 1 and 2 still meet at centre distance 3.
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

Bounds Bounds::Transformed(const Matrix4& m) const {
    // Centre moves with the matrix; the half size grows by the absolute of the rotation-scale part.
    Vector3 c = Vector3(m * glm::vec4(center, 1.0f));
    Vector3 e(0);
    // Turned 45 degrees about y, half sizes (1, 1, 1) become about (1.41, 1, 1.41).
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) e[row] += std::fabs(m[col][row]) * extents[col];
    Bounds out;
    out.center = c;
    out.extents = e;
    return out;
}

Mesh::~Mesh() {
    // A mesh that was never uploaded has no vao and skips the hook.
    if (g_releaseHook && gpu.vao) g_releaseHook(*this);
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 mn = vertices[0], mx = vertices[0];
    for (auto& v : vertices) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds_ = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Left unnormalised: its length is twice the triangle's area, which gives larger faces
        // more weight in the sum.
        Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        // A vertex in no triangle, or whose faces cancel out, points up, which avoids dividing by
        // zero.
        n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
    }
}

void Mesh::Apply() {
    // Only a differing count triggers this; after moving vertices without adding any, call
    // RecalculateNormals yourself or the old normals stay.
    if (normals.size() != vertices.size()) RecalculateNormals();
    if (colors.size() != vertices.size()) colors.resize(vertices.size(), Color::White());
    if (!glow.empty() && glow.size() != vertices.size()) glow.resize(vertices.size(), 0.0f);
    // Drop indices that point past the vertices so a bad edit can never read out of bounds.
    size_t n = indices.size() - indices.size() % 3;
    std::vector<uint32_t> kept;
    kept.reserve(n);
    for (size_t i = 0; i < n; i += 3)
        if (indices[i] < vertices.size() && indices[i + 1] < vertices.size() &&
            indices[i + 2] < vertices.size())
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    indices.swap(kept);
    RecalculateBounds();
    ++version_;
}

}  // namespace render
