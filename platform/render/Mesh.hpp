#pragma once
// Triangle meshes built in code, and the axis-aligned boxes that bound them.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.hpp"

namespace render {

using engine::Color;
using engine::Matrix4;
using engine::Vector3;

// An axis-aligned box, by centre and half size.
struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& mn, const Vector3& mx) {
        return Bounds((mn + mx) * 0.5f, mx - mn);
    }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& mn, const Vector3& mx) { *this = FromMinMax(mn, mx); }
    // Grows the box to hold a point or another box.
    void Encapsulate(const Vector3& p);
    void Encapsulate(const Bounds& b);
    void Expand(float amount) { extents += Vector3(amount * 0.5f); }
    bool Contains(const Vector3& p) const;
    bool Intersects(const Bounds& b) const;
    // The box around this one moved by a matrix (all eight corners).
    Bounds Transformed(const Matrix4& m) const;
    bool operator==(const Bounds&) const = default;
};

// Vertex data lives on the CPU; the GL backend uploads it when `version` changes.
// Colours: rgb is the surface colour; alpha marks paint (1 = tinted by the material's colour,
// 0 = keeps its own colour, e.g. windows and tyres). `glow` (optional, one per vertex) says where
// the material's emission shows (lit windows, lamp heads); without it the whole mesh glows.
class Mesh {
  public:
    Mesh() = default;
    explicit Mesh(std::string n) : name(std::move(n)) {}
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<float> glow;
    std::vector<uint32_t> indices;

    const Bounds& bounds() const { return bounds_; }
    size_t vertexCount() const { return vertices.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    void RecalculateBounds();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // Call after editing the arrays: recomputes bounds, fills missing colours/normals, re-uploads.
    void Apply();
    uint64_t version() const { return version_; }

    // The GL backend's buffers for this mesh (0 when not uploaded).
    struct Gpu {
        uint32_t vao = 0, vbo = 0, ibo = 0;
        uint64_t version = 0;
    };
    mutable Gpu gpu;

  private:
    Bounds bounds_;
    uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

// Set by the GL backend so meshes free their buffers when they go.
using MeshReleaseHook = void (*)(const Mesh&);
void SetMeshReleaseHook(MeshReleaseHook hook);

}  // namespace render
