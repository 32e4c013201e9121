#pragma once
// Meshes built in code: a builder for flat-shaded shapes, and the game's stock shapes (boxes,
// low-poly cars, wheels, road strips with markings, barriers, lamp posts, roadside scenery).
// Vertex colour alpha marks paint (1 = takes the material's colour); `glow` marks where the
// material's emission shows.
#include <array>
#include <cstdint>

#include "platform/render/Mesh.hpp"

namespace render {

class MeshBuilder {
  public:
    uint32_t AddVertex(const Vector3& p, const Vector3& n, const Color& c, float glow = 0);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // A flat quad p0..p3 (in order round its edge), turned so that it faces `facing`
    // (no turning when `facing` is zero).
    void AddQuad(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, const Color& c,
                 const Vector3& facing = Vector3(0), float glow = 0);
    // Eight corners, index bits x|y<<1|z<<2 (0 = minus side); one colour per face:
    // -x, +x, -y, +y, -z, +z. Faces point outwards from the centre.
    void AddHex(const std::array<Vector3, 8>& corners, const std::array<Color, 6>& faceColors,
                const std::array<float, 6>& faceGlow = {});
    void AddBox(const Vector3& center, const Vector3& size, const Color& c, float glow = 0);
    // A closed cylinder along axis 0 (x), 1 (y) or 2 (z), smooth round its side.
    void AddCylinder(const Vector3& center, int axis, float radius, float length, int segments,
                     const Color& side, const Color& caps);
    // A cone with its base at `base`, pointing up.
    void AddCone(const Vector3& base, float radius, float height, int segments, const Color& c);
    // Adds another mesh moved by `m`.
    void Append(const Mesh& other, const Matrix4& m);

    size_t vertexCount() const { return mesh_->vertices.size(); }
    MeshPtr Build(std::string name);

  private:
    MeshPtr mesh_ = std::make_shared<Mesh>();
};

namespace meshes {

// A box centred on the origin.
MeshPtr Box(const Vector3& size = Vector3(1), const Color& c = Color::White());
// A flat quad centred on the origin facing `facing` (default: towards a viewer looking along +z).
MeshPtr Quad(float width, float height, const Vector3& facing = Vector3(0, 0, -1));
// A ground plane facing up.
MeshPtr Plane(float width, float depth, const Color& c = Color::White());
MeshPtr Cylinder(float radius, float length, int axis = 1, int segments = 16,
                 const Color& c = Color::White());

// Proportions of a low-poly car: lower body with a sloped nose, narrower cabin with dark windows.
struct CarShape {
    float length = 4.3f, width = 1.8f, height = 1.42f;
    float groundClearance = 0.26f;
    float beltLine = 0.82f;    // top of the lower body
    float cabinRear = -0.34f;  // cabin foot, as fractions of the length from the centre
    float cabinFront = 0.14f;
    float roofRear = -0.25f;  // roof, the same way
    float roofFront = -0.02f;
    float noseSlope = 0.38f;  // how far back the top of the nose sits (m)
    float noseDrop = 0.07f;   // how far below the belt line the top of the nose sits (m)
    float tailSlope = 0.12f;  // the same at the tail
    float tailDrop = 0.0f;
    float roofInset = 0.22f;  // how much narrower than the body the roof is, each side (m)
    float wheelRadius = 0.33f;
    float wheelWidth = 0.24f;
    // Details that tell one car from another; all off by default.
    bool openTop = false;      // no roof: a windscreen, a dark cockpit and two seat fairings
    float hoodBulge = 0;       // height of a scoop on the bonnet (m)
    float roofScoop = 0;       // height of an air intake on the roof (m)
    float fenderFlare = 0;     // how far the wheel arches stand out from the flanks (m)
    float splitter = 0;        // how far a dark lip reaches out under the nose (m)
    bool sideIntakes = false;  // dark intakes on the flanks ahead of the rear wheels
    bool fin = false;          // a fin along the middle of the tail
    bool roofRails = false;
    bool lampPod = false;   // four extra lamps across the nose
    bool lightBar = false;  // one lamp across the whole nose instead of two
    bool stripes = false;   // two dark stripes from the nose over the roof to the tail
    float frontAxle = 0;    // where the axles are along z (m); 0 = the stock spacing
    float rearAxle = 0;
    static CarShape Sedan() { return {}; }
    static CarShape Suv();
    static CarShape Van();
    static CarShape Bus();
};
// Body and cabin, origin on the ground under the car's centre, +z forward. Wheels are separate.
MeshPtr CarBody(const CarShape& shape = {});
// Centres of the head lamps (front) or the tail lamps, left then right, on the body's faces.
std::array<Vector3, 2> LampPositions(const CarShape& shape, bool front);
// Wheel centres (front left, front right, rear left, rear right) for a shape.
std::array<Vector3, 4> WheelPositions(const CarShape& shape);
// A tyre with a hub along x, centred on the origin.
MeshPtr Wheel(float radius = 0.33f, float width = 0.24f);

struct RoadOptions {
    int lanes = 4;
    float laneWidth = 3.5f;
    float length = 60.0f;     // along z, centred on the origin
    float shoulder = 1.2f;    // asphalt beyond each edge line
    float dashLength = 3.0f;  // lane dividers: dash, then gap (keep length a multiple of both)
    float gapLength = 3.0f;
    float lineWidth = 0.15f;
    bool twoWay = false;  // a solid double line between the two halves
};
// Asphalt (paint) with white dashed dividers, solid edge lines and, two-way, a yellow centre line.
MeshPtr RoadStrip(const RoadOptions& o = {});
// Total width of a road, shoulders included.
float RoadWidth(const RoadOptions& o);

// A concrete barrier along z, centred on the origin, with reflectors that glow at night.
MeshPtr Barrier(float length = 60.0f, float height = 0.9f);
// A lamp post on the origin whose arm reaches towards -x (side = -1 reaches towards +x).
MeshPtr LightPole(float height = 8.0f, float arm = 2.2f, float side = 1.0f);
// A block of flats; windows glow where lit (share `litShare`, picked with `seed`).
MeshPtr Building(const Vector3& size, const Color& wall, uint32_t seed = 1, float litShare = 0.6f);
MeshPtr Tree(float height = 6.0f, float radius = 1.8f);
// Roadside for one road segment: grass and a row of buildings and trees, on one side
// (side = +1 right, -1 left) starting `fromX` metres from the centre, along z in [-length/2, length/2].
// `density` (0..1) scales how many things stand there. The same seed gives the same street.
MeshPtr Scenery(float length, float side, float fromX, float density, uint32_t seed);
// An open cone along +z from its tip, bright at the tip and black at the far end (for additive
// headlight beams).
MeshPtr LightCone(float length = 18.0f, float radius = 4.0f, int segments = 16);

}  // namespace meshes
}  // namespace render
