/*
 * Exercises cameras, renderers, materials, lights and quality levels without a window: the fixture
 * starts the graphics with a null window, which gives a backend that shows no picture but still
 * records statistics. A test builds objects in the global runtime and changes them, and where
 * culling or destruction matters it steps with Runtime::Frame before it reads Graphics::lastFrame
 * or the registries. Material and bounds checks need no frame. Runtime, graphics, quality and
 * render settings are process-wide, so they are put into a known state before each test.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.hpp"
#include "platform/render/Render.hpp"

using namespace engine;
using namespace render;

namespace {

class RenderSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        // The view is 1280 x 720, so its centre is at 640, 360 in the screen-point checks.
        Graphics::Initialize(nullptr, 1280, 720);
        Quality::SetLevel(2);
        RenderSettings::Reset();
    }
    void TearDown() override {
        Graphics::Shutdown();
        Runtime::Reset();
        // The level is global and outlives this test, so one lowered by a test is raised again
        // here.
        Quality::SetLevel(2);
    }
    // Returns a plain pointer to a component that lives with its object; it must not be used once
    // the object has been destroyed and a frame has run.
    static Camera* MakeCamera(const std::string& name, Vector3 pos, float depth = 0,
                              const std::string& tag = "") {
        auto* go = CreateGameObject(name);
        go->transform().SetPosition(pos);
        if (!tag.empty()) go->tag = tag;
        auto* c = go->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }
    // A unit cube centred on pos, so its underside is at pos.y - 0.5. With no material given, the
    // box gets a fresh one and shares nothing.
    static MeshRenderer* MakeBox(const std::string& name, Vector3 pos, MaterialPtr mat = nullptr) {
        auto* go = CreateGameObject(name);
        go->transform().SetPosition(pos);
        return go->AddComponent<MeshRenderer>(meshes::Box(Vector3(1)),
                                              mat ? mat : std::make_shared<Material>("m"));
    }
};

TEST_F(RenderSceneTest, MainCameraPrefersTheTaggedEnabledOneElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera("a", {0, 0, 0}, 5);
    Camera* b = MakeCamera("b", {0, 0, 0}, -1, "MainCamera");
    Camera* c = MakeCamera("c", {0, 0, 0}, 2);
    EXPECT_EQ(Camera::main(), b);
    b->SetEnabled(false);
    // Without a usable tagged camera creation order decides, not depth: a has depth 5 and c has 2,
    // yet a wins.
    EXPECT_EQ(Camera::main(), a);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), c);
    b->SetEnabled(true);
    a->gameObject()->SetActive(true);
    // Draw order follows depth, whatever the creation order.
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(all[1], c);
    EXPECT_EQ(all[2], a);
    Destroy(b->gameObject());
    Runtime::Frame(1.0 / 60);
    EXPECT_EQ(Camera::main(), a);
    EXPECT_EQ(Camera::All().size(), 2u);
}

TEST_F(RenderSceneTest, CameraKeepsPlusXOnTheViewersRight) {
    Camera* cam = MakeCamera("cam", {0, 0, 0});
    struct Case {
        Vector3 p;
        float x, y;  // expected viewport side: -1 below/left of centre, 0 centre, +1 above/right
        bool inFront;
    } cases[] = {
        {{0, 0, 10}, 0, 0, true}, {{3, 0, 10}, 1, 0, true},   {{-3, 0, 10}, -1, 0, true},
        {{0, 3, 10}, 0, 1, true}, {{0, -3, 10}, 0, -1, true}, {{0, 0, -10}, 0, 0, false},
    };
    for (const Case& k : cases) {
        // Viewport x and y have 0.5 at the centre; z is positive in front of the camera.
        Vector3 v = cam->WorldToViewportPoint(k.p);
        SCOPED_TRACE(testing::Message() << k.p.x << "," << k.p.y << "," << k.p.z);
        EXPECT_EQ(v.z > 0, k.inFront);
        // Behind the camera x and y say nothing about a side, so just the sign of z is tested.
        if (!k.inFront) continue;
        // The difference of two comparisons is the sign: x = 0.7 gives 1 - 0 = 1, x = 0.3 gives 0
        // - 1 = -1, and within 0.001 of the centre both are false, giving 0.
        EXPECT_NEAR((v.x > 0.5f + 1e-3f) - (v.x < 0.5f - 1e-3f), k.x, 0);
        EXPECT_NEAR((v.y > 0.5f + 1e-3f) - (v.y < 0.5f - 1e-3f), k.y, 0);
    }
    // Turned to face +x, the world's -z is on the right.
    cam->transform().SetRotation(Euler(0, 90, 0));
    EXPECT_GT(cam->WorldToViewportPoint({10, 0, -3}).x, 0.5f);
    Vector3 s = cam->WorldToScreenPoint({10, 0, 0});
    EXPECT_NEAR(s.x, 640, 0.5);
    EXPECT_NEAR(s.y, 360, 0.5);
}

TEST_F(RenderSceneTest, NullBackendDrawsOnlyWhatTheCameraCanSee) {
    Quality::SetLevel(0);  // no shadow batches, so draws = meshes
    Camera* cam = MakeCamera("cam", {0, 1, -10});
    cam->farClipPlane = 200;
    cam->cullingMask = ~Layers::Bit(5);
    // This box should be seen; each of the next seven is ruled out for a reason of its own, so a
    // failure points to the rule that broke.
    MeshRenderer* ahead = MakeBox("ahead", {0, 0, 10});
    MeshRenderer* behind = MakeBox("behind", {0, 0, -40});
    MeshRenderer* disabled = MakeBox("disabled", {1, 0, 10});
    disabled->SetEnabled(false);
    MeshRenderer* inactive = MakeBox("inactive", {2, 0, 10});
    inactive->gameObject()->SetActive(false);
    MeshRenderer* hiddenLayer = MakeBox("layer5", {-1, 0, 10});
    hiddenLayer->gameObject()->layer = 5;
    MeshRenderer* far = MakeBox("far", {0, 0, 400});
    MeshRenderer* wide = MakeBox("offside", {80, 0, 10});
    MeshRenderer* noMesh = MakeBox("nomesh", {0, 0, 12});
    noMesh->mesh = nullptr;

    Runtime::Frame(1.0 / 60);
    const FrameStats& st = Graphics::lastFrame();
    EXPECT_EQ(Graphics::backendName(), "null");
    EXPECT_TRUE(st.WasVisible(ahead));
    for (Renderer* r :
         std::initializer_list<Renderer*>{behind, disabled, inactive, hiddenLayer, far, wide, noMesh})
        EXPECT_FALSE(st.WasVisible(r)) << r->gameObject()->name;
    EXPECT_EQ(st.visible.size(), 1u);
    EXPECT_EQ(st.drawCalls, 1);
    EXPECT_EQ(st.triangles, 12);
    ASSERT_EQ(st.cameras.size(), 1u);
    EXPECT_EQ(st.cameras[0].camera.Get(), cam);

    // Far clip shrinks with the quality level's draw distance; the low level sees less.
    far->transform().SetPosition({0, 0, 120 + 5});  // 135 m from the camera: inside 200, outside 0.6 * 200
    Runtime::Frame(1.0 / 60);
    EXPECT_FALSE(Graphics::lastFrame().WasVisible(far));
    Quality::SetLevel(2);
    Runtime::Frame(1.0 / 60);
    EXPECT_TRUE(Graphics::lastFrame().WasVisible(far));

    // Two cameras draw twice; no camera draws nothing.
    MakeCamera("second", {0, 1, -10}, 1)->cullingMask = Layers::Bit(5);
    Runtime::Frame(1.0 / 60);
    ASSERT_EQ(Graphics::lastFrame().cameras.size(), 2u);
    EXPECT_TRUE(Graphics::lastFrame().cameras[1].visible.size() == 1 &&
                Graphics::lastFrame().cameras[1].visible[0].Get() == hiddenLayer);
    for (Camera* c : Camera::allCameras()) c->SetEnabled(false);
    Runtime::Frame(1.0 / 60);
    EXPECT_EQ(Graphics::lastFrame().drawCalls, 0);
    // The null backend has no picture to save, so the call reports failure.
    EXPECT_FALSE(Graphics::SaveScreenshot("/tmp/never.png"));
}

TEST_F(RenderSceneTest, BlobShadowsFollowTheQualityLevel) {
    MakeCamera("cam", {0, 2, -10});
    MakeBox("car", {0, 0.6f, 5});    // resting just above the ground
    MakeBox("sunk", {1, -0.4f, 5});  // half under the road: no shadow of its own
    Runtime::Frame(1.0 / 60);
    EXPECT_EQ(Graphics::lastFrame().drawCalls, 3);  // two boxes + one shadow batch
    Quality::SetLevel(0);
    Runtime::Frame(1.0 / 60);
    EXPECT_EQ(Graphics::lastFrame().drawCalls, 2);
}

TEST_F(RenderSceneTest, RegistryListsRenderersInCreationOrderUntilDestroyed) {
    // Counts and indices below are relative to this, so renderers already listed do no harm.
    size_t before = Renderer::All().size();
    MeshRenderer* a = MakeBox("a", {0, 0, 0});
    MeshRenderer* b = MakeBox("b", {0, 0, 0});
    auto* child = CreateGameObject("child", &a->transform());
    auto* ps = child->AddComponent<ParticleSystem>();
    ASSERT_EQ(Renderer::All().size(), before + 3);
    EXPECT_EQ(Renderer::All()[before], a);
    EXPECT_EQ(Renderer::All()[before + 1], b);
    EXPECT_EQ(ps->kind(), RendererKind::Particle);
    EXPECT_EQ(a->kind(), RendererKind::Mesh);
    auto inA = RenderersInChildren(*a->gameObject());
    ASSERT_EQ(inA.size(), 2u);
    EXPECT_EQ(inA[1], ps);
    child->SetActive(false);
    EXPECT_EQ(RenderersInChildren(*a->gameObject()).size(), 1u);
    EXPECT_EQ(RenderersInChildren(*a->gameObject(), true).size(), 2u);
    Destroy(a->gameObject());
    Runtime::Frame(1.0 / 60);
    // Destroying the parent takes the child's particle system too, so two entries go and b moves
    // up to the first place.
    ASSERT_EQ(Renderer::All().size(), before + 1);
    EXPECT_EQ(Renderer::All()[before], b);
}

TEST_F(RenderSceneTest, WorldBoundsFollowPositionRotationAndScale) {
    auto* go = CreateGameObject("car");
    // Bounds come from the mesh and the transform, so a null material will do here.
    auto* r = go->AddComponent<MeshRenderer>(meshes::Box({2, 1, 4}), nullptr);
    go->transform().SetPosition({10, 0.5f, 0});
    go->transform().SetRotation(Euler(0, 90, 0));
    Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x, 10, 1e-4);
    // The box's half sizes are 1, 0.5 and 2; a quarter turn about y swaps x and z to give 2, 0.5
    // and 1, and the later scale of 2 makes x 4.
    EXPECT_NEAR(b.extents.x, 2, 1e-4);
    EXPECT_NEAR(b.extents.y, 0.5, 1e-4);
    EXPECT_NEAR(b.extents.z, 1, 1e-4);
    go->transform().SetLocalScale({2, 2, 2});
    EXPECT_NEAR(r->bounds().extents.x, 4, 1e-4);
    // Growing one box to hold another, as the road pool does.
    Bounds u(Vector3(0), Vector3(2));
    // The boxes span x -1 to 1 and 4 to 6, so the union spans -1 to 6. The point at x = 3 lies in
    // neither box but in the union, while y = 2 is above the top at 1.
    u.Encapsulate(Bounds(Vector3(5, 0, 0), Vector3(2)));
    EXPECT_NEAR(u.min().x, -1, 1e-6);
    EXPECT_NEAR(u.max().x, 6, 1e-6);
    EXPECT_TRUE(u.Contains({3, 0, 0}));
    EXPECT_FALSE(u.Contains({3, 2, 0}));
}

TEST_F(RenderSceneTest, OwnMaterialsAreCopiesAndSharedOnesAreShared) {
    auto shared = std::make_shared<Material>("paint", Color::White());
    MeshRenderer* a = MakeBox("a", {0, 0, 0}, shared);
    MeshRenderer* b = MakeBox("b", {0, 0, 0}, shared);
    a->material()->SetColor("_BaseColor", Color::Red());
    a->material()->SetEmission({1, 0.2f, 0}, 2);
    EXPECT_EQ(a->material()->color(), Color::Red());
    EXPECT_EQ(a->material()->GetColor("_Color"), Color::Red());
    EXPECT_EQ(a->material()->emissionColor(), Color(1, 0.2f, 0));
    EXPECT_EQ(shared->color(), Color::White());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::White());
    // The first material() call put the copy in a's slot, so even sharedMaterial() now returns it.
    EXPECT_NE(a->sharedMaterial(), shared);
    EXPECT_TRUE(a->OwnsMaterial(0));
    EXPECT_EQ(a->material(), a->material());  // copied once
    // Editing the shared one shows on every renderer still using it.
    shared->SetColor("_Color", Color::Green());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::Green());
    EXPECT_EQ(a->material()->color(), Color::Red());
    // Several slots: each gets its own copy.
    b->SetSharedMaterials({shared, std::make_shared<Material>("glass")});
    auto& mats = b->materials();
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_NE(mats[0], shared);
    mats[1]->SetColor("_EmissionColor", Color::Yellow());
    // The copy has taken the slot's place, so the edit shows through sharedMaterials() as well.
    EXPECT_EQ(b->sharedMaterials()[1]->emissionColor(), Color::Yellow());
    // A material has no emission property until one is set, and its emission reads as opaque black
    // until then.
    EXPECT_FALSE(Material().HasProperty("_EmissionColor"));
    EXPECT_EQ(Material().emissionColor(), Color(0, 0, 0, 1));
    // The lamps' way in reaches the same own copy, made on first ask like material()'s.
    MeshRenderer* c = MakeBox("c", {0, 0, 0}, shared);
    Material* own = c->ownMaterial();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(own, c->material().get());
    EXPECT_EQ(own, c->ownMaterial());
    own->SetColor("_BaseColor", Color::Yellow());
    EXPECT_TRUE(own->HasProperty("_Color"));
    EXPECT_EQ(shared->color(), Color::Green());
    // A copy carries the colours set before it was made.
    auto copy = a->material()->Clone();
    EXPECT_EQ(copy->color(), Color::Red());
    EXPECT_EQ(copy->emissionColor(), Color(1, 0.2f, 0));
    EXPECT_FLOAT_EQ(copy->emissionStrength(), 2);
    EXPECT_TRUE(copy->HasProperty("_EmissionColor"));
}

TEST_F(RenderSceneTest, LightsAreListedAndQualityLevelsAreNamed) {
    auto* go = CreateGameObject("bomb");
    auto* l = go->AddComponent<Light>(LightType::Point);
    EXPECT_EQ(Light::All().back(), l);
    EXPECT_TRUE(l->isShining());
    l->intensity = 0;
    EXPECT_FALSE(l->isShining());
    EXPECT_EQ(Quality::Names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    // -1 is no level, so it shows that the callback hasn't run.
    int changed = -1;
    auto tok = Quality::OnLevelChanged.Subscribe([&](int lv) { changed = lv; });
    // 7 is clamped to 2, the level SetUp chose, so nothing changes and no callback fires.
    Quality::SetLevel(7);
    EXPECT_EQ(Quality::GetLevel(), 2);
    EXPECT_EQ(changed, -1);  // already the top level
    Quality::SetLevel(0);
    EXPECT_EQ(changed, 0);
    EXPECT_FALSE(Quality::Current().shadows);
    // The callback holds a reference to the local changed, so it must be gone before this test
    // returns.
    Quality::OnLevelChanged.Unsubscribe(tok);
    // Night is darker than day everywhere that counts.
    RenderSettings::ApplyNight();
    Color night = RenderSettings::skyColor;
    RenderSettings::ApplyDay();
    EXPECT_LT(night.r + night.g + night.b,
              RenderSettings::skyColor.r + RenderSettings::skyColor.g + RenderSettings::skyColor.b);
}

}  // namespace
