/*
 * Builds the stock meshes in plain memory, with no window or renderer set up, and measures the
 * arrays they return. The shared soundness check runs over a list of builders; the tests after it
 * pin what is special to a single builder, such as its vertex count, its extent or the vertex
 * colours that tell paint from fixed markings. The last test goes the other way: it feeds a
 * hand-made broken mesh to Apply and checks what is left. The tests keep no state between them, so
 * their order doesn't matter.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/MeshBuilder.hpp"

using namespace render;

namespace {

// Shared checks for every stock mesh: consistent arrays, unit normals, triangles wound the way
// their normals point (the GL backend culls by winding), and bounds that hold every vertex.
void ExpectSound(const Mesh& m) {
    SCOPED_TRACE(m.name);
    // An ASSERT returns from this function, not from the calling test, so the loop there goes on
    // to the next mesh.
    ASSERT_GT(m.vertexCount(), 0u);
    ASSERT_EQ(m.normals.size(), m.vertexCount());
    ASSERT_EQ(m.colors.size(), m.vertexCount());
    if (!m.glow.empty()) {
        ASSERT_EQ(m.glow.size(), m.vertexCount());
    }
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // The range is checked before the loop below uses these indices to read vertices and normals.
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertexCount());
    for (const auto& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    int against = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const auto &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                   &c = m.vertices[m.indices[t + 2]];
        // By the right-hand rule a, b, c turn anticlockwise seen from the tip of this vector,
        // whose length is twice the triangle's area.
        Vector3 face = glm::cross(b - a, c - a);
        // A triangle of no area has no facing, so it can't be judged.
        if (glm::length(face) < 1e-9f) continue;
        // The sum needn't be averaged, since just the sign of the dot product counts; zero counts
        // as against.
        Vector3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
        if (glm::dot(face, n) <= 0) ++against;
    }
    EXPECT_EQ(against, 0) << "triangles wound against their normals";
    Bounds b = m.bounds();
    // Slack for rounding: vertices on the box's faces could otherwise fall a hair outside.
    b.Expand(1e-4f);
    for (const auto& v : m.vertices) ASSERT_TRUE(b.Contains(v));
}

TEST(MeshBuilders, EveryStockMeshIsSound) {
    std::vector<MeshPtr> all = {
        meshes::Box({2, 1, 3}),
        meshes::Quad(2, 1),
        meshes::Plane(10, 10),
        meshes::Cylinder(0.5f, 2, 0),
        meshes::Cylinder(0.5f, 2, 1),
        meshes::Cylinder(0.5f, 2, 2),
        meshes::CarBody(),
        meshes::CarBody(meshes::CarShape::Suv()),
        meshes::CarBody(meshes::CarShape::Van()),
        meshes::CarBody(meshes::CarShape::Bus()),
        meshes::Wheel(),
        meshes::RoadStrip(),
        meshes::RoadStrip({.lanes = 2, .twoWay = true}),
        meshes::Barrier(),
        meshes::LightPole(),
        meshes::LightPole(8, 2, -1),
        meshes::Building({12, 20, 10}, {0.7f, 0.6f, 0.5f, 1}),
        meshes::Tree(),
        meshes::Scenery(60, 1, 10, 1, 3),
        meshes::LightCone(),
    };
    for (auto& m : all) ExpectSound(*m);
}

TEST(MeshBuilders, BoxesAndFacesPointOutwards) {
    auto box = meshes::Box({2, 4, 6});
    EXPECT_EQ(box->triangleCount(), 12u);
    EXPECT_EQ(box->bounds().size(), Vector3(2, 4, 6));
    EXPECT_EQ(box->bounds().center, Vector3(0));
    // Every face normal points away from the centre.
    for (size_t i = 0; i < box->vertexCount(); ++i) EXPECT_GT(glm::dot(box->normals[i], box->vertices[i]), 0);
    // A quad meant for a viewer looking along +z faces -z.
    auto q = meshes::Quad(1, 1);
    for (auto& n : q->normals) EXPECT_NEAR(n.z, -1, 1e-6);
}

TEST(MeshBuilders, CarHasItsProportionsDarkWindowsAndGlowingLamps) {
    for (const auto& shape : {meshes::CarShape::Sedan(), meshes::CarShape::Suv(), meshes::CarShape::Bus()}) {
        auto car = meshes::CarBody(shape);
        Vector3 size = car->bounds().size();
        EXPECT_NEAR(size.y, shape.height - shape.groundClearance, 0.01);
        EXPECT_NEAR(size.x, shape.width, 0.01);
        EXPECT_NEAR(size.z, shape.length, 0.2);  // bumpers stand out a little
        EXPECT_NEAR(car->bounds().min().y, shape.groundClearance, 0.01);
        int glass = 0, paint = 0, glowing = 0;
        for (size_t i = 0; i < car->vertexCount(); ++i) {
            const Color& c = car->colors[i];
            // Vertex alpha tells the two apart: 1 takes the material's paint, 0 keeps the vertex's
            // own colour, so a dark vertex with alpha 0 above the belt line belongs to a window.
            if (c.a == 0 && c.r + c.g + c.b < 0.4f && car->vertices[i].y > shape.beltLine - 0.01f) ++glass;
            if (c.a == 1) ++paint;
            if (car->glow[i] > 0) ++glowing;
        }
        EXPECT_GE(glass, 16);  // four window faces
        EXPECT_GT(paint, 0);
        // 24 vertices each, as for a box with four vertices on each of its six faces: 96 in total.
        EXPECT_EQ(glowing, 4 * 24);  // two head and two tail lamps
        for (auto& w : meshes::WheelPositions(shape)) {
            // A wheel's centre sits one radius above y = 0, so the wheel just touches the ground.
            EXPECT_NEAR(w.y, shape.wheelRadius, 1e-6);
            EXPECT_LT(std::fabs(w.z), shape.length * 0.5f);
        }
    }
}

TEST(MeshBuilders, RoadStripHasLanesDashesAndEdges) {
    struct Case {
        meshes::RoadOptions o;
        // The first case, worked: 4 lanes have 3 dividers, each with 60 / (3 + 3) = 10 dashes, so
        // 1 + 2 + 30 = 33 quads and 132 vertices. In the two-way case 2 quads stand in for one
        // divider's dashes.
        int quads;  // asphalt + 2 edges + dividers
    } cases[] = {
        {{.lanes = 4, .length = 60, .dashLength = 3, .gapLength = 3}, 1 + 2 + 3 * 10},
        {{.lanes = 3, .length = 40, .dashLength = 2, .gapLength = 8}, 1 + 2 + 2 * 4},
        {{.lanes = 4, .length = 60, .twoWay = true}, 1 + 2 + 2 * 10 + 2},
        {{.lanes = 1, .length = 30}, 1 + 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.o.lanes);
        auto road = meshes::RoadStrip(k.o);
        EXPECT_EQ(road->vertexCount(), static_cast<size_t>(k.quads) * 4);
        EXPECT_NEAR(road->bounds().size().x, meshes::RoadWidth(k.o), 1e-4);
        EXPECT_NEAR(road->bounds().size().z, k.o.length, 1e-4);
        EXPECT_NEAR(road->bounds().min().y, 0, 1e-6);
        // Asphalt takes paint; markings keep their own colour and sit above it.
        EXPECT_EQ(road->colors[0].a, 1);
        // The first four vertices are the asphalt quad.
        for (size_t i = 4; i < road->vertexCount(); ++i) {
            EXPECT_EQ(road->colors[i].a, 0);
            EXPECT_GT(road->vertices[i].y, 0.005f);
        }
    }
}

TEST(MeshBuilders, SceneryIsRepeatableAndFollowsDensity) {
    auto a = meshes::Scenery(120, 1, 12, 0.8f, 42), b = meshes::Scenery(120, 1, 12, 0.8f, 42);
    ASSERT_EQ(a->vertexCount(), b->vertexCount());
    for (size_t i = 0; i < a->vertexCount(); ++i) ASSERT_EQ(a->vertices[i], b->vertices[i]);
    // Another seed gives another count here; a change to the generator could make these two counts
    // meet by chance.
    EXPECT_NE(meshes::Scenery(120, 1, 12, 0.8f, 43)->vertexCount(), a->vertexCount());
    EXPECT_EQ(meshes::Scenery(120, 1, 12, 0, 42)->vertexCount(), 4u);  // just grass
    EXPECT_GT(meshes::Scenery(120, 1, 12, 1, 42)->vertexCount(),
              meshes::Scenery(120, 1, 12, 0.3f, 42)->vertexCount());
    // Right side stays right of the road, left side left.
    EXPECT_GE(a->bounds().min().x, 12 - 1e-4);
    EXPECT_LE(meshes::Scenery(120, -1, 12, 1, 42)->bounds().max().x, -12 + 1e-4);
    EXPECT_NEAR(a->bounds().size().z, 120, 1e-3);
}

TEST(MeshBuilders, ApplyRepairsEditedMeshes) {
    Mesh m("edited");
    m.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    m.indices = {0, 1, 2, 0, 1, 9, 2};  // a bad triangle and a stray index
    uint64_t v = m.version();
    // Index 9 is past the 3 vertices, so its whole triangle goes, and the last 2 has no partners.
    // Normals and colours, left empty here, are filled to one per vertex.
    m.Apply();
    EXPECT_EQ(m.indices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_GT(m.version(), v);
    ASSERT_EQ(m.normals.size(), 3u);
    EXPECT_NEAR(m.normals[0].y, 1, 1e-6);  // right-hand rule
    EXPECT_EQ(m.colors.size(), 3u);
    EXPECT_EQ(m.bounds().size(), Vector3(1, 0, 1));
}

}  // namespace
