// The showroom stage of the main menu: the hall, the turntable, its lights and the camera.
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "game/content/MenuParts.hpp"
#include "game/data/Layers.hpp"
#include "game/widgets/KL_ShowroomCamera.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/render/Renderer.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace content {

namespace {

// Builds the showroom behind the menu and the camera that looks at it. BuildStage sets the global
// render settings, then puts floor, turntable, pillars and lights together from small helpers, and
// returns a separate point for placing cars. BuildCamera makes a target of its own near that point
// and a camera that orbits it. The two functions share no objects, only positions round the origin
// and this colour, which serves as sky, fog and camera background so that distant parts fade into
// it without an edge.
constexpr Color kStageNight{0.035f, 0.045f, 0.08f, 1};

render::MaterialPtr Lit(const std::string& name, Color c) {
    return std::make_shared<render::Material>(name, c);
}

// One colour serves as both the surface and its glow; the strength sets only the glow.
render::MaterialPtr Glowing(const std::string& name, Color c, float strength) {
    auto m = std::make_shared<render::Material>(name, c);
    m->SetEmission(c, strength);
    return m;
}

// The position is relative to the parent when there is one, and otherwise to the world.
GameObject* Piece(const std::string& name, Vector3 position, render::MeshPtr mesh,
                  render::MaterialPtr material, GameObject* parent = nullptr) {
    auto* go = engine::CreateGameObject(name, parent ? &parent->transform() : nullptr);
    go->transform().SetLocalPosition(position);
    go->AddComponent<render::MeshRenderer>(std::move(mesh), std::move(material));
    return go;
}

}  // namespace

GameObject* BuildStage() {
    namespace m = render::meshes;
    // Has to come first, because the lines below replace some of the night values with the
    // showroom's own.
    render::RenderSettings::ApplyNight();
    render::RenderSettings::skyColor = kStageNight;
    render::RenderSettings::fogColor = kStageNight;
    render::RenderSettings::fogStartDistance = 18;
    render::RenderSettings::fogEndDistance = 60;
    render::RenderSettings::ambientLight = Color(0.32f, 0.34f, 0.42f, 1);

    auto* stage = engine::CreateGameObject("Showroom");
    auto* floor = Piece("Floor", Vector3(0), m::Plane(80, 80, Color::White()),
                        Lit("Floor", Color(0.1f, 0.11f, 0.15f, 1)), stage);
    // The floor and the turntable share the road layer, so code that looks for road finds both.
    floor->layer = kLayerRoad;
    auto* ground = floor->AddComponent<physics::BoxCollider>();
    ground->SetSize({80, 1, 80});
    // The box is 1 thick, so lowering its centre by half puts its top at height 0, level with the
    // visible floor.
    ground->SetCenter({0, -0.5f, 0});

    // The rim is wider than the turntable, 3.9 against 3.75, and lower, 0.12 against 0.18, so just
    // a narrow glowing edge shows round it.
    Piece("Turntable Rim", Vector3(0, 0.06f, 0), m::Cylinder(3.9f, 0.12f, 1, 48),
          Glowing("Rim", palette::kOrange, 1.4f), stage);
    auto* table = Piece("Turntable", Vector3(0, 0.09f, 0), m::Cylinder(3.75f, 0.18f, 1, 48),
                        Lit("Turntable", Color(0.24f, 0.25f, 0.3f, 1)), stage);
    table->layer = kLayerRoad;
    auto* top = table->AddComponent<physics::BoxCollider>();
    // A square stands in for the round top. Its half diagonal is about 3.68, just inside the
    // disc's 3.75, so no corner sticks out.
    top->SetSize({5.2f, 0.18f, 5.2f});

    // Pillars of light round the hall, so the orbit always has something behind the car.
    auto pillar = Lit("Pillar", Color(0.16f, 0.17f, 0.22f, 1));
    for (int i = 0; i < 12; ++i) {
        // Twelve steps of 30 degrees: pillar 0 stands at (0, 0, 15) and pillar 3 at (15, 0, 0). An
        // even number lets the two strip colours alternate all the way round.
        const float a = i * engine::kPi * 2 / 12;
        const Vector3 at(std::sin(a) * 15, 0, std::cos(a) * 15);
        // The box is 6 high and centred at 3, so it stands on the floor. The strips are its
        // children, so their -1.9 and -1.5 mean 1.1 and 1.5 above the floor.
        auto* p = Piece("Pillar", at + Vector3(0, 3, 0), m::Box({1.2f, 6, 1.2f}), pillar, stage);
        // Two bands of light at eye height, where the camera sees them behind the car.
        for (float y : {-1.9f, -1.5f})
            Piece("Light Strip", Vector3(0, y, 0), m::Box({1.25f, 0.12f, 1.25f}),
                  Glowing("Strip", i % 2 ? palette::kBlue : palette::kOrange, 2.0f), p);
    }

    auto* sun = engine::CreateGameObject("Key Light", &stage->transform());
    sun->transform().SetEulerAngles(Vector3(55, -40, 0));
    auto* key = sun->AddComponent<render::Light>(render::LightType::Directional);
    key->intensity = 0.75f;
    key->color = Color(1, 0.96f, 0.92f, 1);
    auto* spot = engine::CreateGameObject("Top Light", &stage->transform());
    spot->transform().SetPosition(Vector3(0, 7, 0));
    spot->transform().SetEulerAngles(Vector3(90, 0, 0));
    auto* s = spot->AddComponent<render::Light>(render::LightType::Spot);
    s->intensity = 1.5f;
    // From a height of 7 this reaches well past the floor.
    s->range = 14;
    s->spotAngle = 70;
    const Color fill[2] = {palette::kOrange, palette::kBlue};
    for (int i = 0; i < 2; ++i) {
        auto* l = engine::CreateGameObject("Fill Light", &stage->transform());
        // The two lights stand on opposite sides of the centre, orange at (-5, 2.5, 3) and blue at
        // (5, 2.5, -3), so each colours a different side of the car.
        l->transform().SetPosition(Vector3(i ? 5.0f : -5.0f, 2.5f, i ? -3.0f : 3.0f));
        auto* pl = l->AddComponent<render::Light>(render::LightType::Point);
        pl->color = fill[i];
        pl->intensity = 1.3f;
        pl->range = 11;
    }

    auto* point = engine::CreateGameObject("Showroom Point");
    // The turntable's top is at 0.18, so cars are placed slightly above it.
    point->transform().SetPosition(Vector3(0, 0.3f, 0));
    return point;
}

void BuildCamera() {
    auto* target = engine::CreateGameObject("Camera Target");
    target->transform().SetPosition(Vector3(0, 0.25f, 0));
    auto* cam = engine::CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    auto* c = cam->AddComponent<render::Camera>();
    c->fieldOfView = 40;
    c->farClipPlane = 300;
    c->clearFlags = render::ClearFlags::SolidColor;
    c->backgroundColor = kStageNight;
    cam->AddComponent<audio::AudioListener>();
    auto* orbit = cam->AddComponent<KL_ShowroomCamera>();
    // Without a target the orbit has no centre. The angles below set only the first view.
    orbit->target = target;
    orbit->orbitX = 145;  // the car's front three-quarter first
    orbit->orbitY = 12;
}

}  // namespace content
