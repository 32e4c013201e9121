/*
 * Checks how two lamp components fade and hide glow materials by camera distance and light
 * intensity. The fixture builds a camera and one lamp, then moves the camera and steps a frame,
 * after which the tests read the colours and active flags. Both components scale the light's
 * colour by (distance - fadeoutDistance) / (startFadeDistance - fadeoutDistance). They differ near
 * the lamp: the box switches its glow objects off, while the mesh light keeps its object active
 * and writes a zero colour into one material slot.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/effects/KL_DistantLightBox.hpp"
#include "game/effects/KL_DistantMeshLight.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/Mesh.hpp"

using engine::Color;
using engine::GameObject;
using engine::Runtime;
using engine::Vector3;

namespace {

constexpr double kFrame = 1.0 / 60.0;
const Color kLamp{1.0f, 0.8f, 0.4f, 1.0f};

// Alpha is scaled together with red, green and blue, so a fully faded glow is zero in all four
// channels.
Color Scaled(float t) {
    return Color(kLamp.r * t, kLamp.g * t, kLamp.b * t, kLamp.a * t);
}

void ExpectColor(const Color& got, const Color& want) {
    EXPECT_NEAR(got.r, want.r, 1e-4f);
    EXPECT_NEAR(got.g, want.g, 1e-4f);
    EXPECT_NEAR(got.b, want.b, 1e-4f);
    EXPECT_NEAR(got.a, want.a, 1e-4f);
}

class Glows : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        auto* camGo = engine::CreateGameObject("Main Camera");
        camGo->tag = "MainCamera";
        camera = camGo->AddComponent<render::Camera>();
        Runtime::Frame(kFrame);
        shared = std::make_shared<render::Material>("Glow", Color::White());
    }
    void TearDown() override { Runtime::Reset(); }

    // A lamp 100 m down the road with two glow boxes that share one material.
    KL_DistantLightBox* BuildBox() {
        // The scope holds back the enable step until the builder returns. Without it the component
        // would be enabled before its distances, threshold and glow list are filled in.
        engine::ConstructionScope scope;
        lampGo = engine::CreateGameObject("Lamp");
        lampGo->transform().SetPosition(Vector3(0, 0, 100));
        light = lampGo->AddComponent<render::Light>();
        light->color = kLamp;
        light->intensity = 1;
        auto* box = lampGo->AddComponent<KL_DistantLightBox>();
        box->fadeoutDistance = 20;
        box->startFadeDistance = 60;
        box->intensityThreshold = 0.5f;
        for (int i = 0; i < 2; ++i) {
            auto* g = engine::CreateGameObject("Glow", &lampGo->transform());
            glows[i] = g->AddComponent<render::MeshRenderer>(nullptr, shared);
            box->activeOnLight.push_back(glows[i]);
        }
        return box;
    }
    KL_DistantMeshLight* BuildMesh() {
        engine::ConstructionScope scope;
        lampGo = engine::CreateGameObject("Lamp");
        lampGo->transform().SetPosition(Vector3(0, 0, 100));
        light = lampGo->AddComponent<render::Light>();
        light->color = kLamp;
        auto* ml = lampGo->AddComponent<KL_DistantMeshLight>();
        ml->fadeoutDistance = 20;
        ml->startFadeDistance = 60;
        ml->intensityThreshold = 0.5f;
        glows[0] = lampGo->AddComponent<render::MeshRenderer>();
        // Slot 0 stands for the lamp's body and slot 1 for the glow. The component is pointed at
        // slot 1, so a changed colour in slot 0 means that it wrote to the wrong place.
        glows[0]->SetSharedMaterials({std::make_shared<render::Material>("Body"), shared});
        ml->activeOnLight = glows[0];
        ml->meshRendererIdx = 1;
        return ml;
    }
    // Puts the camera d metres from the lamp and steps one frame.
    void At(float d) {
        // The lamp is at z 100, so the camera goes to z 100 - d; 200 m puts it at z -100. The move
        // comes before the frame, so the components see the new distance in that same frame.
        camera->transform().SetPosition(Vector3(0, 0, 100 - d));
        Runtime::Frame(kFrame);
    }
    Color GlowColor(int i, size_t slot = 0) { return glows[i]->materials()[slot]->GetColor("_BaseColor"); }

    render::Camera* camera = nullptr;
    render::MaterialPtr shared;
    GameObject* lampGo = nullptr;
    render::Light* light = nullptr;
    render::MeshRenderer* glows[2] = {nullptr, nullptr};
};

TEST_F(Glows, BoxEnableShowsEveryGlowInFullOwnColour) {
    BuildBox();
    // No frame has been stepped since the lamp was built, so what is seen here comes from the
    // enable step alone, before any distance is measured.
    for (auto* g : glows) {
        EXPECT_TRUE(g->gameObject()->activeSelf());
        ExpectColor(g->materials()[0]->GetColor("_BaseColor"), kLamp);
        EXPECT_TRUE(g->OwnsMaterial(0));
    }
    ExpectColor(shared->GetColor("_BaseColor"), Color::White());
}

TEST_F(Glows, BoxFadesByCameraDistanceAndSwitchesOnlyOutsideTheBand) {
    struct Case {
        float d;
        bool startActive;
        bool wantActive;
        float wantT;  // negative: colour left as the frame before
    };
    // Between 20 and 60 m, both ends included, the colour is written but the active flag stays as
    // it was, so a hidden glow remains hidden at 50 m. Beyond 60 m the glow is switched on in full
    // colour. Below 20 m it is switched off and its colour is not touched, which the -1 marks.
    const Case cases[] = {
        {50, true, true, 0.75f},    {50, false, false, 0.75f}, {60, false, false, 1.0f},
        {60.01f, false, true, 1},   {20, true, true, 0.0f},    {19.99f, true, false, -1},
        {19.99f, false, false, -1}, {200, false, true, 1},
    };
    auto* box = BuildBox();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "d = " << c.d << " active " << c.startActive);
        At(40);  // a known colour first: × 0.5
        // The flags are set after the frame at 40 m and right before the one under test, so each
        // case starts from its own state and not from the result of the previous case.
        for (auto* g : glows) g->gameObject()->SetActive(c.startActive);
        At(c.d);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(glows[i]->gameObject()->activeSelf(), c.wantActive);
            ExpectColor(GlowColor(i), c.wantT < 0 ? Scaled(0.5f) : Scaled(c.wantT));
        }
    }
    (void)box;
}

TEST_F(Glows, BoxHidesItsGlowsWhileTheLightIsDimWhateverTheDistance) {
    BuildBox();
    At(200);
    // At 200 m the distance alone would show the glows, so it is the intensity just below the
    // threshold of 0.5 that hides them.
    light->intensity = 0.49f;
    At(200);
    for (auto* g : glows) EXPECT_FALSE(g->gameObject()->activeSelf());
    // Exactly at the threshold counts as lit again.
    light->intensity = 0.5f;
    At(200);
    for (auto* g : glows) EXPECT_TRUE(g->gameObject()->activeSelf());
}

TEST_F(Glows, BoxWithoutCameraOrLightDoesNothingFromThenOn) {
    BuildBox();
    At(40);
    // Without a camera there is no distance to measure, so the glows keep what they had: the flag
    // set by hand below and the half colour from the frame at 40 m.
    engine::Destroy(camera->gameObject());
    Runtime::Frame(kFrame);
    glows[0]->gameObject()->SetActive(false);
    Runtime::Frame(kFrame);
    EXPECT_FALSE(glows[0]->gameObject()->activeSelf());
    ExpectColor(GlowColor(1), Scaled(0.5f));
}

TEST_F(Glows, CarrierWithoutLightOrWithEqualDistancesNeverBreaks) {
    {
        engine::ConstructionScope scope;
        auto* go = engine::CreateGameObject("No Light");
        auto* box = go->AddComponent<KL_DistantLightBox>();
        auto* g = engine::CreateGameObject("Glow", &go->transform());
        box->activeOnLight.push_back(g->AddComponent<render::MeshRenderer>(nullptr, shared));
        // The list may hold null entries; the component has to skip them, here on an object that
        // has no light either.
        box->activeOnLight.push_back(nullptr);
    }
    auto* box = BuildBox();
    // With equal distances the fade formula at 30 m becomes 0 / 0, which is NaN in floating point
    // and would spread into each colour channel.
    box->fadeoutDistance = box->startFadeDistance = 30;
    At(30);
    for (int i = 0; i < 2; ++i) {
        Color c = GlowColor(i);
        EXPECT_FALSE(std::isnan(c.r) || std::isnan(c.a));
    }
}

TEST_F(Glows, MeshLightWritesItsSlotEveryFrameAndNeverSwitchesObjects) {
    struct Case {
        float d;
        float wantT;
    };
    // Here the fade is limited to 0 through 1 and written at each distance, so 19.99 m and 5 m
    // give a zero colour where the box would leave the old one. The renderer sits on the lamp
    // object itself, so switching that object off would hide the body as well.
    const Case cases[] = {{50, 0.75f}, {60, 1}, {60.01f, 1}, {20, 0}, {19.99f, 0}, {5, 0}};
    BuildMesh();
    ExpectColor(GlowColor(0, 1), kLamp);  // enable: full colour
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "d = " << c.d);
        At(c.d);
        ExpectColor(GlowColor(0, 1), Scaled(c.wantT));
        EXPECT_TRUE(lampGo->activeSelf());
    }
    ExpectColor(glows[0]->materials()[0]->GetColor("_BaseColor"), Color::White());
    ExpectColor(shared->GetColor("_BaseColor"), Color::White());
}

TEST_F(Glows, MeshLightIgnoreFadeAndDimLight) {
    auto* ml = BuildMesh();
    // ignoreFade skips the distance but not the intensity: at 5 m the glow is full instead of
    // zero, yet with the light at 0.2, under the threshold of 0.5, it is cleared even at 500 m.
    ml->ignoreFade = true;
    At(5);
    ExpectColor(GlowColor(0, 1), kLamp);
    light->intensity = 0.2f;
    At(500);
    ExpectColor(GlowColor(0, 1), Color::Clear());
}

TEST_F(Glows, MeshLightWithASlotOutsideItsMaterialsIsLeftAlone) {
    auto* ml = BuildMesh();
    // The renderer has two materials, so 2 is the first index past the end and -1 lies before the
    // start. Both have to be caught before the slot is accessed, and so does a null renderer
    // below.
    for (int idx : {2, -1}) {
        ml->meshRendererIdx = idx;
        At(50);
    }
    ml->activeOnLight = nullptr;
    At(50);
    ExpectColor(glows[0]->materials()[0]->GetColor("_BaseColor"), Color::White());
}

}  // namespace
