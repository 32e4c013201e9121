// One real frame through the OpenGL backend, in an SDL window on a virtual X server.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/render/Backend.hpp"
#include "platform/render/Render.hpp"
#include "tests/support/VirtualDisplay.hpp"

using namespace engine;
using namespace render;

namespace {

// Gives each test a real window and a current GL context with the graphics started on it. The
// order in SetUp matters: display, SDL video, context request, window, context, then
// Graphics::Initialize. If the display or SDL can't start, the test is skipped; a window or
// context that can't be made after that is a failure. Most tests build a scene, run one frame and
// compare the pixels read back, with positions found through the camera's own projection where
// they need them.
class WindowTest : public ::testing::Test {
  protected:
    // One display for the whole fixture; every SetUp asks it to start, before SDL looks for a
    // display.
    static inline testsupport::VirtualDisplay display;
    // TearDown runs even when SetUp skips or fails part way, so both handles begin as null and are
    // tested before they are freed.
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    static constexpr int kW = 640, kH = 360;

    void SetUp() override {
        Runtime::Reset();
        if (!display.Start()) GTEST_SKIP() << "no X display and Xvfb would not start";
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        // SDL takes GL attributes into account when it creates the window, so the request has to
        // come first.
        render::Graphics::RequestContext(kW, kH);
        window = SDL_CreateWindow("render test", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        gl = SDL_GL_CreateContext(window);
        ASSERT_NE(gl, nullptr) << SDL_GetError();
        SDL_GL_MakeCurrent(window, gl);
        ASSERT_TRUE(Graphics::Initialize(window, kW, kH));
        RenderSettings::Reset();
        Quality::SetLevel(2);
    }
    void TearDown() override {
        // Scene and graphics go first, while the context is still alive: GL objects can't be
        // deleted once it is gone.
        Runtime::Reset();
        Graphics::Shutdown();
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        // No SDL_Quit: it unloads the GL driver, and the driver's own small leaks would then be
        // reported from an unknown module instead of being recognised as the driver's.
    }

    struct Pixel {
        int r, g, b;
    };
    // Rows run from the top, three bytes a pixel, with no padding: in a 640-wide image x = 320, y
    // = 2 starts at byte (2 * 640 + 320) * 3 = 4800. The caller must keep x and y inside the
    // image.
    static Pixel At(const std::vector<unsigned char>& rgb, int w, int x, int y) {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        return {p[0], p[1], p[2]};
    }
    // Each placed object gets a material of its own, so tests can set it up through the returned
    // renderer without touching another object's.
    static MeshRenderer* Place(const std::string& name, MeshPtr mesh, Vector3 pos, Color c) {
        auto* go = CreateGameObject(name);
        go->transform().SetPosition(pos);
        return go->AddComponent<MeshRenderer>(std::move(mesh), std::make_shared<Material>(name, c));
    }
};

TEST_F(WindowTest, DrawsSkyRoadAndCarWherePlusXIsOnTheRight) {
    EXPECT_EQ(Graphics::backendName(), "OpenGL 3.3");
    const Color sky{0.35f, 0.6f, 0.9f, 1};
    {
        ConstructionScope scope;
        auto* camGo = CreateGameObject("Main Camera");
        camGo->tag = "MainCamera";
        camGo->transform().SetPosition({0, 3.2f, -7});
        camGo->transform().SetRotation(Euler(12, 0, 0));
        auto* cam = camGo->AddComponent<Camera>();
        cam->clearFlags = ClearFlags::SolidColor;
        cam->backgroundColor = sky;
        auto* sun = CreateGameObject("Sun")->AddComponent<Light>(LightType::Directional);
        sun->transform().SetRotation(Euler(50, -30, 0));
        sun->color = {1, 0.96f, 0.9f, 1};
        Place("Road", meshes::RoadStrip({.lanes = 4, .length = 240}), {0, 0, 0}, Color::White());
        Place("Car", meshes::Box({1.8f, 1.3f, 4.2f}), {0, 0.75f, 6}, {0.85f, 0.1f, 0.1f, 1});
        Place("Marker", meshes::Box({1.2f, 1.2f, 1.2f}), {5.25f, 0.6f, 10}, {0.1f, 0.8f, 0.15f, 1});
    }
    Runtime::Frame(1.0 / 60);
    EXPECT_EQ(Graphics::lastFrame().visible.size(), 3u);

    std::vector<unsigned char> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(Graphics::ReadPixels(rgb, w, h));
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);

    Pixel top = At(rgb, w, w / 2, 2);
    // The clear colour must come through unlit: 0.35, 0.6 and 0.9 become about 89, 153 and 230.
    EXPECT_NEAR(top.r, sky.r * 255, 3);
    EXPECT_NEAR(top.g, sky.g * 255, 3);
    EXPECT_NEAR(top.b, sky.b * 255, 3);

    Pixel road = At(rgb, w, w / 2 + 40, h - 3);  // beside the car's lane marking
    EXPECT_GT(road.r, 15);
    EXPECT_LT(road.r, 140);
    EXPECT_LT(std::abs(road.r - road.b), 25);  // grey, not sky
    EXPECT_LT(std::abs(road.r - road.g), 25);

    Camera* cam = Camera::main();
    // Screen points count y from the bottom, image rows from the top, so y is turned over: 0
    // becomes row 359 of 360.
    auto screen = [&](Vector3 p) {
        Vector3 s = cam->WorldToScreenPoint(p);
        return std::pair<int, int>(static_cast<int>(s.x), h - 1 - static_cast<int>(s.y));
    };
    // The point is inside the box, which spans y 0.1 to 1.4 and z 3.9 to 8.1, so the ray through
    // it meets the box's surface first.
    auto [cx, cy] = screen({0, 0.9f, 6});
    Pixel car = At(rgb, w, cx, cy);
    EXPECT_GT(car.r, 90);
    // Shading scales the channels, so ratios are compared: the paint has 8.5 times as much red as
    // green or blue.
    EXPECT_GT(car.r, 2 * car.g);
    EXPECT_GT(car.r, 2 * car.b);

    auto [mx, my] = screen({5.25f, 0.7f, 10});
    EXPECT_GT(mx, w / 2 + 50);  // +x shows on the right
    Pixel marker = At(rgb, w, mx, my);
    EXPECT_GT(marker.g, 90);
    EXPECT_GT(marker.g, 2 * marker.r);

    // The screenshot holds the very pixels of the frame.
    auto path = std::filesystem::temp_directory_path() / "render-window-test.png";
    // No frame runs between ReadPixels and this call, so both must show the same picture.
    ASSERT_TRUE(Graphics::SaveScreenshot(path.string()));
    int pw = 0, ph = 0, channels = 0;
    unsigned char* png = stbi_load(path.string().c_str(), &pw, &ph, &channels, 3);
    ASSERT_NE(png, nullptr) << stbi_failure_reason();
    EXPECT_EQ(pw, w);
    EXPECT_EQ(ph, h);
    EXPECT_EQ(channels, 3);
    // stb_image also gives rows from the top without padding, so the bytes can be compared in
    // order.
    EXPECT_TRUE(std::equal(rgb.begin(), rgb.end(), png));
    stbi_image_free(png);
    EXPECT_FALSE(Graphics::SaveScreenshot("/nonexistent-folder/shot.png"));
}

// A night race: dark sky, a car's headlight cone lights the road ahead, emissive lamps glow.
TEST_F(WindowTest, NightSceneIsDarkButHeadlightsLightTheRoad) {
    // Builds one scene for both cases; night changes the render settings, the sun's strength and
    // the emissions, and adds the headlights. Everything else is equal, so a difference between
    // the pictures comes from these.
    auto build = [](bool night) {
        ConstructionScope scope;
        if (night)
            RenderSettings::ApplyNight();
        else
            RenderSettings::ApplyDay();
        auto* camGo = CreateGameObject("Main Camera");
        camGo->transform().SetPosition({0, 2.6f, -6.5f});
        camGo->transform().SetRotation(Euler(9, 0, 0));
        camGo->AddComponent<Camera>();
        auto* sun = CreateGameObject("Sun")->AddComponent<Light>(LightType::Directional);
        sun->transform().SetRotation(Euler(40, -30, 0));
        sun->intensity = night ? 0.05f : 1.0f;
        meshes::RoadOptions ro;
        ro.length = 240;
        auto lamps = std::make_shared<Material>("lamps");
        if (night) lamps->SetEmission({1, 0.9f, 0.75f}, 1.2f);
        auto* road = CreateGameObject("Road");
        road->AddComponent<MeshRenderer>(meshes::RoadStrip(ro), std::make_shared<Material>("asphalt"));
        for (float side : {-1.0f, 1.0f}) {
            auto* s = CreateGameObject("Scenery");
            s->AddComponent<MeshRenderer>(meshes::Scenery(240, side, meshes::RoadWidth(ro) * 0.5f + 1, 1, 5),
                                          lamps);
        }
        auto shape = meshes::CarShape::Sedan();
        auto* car = CreateGameObject("Player");
        car->transform().SetPosition({1.75f, 0, 0});
        auto paint = std::make_shared<Material>("paint", Color{0.9f, 0.45f, 0.05f, 1});
        if (night) paint->SetEmission({1, 0.95f, 0.8f}, 1.5f);
        CreateGameObject("Body", &car->transform())
            ->AddComponent<MeshRenderer>(meshes::CarBody(shape), paint);
        auto wheel = meshes::Wheel(shape.wheelRadius, shape.wheelWidth);
        for (auto& w : meshes::WheelPositions(shape)) {
            auto* go = CreateGameObject("Wheel", &car->transform());
            go->transform().SetLocalPosition(w);
            go->AddComponent<MeshRenderer>(wheel, std::make_shared<Material>("tyre"));
        }
        if (night) {
            auto* head = CreateGameObject("Headlights", &car->transform());
            // At the nose, 0.75 above the road. Tilted down by 7 degrees, the beam's axis meets
            // the road about 0.75 / tan(7 degrees) = 6.1 further on, well within the range of 35.
            head->transform().SetLocalPosition({0, 0.75f, shape.length * 0.5f});
            head->transform().SetLocalRotation(Euler(7, 0, 0));
            auto* l = head->AddComponent<Light>(LightType::Spot);
            l->range = 35;
            l->spotAngle = 50;
            l->intensity = 3;
        }
    };
    auto frame = [&](bool night, const char* file) {
        // Clears the scene of the call before, so its objects and camera don't mix with the new
        // ones.
        Runtime::Reset();
        build(night);
        Runtime::Frame(1.0 / 60);
        std::vector<unsigned char> rgb;
        int w = 0, h = 0;
        EXPECT_TRUE(Graphics::ReadPixels(rgb, w, h));
        Graphics::SaveScreenshot((std::filesystem::temp_directory_path() / file).string());
        return rgb;
    };
    auto luminance = [&](const std::vector<unsigned char>& rgb, int x, int y) {
        Pixel p = At(rgb, kW, x, y);
        return 0.3 * p.r + 0.59 * p.g + 0.11 * p.b;
    };
    auto day = frame(false, "render-day.png");
    // Resetting for the night run removes the day's objects, so the camera fetched below belongs
    // to the night scene; it stands where the day's one stood.
    auto night = frame(true, "render-night.png");
    double skyDay = 0, skyNight = 0;
    // 40 samples along row 5, the same ones in both pictures, so the sums compare like averages.
    for (int x = 0; x < kW; x += 16) skyDay += luminance(day, x, 5), skyNight += luminance(night, x, 5);
    EXPECT_LT(skyNight * 4, skyDay);

    // The road 12 m ahead in the car's lane against the same distance in the far lane.
    Camera* cam = Camera::main();
    auto pixel = [&](Vector3 p) {
        Vector3 s = cam->WorldToScreenPoint(p);
        return std::pair<int, int>(static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y));
    };
    // Both points are on the road at z = 12; the first is near the headlights' x of 1.75, the
    // second 7 to the left of them.
    auto [lx, ly] = pixel({0.9f, 0, 12});
    auto [dx, dy] = pixel({-5.25f, 0, 12});
    EXPECT_GT(luminance(night, lx, ly), luminance(night, dx, dy) + 15);
    // Lit windows and lamps glow against the night.
    int glowing = 0;
    // Just the upper half is searched, which keeps the lit road at the bottom out of the count.
    for (int y = 0; y < kH / 2; ++y)
        for (int x = 0; x < kW; ++x) {
            Pixel p = At(night, kW, x, y);
            // Bright and warm: a neutral grey fails, since blue must be below red. The bool adds 0
            // or 1.
            glowing += p.r > 150 && p.g > 110 && p.b < p.r;
        }
    EXPECT_GT(glowing, 30);
}

// Each mesh is shaded with the few lamps that light it most: by night or a dim sun the four brightest that
// reach it (a lamp behind the camera too), under a full sun two; a spot lamp aimed away from the
// mesh takes no place; beyond every lamp's range the floor looks as it does with no lamps at all.
TEST_F(WindowTest, AMeshIsLitByTheLampsThatLightItMost) {
    struct Case {
        float sun;
        int litOverFloor;  // of the six lamps over the floor, brightest first
    };
    // Under a sun of 0 or 0.6 the floor has four places: the lamp behind the camera, the brightest
    // after the spot that points away, takes one and the first three over the floor take the rest.
    // Under a full sun there are two places, which leaves one for the floor lamps.
    for (const Case& c : {Case{0.0f, 3}, Case{0.6f, 3}, Case{1.0f, 1}}) {
        // With lamps false the same eight lights exist at intensity 0, so the two pictures differ
        // by lamp light and nothing else.
        auto frame = [&](bool lamps) {
            Runtime::Reset();
            {
                ConstructionScope scope;
                RenderSettings::fog = false;
                RenderSettings::ambientLight = {0.15f, 0.15f, 0.15f, 1};
                auto* camGo = CreateGameObject("Main Camera");
                camGo->transform().SetPosition({0, 3, 0});
                camGo->transform().SetRotation(Euler(15, 0, 0));
                camGo->AddComponent<Camera>()->clearFlags = ClearFlags::SolidColor;
                // 0.2 thick and centred at -0.1, so its top is y = 0, the height at which the
                // floor is sampled.
                Place("Floor", meshes::Box({60, 0.2f, 80}), {0, -0.1f, 30}, {0.5f, 0.5f, 0.5f, 1});
                auto* sunGo = CreateGameObject("Sun");
                sunGo->transform().SetRotation(Euler(90, 0, 0));
                auto* sun = sunGo->AddComponent<Light>(LightType::Directional);
                sun->intensity = c.sun;
                auto lamp = [&](Vector3 at, float range, float intensity, LightType type) {
                    auto* go = CreateGameObject("Lamp");
                    go->transform().SetPosition(at);
                    go->transform().SetRotation(Euler(-90, 0, 0));  // a spot looks up
                    auto* l = go->AddComponent<Light>(type);
                    l->range = range;
                    l->intensity = lamps ? intensity : 0.0f;
                };
                // Six over the floor, dimmer one by one, one behind the camera, the brightest of all.
                for (int i = 0; i < 6; ++i)
                    lamp({-10.0f + 4.0f * i, 1, 20}, 3, 2.0f - 0.1f * i, LightType::Point);
                // Its range of 12 reaches the near floor: the sample at z = 4 is about 7.1 away
                // from it.
                lamp({0, 1, -3}, 12, 2.5f, LightType::Point);
                // The strongest of the eight, but aimed up. If it took a place, one floor lamp
                // fewer would be lit and the expected counts would not be met.
                lamp({0, 2, 10}, 20, 8.0f, LightType::Spot);
            }
            Runtime::Frame(1.0 / 60);
            std::vector<unsigned char> rgb;
            int w = 0, h = 0;
            EXPECT_TRUE(Graphics::ReadPixels(rgb, w, h));
            return rgb;
        };
        const auto dark = frame(false);
        const auto lit = frame(true);
        // Six over the floor, one behind the camera and the spot: the count covers lights that
        // shine, not just those chosen for a mesh.
        EXPECT_EQ(Graphics::lastFrame().lights, 8);
        Camera* cam = Camera::main();
        auto at = [&](const std::vector<unsigned char>& rgb, Vector3 p) {
            Vector3 s = cam->WorldToScreenPoint(p);
            return At(rgb, kW, static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y)).g;
        };
        for (int i = 0; i < 6; ++i) {
            // Intensities fall from 2.0 to 1.5 as i rises. The lamps hang 1 high and 4 apart with
            // a range of 3, so the next one is sqrt(17) = 4.1 from this point and can't reach it;
            // each sample shows one lamp of the six.
            Vector3 under{-10.0f + 4.0f * i, 0, 20};
            if (i < c.litOverFloor)
                EXPECT_GT(at(lit, under), at(dark, under) + 20) << "sun " << c.sun << ", lamp " << i;
            else
                EXPECT_NEAR(at(lit, under), at(dark, under), 1) << "sun " << c.sun << ", lamp " << i;
            Vector3 beyond{under.x, 0, 26};
            EXPECT_NEAR(at(lit, beyond), at(dark, beyond), 1) << "sun " << c.sun << ", beyond lamp " << i;
        }
        Vector3 nearCamera{0, 0, 4};
        EXPECT_GT(at(lit, nearCamera), at(dark, nearCamera) + 20) << "sun " << c.sun;
    }
}

// A lamp far fainter on a big mesh than the brightest one there, with a reach small beside the mesh
// (a tail lamp on the road under the headlights), leaves its pixels as they are; with the bright
// one dimmer or off, or on a mesh its reach covers (the car's own body), it lights them.
TEST_F(WindowTest, AFaintSmallLampShowsOnlyWhereNoBrightOneOutshinesIt) {
    struct Case {
        float bright;  // the bright lamp's intensity (0: off)
        float floor;   // the floor's side
        bool faintShows;
    };
    // Against the faint lamp's 0.15 the bright one is off, 6.7 times or 26.7 times as strong. At
    // 26.7 times the faint one is dropped from the 60-wide floor but kept on the 4-wide one, whose
    // edges are 2 from its centre, within the range of 3.
    for (const Case& c :
         {Case{0.0f, 60, true}, Case{1.0f, 60, true}, Case{4.0f, 60, false}, Case{4.0f, 4, true}}) {
        auto frame = [&](float faint) {
            Runtime::Reset();
            {
                ConstructionScope scope;
                RenderSettings::fog = false;
                RenderSettings::ambientLight = {0.15f, 0.15f, 0.15f, 1};
                auto* camGo = CreateGameObject("Main Camera");
                camGo->transform().SetPosition({6, 3, 10});
                camGo->transform().SetRotation(Euler(15, 0, 0));
                camGo->AddComponent<Camera>()->clearFlags = ClearFlags::SolidColor;
                // The floor stays centred under the faint lamp at either size, so the sampled
                // point lies on the small one as well: it spans z 18 to 22.
                Place("Floor", meshes::Box({c.floor, 0.2f, c.floor}), {6, -0.1f, 20}, {0.5f, 0.5f, 0.5f, 1});
                auto lamp = [&](Vector3 at, float intensity) {
                    auto* go = CreateGameObject("Lamp");
                    go->transform().SetPosition(at);
                    auto* l = go->AddComponent<Light>(LightType::Point);
                    l->range = 3;
                    l->intensity = intensity;
                };
                // The bright lamp is sqrt(3 * 3 + 1) = 3.16 from the sampled point, just beyond
                // its range of 3, so any lamp light measured there is the faint one's, which is
                // 1.12 away.
                lamp({6, 1, 17.5f}, c.bright);
                lamp({6, 1, 20}, faint);
            }
            Runtime::Frame(1.0 / 60);
            std::vector<unsigned char> rgb;
            int w = 0, h = 0;
            EXPECT_TRUE(Graphics::ReadPixels(rgb, w, h));
            return rgb;
        };
        const auto without = frame(0.0f);
        const auto with = frame(0.15f);
        Camera* cam = Camera::main();
        auto at = [&](const std::vector<unsigned char>& rgb, Vector3 p) {
            Vector3 s = cam->WorldToScreenPoint(p);
            return At(rgb, kW, static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y)).g;
        };
        const Vector3 under{6, 0, 20.5f};
        if (c.faintShows)
            EXPECT_GT(at(with, under), at(without, under) + 4)
                << "bright " << c.bright << ", floor " << c.floor;
        else
            EXPECT_NEAR(at(with, under), at(without, under), 1)
                << "bright " << c.bright << ", floor " << c.floor;
    }
}

// A glow in front of a wall: black adds nothing, yet it still counts as drawn; a glow whose
// colour or emission is lit shows.
TEST_F(WindowTest, AGlowShowsOnlyWhenItAddsLight) {
    // Returns the middle pixel. The camera looks along +z from the origin, so the glow at z = 5,
    // if asked for, stands before the wall at z = 10 there.
    auto frame = [&](bool glow, Color base, Color emission) {
        Runtime::Reset();
        {
            ConstructionScope scope;
            auto* camGo = CreateGameObject("Main Camera");
            camGo->AddComponent<Camera>()->clearFlags = ClearFlags::SolidColor;
            Place("Wall", meshes::Box({20, 20, 0.2f}), {0, 0, 10}, {0.3f, 0.3f, 0.3f, 1});
            if (glow) {
                auto* r = Place("Glow", meshes::Box({2, 2, 0.2f}), {0, 0, 5}, base);
                // This is the very material Place made, not a copy, so edits reach what is drawn.
                auto m = r->sharedMaterials()[0];
                m->unlit = true;
                m->blend = BlendMode::Additive;
                m->SetEmission(emission);
            }
        }
        Runtime::Frame(1.0 / 60);
        std::vector<unsigned char> rgb;
        int w = 0, h = 0;
        EXPECT_TRUE(Graphics::ReadPixels(rgb, w, h));
        return At(rgb, kW, kW / 2, kH / 2);
    };
    const Pixel wall = frame(false, {}, {});
    const Pixel black = frame(true, Color::Black(), Color::Black());
    // Has to follow the black run directly, as the next frame replaces these figures.
    EXPECT_EQ(Graphics::lastFrame().visible.size(), 2u);
    EXPECT_EQ(black.r, wall.r);
    EXPECT_EQ(black.g, wall.g);
    EXPECT_EQ(black.b, wall.b);
    EXPECT_GT(frame(true, {0, 0.5f, 0, 1}, Color::Black()).g, wall.g + 60);
    EXPECT_GT(frame(true, Color::Black(), {0.5f, 0, 0, 1}).r, wall.r + 60);
}

// Unlit see-through meshes in front of a wall, far to near: glows add their light, panes of
// half opacity cover half of what lies behind them, each over what was drawn before it.
TEST_F(WindowTest, GlowsAndPanesStackInTheirOrder) {
    struct Layer {
        bool glow;
        float z;
        Color c;
    };
    auto frame = [&](const std::vector<Layer>& layers) {
        Runtime::Reset();
        {
            ConstructionScope scope;
            auto* camGo = CreateGameObject("Main Camera");
            camGo->AddComponent<Camera>()->clearFlags = ClearFlags::SolidColor;
            Place("Wall", meshes::Box({20, 20, 0.2f}), {0, 0, 10}, {0.3f, 0.3f, 0.3f, 1});
            for (const Layer& l : layers) {
                // Quads face -z, towards this camera; turned the other way they would be culled by
                // their winding.
                auto* r = Place(l.glow ? "Glow" : "Pane", meshes::Quad(2, 2), {0, 0, l.z}, l.c);
                auto m = r->sharedMaterials()[0];
                m->unlit = true;
                if (l.glow) m->blend = BlendMode::Additive;
            }
        }
        Runtime::Frame(1.0 / 60);
        std::vector<unsigned char> rgb;
        int w = 0, h = 0;
        EXPECT_TRUE(Graphics::ReadPixels(rgb, w, h));
        return At(rgb, kW, kW / 2, kH / 2);
    };
    // The wall is lit, so its colour is measured rather than worked out, and the expected values
    // start from it.
    const Pixel wall = frame({});
    const Color green{0, 0.2f, 0, 1}, red{1, 0, 0, 0.5f};
    struct Case {
        const char* name;
        std::vector<Layer> layers;
    };
    // Layers are listed from far to near, the order in which the sums below apply them.
    const Case cases[] = {
        {"two glows", {{true, 6, green}, {true, 5, green}}},
        {"a pane over a glow", {{true, 6, green}, {false, 5, red}}},
        {"a glow over a pane", {{false, 6, red}, {true, 5, green}}},
        {"glows between panes", {{false, 7, red}, {true, 6, green}, {true, 5.5f, green}, {false, 5, red}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Redoes the blending by hand. With a wall green of 60, a pane over a glow gives (60 + 51)
        // / 2 = 55.5, and a glow over a pane 60 / 2 + 51 = 81, so a wrong drawing order shows up.
        float r = static_cast<float>(wall.r), g = static_cast<float>(wall.g), b = static_cast<float>(wall.b);
        for (const Layer& l : c.layers) {
            const float k = l.glow ? 1.0f : l.c.a;
            r = std::min(255.0f, r * (l.glow ? 1 : 1 - k) + 255 * l.c.r * k);
            g = std::min(255.0f, g * (l.glow ? 1 : 1 - k) + 255 * l.c.g * k);
            b = std::min(255.0f, b * (l.glow ? 1 : 1 - k) + 255 * l.c.b * k);
        }
        const Pixel got = frame(c.layers);
        EXPECT_NEAR(got.r, r, 4);
        EXPECT_NEAR(got.g, g, 4);
        EXPECT_NEAR(got.b, b, 4);
    }
}

}  // namespace

namespace {

TEST_F(WindowTest, APictureOfOneTreeFillsItsFrameOnAClearBackground) {
    // A red box with a green child, under a hidden root, among other things that stay out of it.
    auto* root = CreateGameObject("Car");
    // Away from the origin, so the picture has to be framed on the tree itself.
    root->transform().SetPosition({5, 0, 5});
    root->AddComponent<MeshRenderer>(meshes::Box({4, 1.4f, 1.8f}),
                                     std::make_shared<Material>("Red", Color(1, 0, 0, 1)));
    auto* roof = CreateGameObject("Roof", &root->transform());
    roof->transform().SetLocalPosition({0, 1, 0});
    roof->AddComponent<MeshRenderer>(meshes::Box({2, 0.6f, 1.6f}),
                                     std::make_shared<Material>("Green", Color(0, 1, 0, 1)));
    auto* hidden = CreateGameObject("Hidden", &root->transform());
    hidden->transform().SetLocalPosition({0, 4, 0});
    // Far larger than the visible parts, so it would stand out if it were drawn.
    hidden->AddComponent<MeshRenderer>(meshes::Box({6, 6, 6}),
                                       std::make_shared<Material>("Blue", Color(0, 0, 1, 1)));
    hidden->SetActive(false);
    // The root is switched off too, yet its picture is wanted: the root's own state must not
    // count, a child's must.
    root->SetActive(false);
    // Stands in the same place as the root, so framing alone would not keep it out of the picture.
    Place("Elsewhere", meshes::Box({3, 3, 3}), {5, 0, 5}, Color(1, 1, 1, 1));

    std::vector<unsigned char> rgba;
    ASSERT_TRUE(Graphics::RenderPicture(*root, 200, 100, rgba));
    ASSERT_EQ(rgba.size(), 200u * 100 * 4);
    // left starts at the width and right at 0, so the first drawn pixel sets both.
    int red = 0, green = 0, blue = 0, white = 0, clear = 0, left = 200, right = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const unsigned char* p = &rgba[(static_cast<size_t>(y) * 200 + x) * 4];
            if (p[3] == 0) {
                ++clear;
                continue;
            }
            left = std::min(left, x);
            right = std::max(right, x);
            // A channel must beat twice each other one by more than 20, so near-black pixels
            // aren't counted as a colour: 15, 0, 0 fails.
            if (p[0] > 2 * p[1] + 20 && p[0] > 2 * p[2] + 20) ++red;
            if (p[1] > 2 * p[0] + 20 && p[1] > 2 * p[2] + 20) ++green;
            if (p[2] > 2 * p[0] + 20 && p[2] > 2 * p[1] + 20) ++blue;
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++white;
        }
    EXPECT_GT(red, 2000);
    EXPECT_GT(green, 200);
    EXPECT_EQ(blue, 0) << "a hidden child was drawn";
    EXPECT_EQ(white, 0) << "something outside the tree was drawn";
    EXPECT_GT(clear, 2000) << "the background is not clear";
    // The tree spans more than half of the picture.
    EXPECT_GT(right - left, 100);
    // Taking the picture must leave the hidden root hidden.
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(WindowTest, NoPictureOfATreeThatDrawsNothing) {
    // No renderer anywhere in the tree, so there is nothing to frame and the call reports failure.
    auto* empty = CreateGameObject("Empty");
    std::vector<unsigned char> rgba;
    EXPECT_FALSE(Graphics::RenderPicture(*empty, 64, 64, rgba));
}

}  // namespace

// A window larger than the scene's pixel budget draws its views smaller and stretches them over
// the whole window: a box in the middle of the view shows in the middle of the window, the view's
// corners are the camera's background, and the screenshot has the window's size.
TEST(LargeWindow, TheSceneIsStretchedOverTheWholeWindow) {
    // This test needs a window of another size, so it does the fixture's steps itself, in much the
    // same order.
    static testsupport::VirtualDisplay display;
    Runtime::Reset();
    if (!display.Start()) GTEST_SKIP() << "no X display and Xvfb would not start";
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    const int w = 1920, h = 1080;
    int sw = 0, sh = 0;
    SceneSize(w, h, sw, sh);
    EXPECT_LT(sw, w);
    // Slack of one window row's worth of pixels, which leaves room for rounding the size.
    EXPECT_LE(sw * sh, kMaxScenePixels + w);
    Graphics::RequestContext(w, h);
    SDL_Window* window = SDL_CreateWindow("large", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    ASSERT_NE(gl, nullptr) << SDL_GetError();
    SDL_GL_MakeCurrent(window, gl);
    ASSERT_TRUE(Graphics::Initialize(window, w, h));
    RenderSettings::Reset();
    {
        ConstructionScope scope;
        auto* camGo = CreateGameObject("Main Camera");
        auto* cam = camGo->AddComponent<Camera>();
        cam->clearFlags = ClearFlags::SolidColor;
        cam->backgroundColor = {0, 0, 1, 1};
        auto* box = CreateGameObject("Box");
        box->transform().SetPosition({0, 0, 10});
        auto mat = std::make_shared<Material>("Box", Color(1, 0, 0, 1));
        mat->unlit = true;
        box->AddComponent<MeshRenderer>(meshes::Box({1, 1, 1}), mat);
    }
    Runtime::Frame(1.0 / 60);
    std::vector<unsigned char> rgb;
    int rw = 0, rh = 0;
    ASSERT_TRUE(Graphics::ReadPixels(rgb, rw, rh));
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    auto at = [&](int x, int y) {
        return std::array<int, 3>{rgb[(y * w + x) * 3], rgb[(y * w + x) * 3 + 1], rgb[(y * w + x) * 3 + 2]};
    };
    EXPECT_GT(at(w / 2, h / 2)[0], 200);
    // Two pixels in from each corner. A smaller view copied without stretching would leave some of
    // these outside the scene's picture.
    for (auto [x, y] : {std::pair(2, 2), std::pair(w - 3, 2), std::pair(2, h - 3), std::pair(w - 3, h - 3)})
        EXPECT_GT(at(x, y)[2], 200) << x << "," << y;
    Runtime::Reset();
    Graphics::Shutdown();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
}

// Whatever depth buffer the window was given (none when it was asked for larger than the scene's
// budget, as a window later made smaller keeps it), a near box hides a far one behind it.
TEST(WindowDepth, NearThingsHideFarOnesWithOrWithoutADepthBufferInTheWindow) {
    static testsupport::VirtualDisplay display;
    Runtime::Reset();
    if (!display.Start()) GTEST_SKIP() << "no X display and Xvfb would not start";
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    struct Case {
        int askW, askH, w, h;
    };
    // The asked size and the window's size vary apart: both small, a large request with a small
    // window, and both large.
    for (const Case c :
         {Case{640, 360, 640, 360}, Case{1920, 1080, 640, 360}, Case{1920, 1080, 1920, 1080}}) {
        SCOPED_TRACE(std::to_string(c.askW) + "x" + std::to_string(c.askH) + " asked, " +
                     std::to_string(c.w) + "x" + std::to_string(c.h) + " window");
        Graphics::RequestContext(c.askW, c.askH);
        SDL_Window* window = SDL_CreateWindow("depth", 0, 0, c.w, c.h, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_GLContext gl = SDL_GL_CreateContext(window);
        ASSERT_NE(gl, nullptr) << SDL_GetError();
        SDL_GL_MakeCurrent(window, gl);
        ASSERT_TRUE(Graphics::Initialize(window, c.w, c.h));
        RenderSettings::Reset();
        {
            ConstructionScope scope;
            auto* cam = CreateGameObject("Main Camera")->AddComponent<Camera>();
            cam->clearFlags = ClearFlags::SolidColor;
            cam->backgroundColor = {0, 0, 1, 1};
            auto unlit = [](const char* name, Color color) {
                auto m = std::make_shared<Material>(name, color);
                m->unlit = true;
                return m;
            };
            // The near box is drawn first (opaque draws go near to far): only depth keeps it.
            auto* near = CreateGameObject("Near");
            near->transform().SetPosition({0, 0, 6});
            near->AddComponent<MeshRenderer>(meshes::Box({1, 1, 1}), unlit("Near", Color(1, 0, 0, 1)));
            auto* far = CreateGameObject("Far");
            far->transform().SetPosition({0, 0, 12});
            far->AddComponent<MeshRenderer>(meshes::Box({6, 6, 1}), unlit("Far", Color(0, 1, 0, 1)));
        }
        Runtime::Frame(1.0 / 60);
        std::vector<unsigned char> rgb;
        int rw = 0, rh = 0;
        ASSERT_TRUE(Graphics::ReadPixels(rgb, rw, rh));
        ASSERT_EQ(rw, c.w);
        ASSERT_EQ(rh, c.h);
        auto at = [&](int x, int y) {
            const size_t i = (static_cast<size_t>(y) * c.w + x) * 3;
            return std::array<int, 3>{rgb[i], rgb[i + 1], rgb[i + 2]};
        };
        // beside is a sixth of the height right of the middle, 60 pixels at 360 high: past the
        // near box's edge but still on the far one, which is six times as wide.
        const auto middle = at(c.w / 2, c.h / 2), beside = at(c.w / 2 + c.h / 6, c.h / 2), corner = at(2, 2);
        EXPECT_GT(middle[0], 200);
        // Green here would mean the far box, drawn later, had overwritten the near one.
        EXPECT_LT(middle[1], 50);
        EXPECT_GT(beside[1], 200);
        EXPECT_LT(beside[0], 50);
        EXPECT_GT(corner[2], 200);
        // Each case gets a fresh window and context, so this one's are freed, scene and graphics
        // first, before the next round; SDL itself stays up.
        Runtime::Reset();
        Graphics::Shutdown();
        SDL_GL_DeleteContext(gl);
        SDL_DestroyWindow(window);
    }
}
