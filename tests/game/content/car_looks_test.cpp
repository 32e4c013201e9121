// How the cars look against each other: every catalogue car has a body of its own shape, and no
// traffic car wears a colour close to the paint the player's cars have until they are painted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "game/content/TrafficContent.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/Renderer.hpp"
#include "tests/support/ContentFixture.hpp"

using engine::Vector3;

namespace {

// Builds cars from the real prefabs and compares what their renderers hold. Both tests take their
// list of cars from game data, create each one through Spawn, look up the body child by name and
// read the MeshRenderer on it. Shape turns a mesh into a set that can be compared directly, while
// the paint test measures a distance between two colours.
class CarLooks : public testsupport::ContentFixture<> {};

engine::GameObject* Spawn(const std::string& path) {
    engine::ConstructionScope scope;
    return engine::Instantiate(engine::Resources::LoadPrefab(path), Vector3(0), engine::kIdentity);
}

// A body's shape with its size taken out: every corner scaled into a unit box and rounded.
std::set<std::tuple<int, int, int>> Shape(const render::Mesh& mesh) {
    // The bounds start inverted so that the first vertex replaces both. A mesh without vertices
    // skips both loops and gives an empty set.
    Vector3 lo(1e9f), hi(-1e9f);
    for (const auto& v : mesh.vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
    // A flat mesh has no extent along one axis; the floor of 0.001 keeps the division below from
    // dividing by zero.
    const Vector3 size = glm::max(hi - lo, Vector3(1e-3f));
    std::set<std::tuple<int, int, int>> corners;
    for (const auto& v : mesh.vertices) {
        // Each axis is scaled to 0..50 on its own, so stretching a body along one axis does not
        // make it a new shape. With x running from -1 to 1, a corner at 0.5 gives 1.5 / 2 * 50 =
        // 37.5, stored as 38.
        const Vector3 u = (v - lo) / size * 50.0f;
        corners.insert({static_cast<int>(std::lround(u.x)), static_cast<int>(std::lround(u.y)),
                        static_cast<int>(std::lround(u.z))});
    }
    return corners;
}

TEST_F(CarLooks, NoTwoCatalogueCarsShareABodyShape) {
    auto* cars = KL_PlayerCars::Instance();
    ASSERT_NE(cars, nullptr);
    std::vector<std::set<std::tuple<int, int, int>>> shapes;
    for (const auto& car : cars->cars) {
        engine::GameObject* go = Spawn("Player Vehicles/" + car.playerCar);
        ASSERT_NE(go, nullptr) << car.playerCar;
        engine::Transform* body = go->transform().Find("Car Body");
        ASSERT_NE(body, nullptr) << car.playerCar;
        auto* r = body->gameObject()->GetComponent<render::MeshRenderer>();
        ASSERT_TRUE(r && r->mesh) << car.playerCar;
        // A car that fails a check above ends the test, so shapes[i] belongs to cars->cars[i] and
        // the failure message can name both cars.
        shapes.push_back(Shape(*r->mesh));
    }
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j)
            EXPECT_NE(shapes[i], shapes[j])
                << cars->cars[i].vehicleName << " and " << cars->cars[j].vehicleName;
}

TEST_F(CarLooks, NoTrafficCarIsPaintedCloseToTheDefaultBodyColour) {
    auto* props = KL_KorvelProperties::Instance();
    ASSERT_NE(props, nullptr);
    const engine::Color def = props->_defaultBodyColor;
    for (const char* kind : content::kTrafficCarNames) {
        engine::GameObject* go = Spawn(std::string("Traffic Vehicles/") + kind);
        ASSERT_NE(go, nullptr) << kind;
        engine::Transform* body = go->transform().Find("Body");
        ASSERT_NE(body, nullptr) << kind;
        auto* r = body->gameObject()->GetComponent<render::MeshRenderer>();
        ASSERT_TRUE(r && !r->sharedMaterials().empty()) << kind;
        const engine::Color c = r->sharedMaterials()[0]->color();
        // Straight-line distance over red, green and blue, with alpha left out. A difference of
        // 0.2 in all three channels gives about 0.346 and fails; 0.21 gives about 0.364 and
        // passes.
        const float d = std::sqrt((c.r - def.r) * (c.r - def.r) + (c.g - def.g) * (c.g - def.g) +
                                  (c.b - def.b) * (c.b - def.b));
        EXPECT_GT(d, 0.35f) << kind << " is painted (" << c.r << ", " << c.g << ", " << c.b << ")";
    }
}

}  // namespace
