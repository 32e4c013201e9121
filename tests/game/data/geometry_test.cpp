// Heading differences and the centre of an object's drawn extent.
#include "game/data/KL_CalculateAngle.hpp"
#include "game/data/KL_GetBounds.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "tests/game/data/DataTestSupport.hpp"

using engine::Euler;
using engine::Vector3;

namespace {

// The result is the turn in heading from a to b, brought into the range above -180 up to and
// including 180. From 170 to -170 the plain difference is -340, and adding 360 gives 20. An exact
// half turn is +180 in both directions, never -180. In the last row only the yaw counts: 40 - 10 =
// 30.
TEST(CalculateAngleTest, SignedHeadingTurnFromAToB) {
    struct Case {
        const char* what;
        Vector3 a, b;
        float expected;
    } cases[] = {
        {"equal", {0, 30, 0}, {0, 30, 0}, 0},
        {"170 to -170 wraps", {0, 170, 0}, {0, -170, 0}, 20},
        {"-170 to 170 wraps", {0, -170, 0}, {0, 170, 0}, -20},
        {"quarter right", {0, 0, 0}, {0, 90, 0}, 90},
        {"quarter left", {0, 0, 0}, {0, -90, 0}, -90},
        {"opposite is 180", {0, 0, 0}, {0, 180, 0}, 180},
        {"opposite the other way", {0, 180, 0}, {0, 0, 0}, 180},
        {"tilt and roll ignored", {0, 10, 0}, {20, 40, 15}, 30},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(KL_CalculateAngle::CalculateAngle(Euler(c.a), Euler(c.b)), c.expected, 1e-3) << c.what;
}

// The runtime is reset on both sides of a test, so objects from one test cannot add to the bounds
// of the next.
class BoundsTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Runtime::Reset(); }
    void TearDown() override { engine::Runtime::Reset(); }
    static engine::GameObject* Boxed(const char* name, Vector3 at, engine::Transform* parent) {
        auto* go = engine::CreateGameObject(name, parent);
        go->transform().SetPosition(at);
        // The boxes are the same size, so the centre of two of them lies midway between their
        // positions.
        go->AddComponent<render::MeshRenderer>(render::meshes::Box(Vector3(2)), nullptr);
        return go;
    }
};

// Body at z 0 and Spoiler at z 10 give a centre at z 5. Counting the inactive box at z 100 would
// push z further out, and counting the particle system at x 50 would pull x away from 0.
TEST_F(BoundsTest, CentreOfTheActiveDrawnParts) {
    auto* root = engine::CreateGameObject("Car");
    Boxed("Body", {0, 0, 0}, &root->transform());
    Boxed("Spoiler", {0, 0, 10}, &root->transform());
    auto* hidden = Boxed("Hidden", {0, 0, 100}, &root->transform());
    hidden->SetActive(false);
    auto* smoke = engine::CreateGameObject("Smoke", &root->transform());
    smoke->transform().SetPosition({50, 0, 0});
    smoke->AddComponent<render::ParticleSystem>();
    Vector3 c = KL_GetBounds::GetBoundsCenter(root->transform());
    EXPECT_NEAR(c.x, 0, 1e-4);
    EXPECT_NEAR(c.z, 5, 1e-4);
}

// With no part that counts, the result is the world origin and not the position of the root, so a
// caller cannot tell this case from a real centre at the origin.
TEST_F(BoundsTest, OnlyParticlesGiveTheOrigin) {
    auto* root = engine::CreateGameObject("Fx");
    root->transform().SetPosition({7, 7, 7});
    root->AddComponent<render::ParticleSystem>();
    EXPECT_EQ(KL_GetBounds::GetBoundsCenter(root->transform()), Vector3(0));
}

}  // namespace
