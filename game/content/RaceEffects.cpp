/*
 * Builds the race's visual extras out of generated meshes, materials and particle systems.
 * AddRaceEffects runs once per race scene and lays two tunnels along the repeating road, then,
 * outside the tutorial, adds a finish line shaped to fit inside one. The other entry points
 * decorate an object the caller has already made, and the car ones look up components on it, so
 * those must be attached first. Halos share one disc mesh but have a material each. Most of the
 * work is setup: the components attached here do the changing while the race runs.
 */
#include "game/content/RaceEffects.hpp"

#include <cmath>
#include <memory>

#include "game/content/SharedShape.hpp"
#include "game/content/TrafficContent.hpp"
#include "game/data/KL_Consts.hpp"
#include "game/data/Layers.hpp"
#include "game/effects/KL_DistantLightBox.hpp"
#include "game/effects/KL_DistantMeshLight.hpp"
#include "game/effects/KL_EngineSmoke.hpp"
#include "game/effects/KL_HDTunnelCalc.hpp"
#include "game/effects/TunnelRow.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/traffic/FinishLineFollowsShift.hpp"
#include "game/traffic/KL_LightBox.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/render/Render.hpp"
#include "platform/vehicle/CarController.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace content {
namespace {

// Measured within one road layout, so the tunnel runs from 318 to 318 + 82 = 400. The same
// constants place the tunnels and are handed to KL_HDTunnelCalc, which keeps the two in agreement.
constexpr int kTunnelStart = 318;
constexpr int kTunnelLength = 82;

// Worn engines of the catalogue: the old wagon everyone starts with smokes.
struct WornEngine {
    const char* car;
    float damage;
};
constexpr WornEngine kWornEngines[] = {{"Wagon", 72}};

// A soft round glow: bright in the middle, black at the rim, drawn additively so black adds nothing.
render::MeshPtr BuildGlowDisc(float radius) {
    render::MeshBuilder b;
    // The disc faces down negative z, towards a viewer looking along the road, as long as the lamp
    // itself is not turned.
    const Vector3 n(0, 0, -1);
    const uint32_t centre = b.AddVertex(Vector3(0), n, Color(1, 1, 1, 1));
    constexpr int kSides = 20;
    uint32_t first = 0;
    for (int i = 0; i < kSides; ++i) {
        float a = static_cast<float>(i) / kSides * 6.2831853f;
        uint32_t v =
            b.AddVertex(Vector3(std::cos(a) * radius, std::sin(a) * radius, 0), n, Color(0, 0, 0, 1));
        if (i == 0) first = v;
        // Each rim vertex after the first closes a triangle with the one before it, which gives 19
        // of the 20. The last one, after the loop, joins vertex first + 19 back to first, and
        // relies on the rim vertices having consecutive indices.
        if (i > 0) b.AddTriangle(centre, v - 1, v);
    }
    b.AddTriangle(centre, first + kSides - 1, first);
    return b.Build("Glow Disc");
}

// Every lamp's halo is the same unit disc, scaled by its object.
render::MeshPtr UnitGlowDisc() {
    // A weak pointer does not keep the mesh alive by itself: the disc lives as long as something
    // else holds it, and can be freed once the last halo is gone.
    static std::weak_ptr<render::Mesh> kept;
    return SharedShape(kept, [] { return BuildGlowDisc(1.0f); });
}

render::MaterialPtr HaloMaterial() {
    // A new material on each call, unlike the shared mesh, so that changing one halo's colour
    // leaves the others alone. It starts black, which under additive blending means invisible.
    auto m = std::make_shared<render::Material>("Halo", Color::Black());
    m->unlit = true;
    m->blend = render::BlendMode::Additive;
    return m;
}

// A halo child of a lit object, driven by a distance fade on that object.
void AddHalo(GameObject& lit, float radius, const Vector3& offset, float startFade, float fadeout) {
    GameObject* halo = engine::CreateGameObject("Halo", &lit.transform());
    halo->layer = lit.layer;
    halo->transform().SetLocalPosition(offset);
    halo->transform().SetLocalScale(Vector3(radius));
    auto* r = halo->AddComponent<render::MeshRenderer>(UnitGlowDisc(), HaloMaterial());
    r->castShadows = false;
    r->receiveShadows = false;
    // The fade sits on the lit object and not on the halo, and reaches the halo through its
    // activeOnLight list.
    auto* fade = lit.AddComponent<KL_DistantLightBox>();
    fade->startFadeDistance = startFade;
    fade->fadeoutDistance = fadeout;
    fade->intensityThreshold = 0.1f;
    fade->activeOnLight.push_back(r);
}

render::MaterialPtr GlowBoxMaterial() {
    auto m = std::make_shared<render::Material>("Lamp", Color::Black());
    m->unlit = true;
    m->SetEmission(Color::Black());
    return m;
}

// One tunnel, its mouth at local z 0: tiled walls, a ceiling with a row of lamps, and a grassy
// hill over it that hides the roadside.
void BuildTunnel(GameObject& root, bool twoWay) {
    namespace m = render::meshes;
    render::meshes::RoadOptions ro;
    ro.lanes = kLaneCount;
    ro.laneWidth = kLaneWidth;
    ro.twoWay = twoWay;
    const float half = m::RoadWidth(ro) * 0.5f;
    const float len = static_cast<float>(kTunnelLength);
    // The wall's inner face stands 1.7 beyond the road's edge: a box 1.2 thick centred at wallIn +
    // 0.6 begins exactly at wallIn.
    const float wallIn = half + 1.7f, roof = 9.0f;

    render::MeshBuilder b;
    const Color tiles(0.78f, 0.76f, 0.7f, 1), stripe(0.95f, 0.55f, 0.1f, 1), ceiling(0.32f, 0.33f, 0.35f, 1);
    const Color concrete(0.58f, 0.57f, 0.55f, 1), grass(0.22f, 0.34f, 0.16f, 1), rock(0.36f, 0.33f, 0.29f, 1);
    for (float side : {-1.0f, 1.0f}) {
        b.AddBox({side * (wallIn + 0.6f), roof * 0.5f, len * 0.5f}, {1.2f, roof, len}, tiles);
        // Centred 0.02 into the wall but 0.06 thick, so it stands 0.01 proud of the tiles. Flush
        // with them, the two surfaces would flicker.
        b.AddBox({side * (wallIn + 0.02f), 1.3f, len * 0.5f}, {0.06f, 0.35f, len}, stripe);
        // The hill's flanks, with the portal's concrete face at each end.
        b.AddBox({side * (wallIn + 7.2f), 7.5f, len * 0.5f}, {12, 15, len - 1}, rock);
        for (float z : {0.4f, len - 0.4f})
            b.AddBox({side * (wallIn + 4.2f), 6.5f, z}, {6, 13, 0.8f}, concrete);
    }
    b.AddBox({0, roof + 0.5f, len * 0.5f}, {2 * wallIn + 2.4f, 1.0f, len}, ceiling);
    b.AddBox({0, roof + 3.0f, len * 0.5f}, {2 * wallIn + 26, 4.0f, len - 1}, rock);
    b.AddBox({0, roof + 5.1f, len * 0.5f}, {2 * wallIn + 26, 0.2f, len - 1}, grass);
    for (float z : {0.4f, len - 0.4f}) b.AddBox({0, roof + 2.0f, z}, {2 * wallIn + 14, 4.0f, 0.8f}, concrete);
    GameObject* shell = engine::CreateGameObject("Tunnel Shell", &root.transform());
    shell->layer = kLayerNoShake;
    auto* sr = shell->AddComponent<render::MeshRenderer>(b.Build("Tunnel"),
                                                         std::make_shared<render::Material>("Tunnel"));
    sr->castShadows = false;

    // Ceiling lamps down the middle, warm like the street lamps.
    const auto fixture = m::Box({0.5f, 0.12f, 1.4f});
    // Gives five lamps, at 7, 24, 41, 58 and 75, so the first and the last are both 7 from a
    // mouth.
    for (float z = 7; z < len; z += 17) {
        GameObject* lamp = engine::CreateGameObject("Tunnel Lamp", &root.transform());
        lamp->layer = kLayerNoShake;
        lamp->transform().SetLocalPosition({0, roof - 0.1f, z});
        auto* l = lamp->AddComponent<render::Light>(render::LightType::Point);
        l->color = {1, 0.78f, 0.5f, 1};
        l->range = 14;
        l->intensity = 1.2f;
        lamp->AddComponent<render::MeshRenderer>(fixture, GlowBoxMaterial())->castShadows = false;
        lamp->AddComponent<KL_LightBox>()->isMeshRender = true;
        AddHalo(*lamp, 1.1f, {0, -0.15f, 0}, 45, 15);
    }
}

// A finish line that fits a tunnel: a chequered banner under the ceiling and a chequered strip
// on the road, with the same confetti as the regular line.
GameObject* BuildTunnelFinishLine(bool twoWay) {
    render::meshes::RoadOptions ro;
    ro.lanes = kLaneCount;
    ro.laneWidth = kLaneWidth;
    ro.twoWay = twoWay;
    const float width = render::meshes::RoadWidth(ro);
    GameObject* line = engine::CreateGameObject("Tunnel Finish Line");

    render::MeshBuilder b;
    // The count is rounded down and the size then worked out again, so whole squares fill the road
    // exactly: a width of 20 gives 22 squares of about 0.909.
    const int squares = static_cast<int>(width / 0.9f);
    const float sq = width / static_cast<float>(squares);
    for (int i = 0; i < squares; ++i)
        for (int row = 0; row < 2; ++row) {
            Color c = (i + row) % 2 ? Color(0.05f, 0.05f, 0.05f, 1) : Color(0.95f, 0.95f, 0.95f, 1);
            float x = -width * 0.5f + sq * (static_cast<float>(i) + 0.5f);
            // The two rows cover heights 7.3 to 8.5, clear of the ceiling at 9.
            b.AddBox({x, 7.6f + row * 0.6f, 0}, {sq, 0.6f, 0.08f}, c, c.r > 0.5f ? 0.6f : 0);
            // The rows sit at z -0.45 and 0.45 and meet at the line. The strip's underside is
            // 0.005 above zero, which keeps it from flickering against a road surface at that
            // height.
            b.AddBox({x, 0.015f, (row - 0.5f) * 0.9f}, {sq, 0.02f, 0.9f}, c);
        }
    b.AddBox({0, 8.65f, 0}, {width, 0.5f, 0.12f}, Color(0.9f, 0.15f, 0.1f, 1), 1);
    // Two hangers whose tops reach 9.05, just into the ceiling, so the banner does not seem to
    // float.
    for (float side : {-1.0f, 1.0f})
        b.AddBox({side * width * 0.3f, 8.8f, 0}, {0.06f, 0.5f, 0.06f}, Color(0.2f, 0.2f, 0.2f, 1));
    auto mat = std::make_shared<render::Material>("Finish Banner");
    mat->SetEmission(Color(1, 0.9f, 0.8f, 1), 0.6f);
    auto* r = line->AddComponent<render::MeshRenderer>(b.Build("Tunnel Finish"), mat);
    r->castShadows = false;

    GameObject* particlesGo = engine::CreateGameObject("Particles", &line->transform());
    particlesGo->transform().SetLocalPosition(Vector3(0, 4, 0));
    auto* particles = particlesGo->AddComponent<render::ParticleSystem>();
    particles->playOnAwake = false;
    particles->looping = false;
    particles->duration = 2;
    particles->startColor = Color(1, 0.85f, 0.2f, 1);
    return line;
}

}  // namespace

void AddRaceEffects(bool twoWay) {
    // Spans the whole function, so it also closes on the tutorial's early return.
    engine::ConstructionScope scope;
    auto* row = engine::CreateGameObject("Tunnels")->AddComponent<TunnelRow>();
    row->layoutLength = kRoadLayoutLength;
    row->tunnelStart = kTunnelStart;
    // One tunnel for each of two successive layouts, with their mouths at 318 and 840 + 318 =
    // 1158.
    for (int i = 0; i < 2; ++i) {
        GameObject* tunnel = engine::CreateGameObject("Tunnel");
        BuildTunnel(*tunnel, twoWay);
        tunnel->transform().SetPosition(
            Vector3(0, 0, static_cast<float>(i * kRoadLayoutLength + kTunnelStart)));
        row->tunnels[i] = tunnel;
    }

    // The tutorial runs its own level, so the stored level's finish says nothing about it.
    if (prefs::PlayerPrefs::GetInt(KL_Consts::IS_TUTORIAL_LEVEL, 0) == 0) return;
    GameObject* tunnelLine = BuildTunnelFinishLine(twoWay);
    auto* calc = engine::CreateGameObject("Tunnel Finish")->AddComponent<KL_HDTunnelCalc>();
    calc->RoadLen = kRoadLayoutLength;
    calc->TunnelStartDistZ = kTunnelStart;
    calc->TunnelLengthZ = kTunnelLength;
    calc->replaceTunnel = tunnelLine;
    engine::CreateGameObject("Finish Line Shift")->AddComponent<FinishLineFollowsShift>();
}

void AddStreetLampGlow(GameObject& lampHead) {
    AddHalo(lampHead, 1.5f, {0, -0.2f, 0}, 70, 25);
}

// Follows the same pattern as AddHalo but with KL_DistantMeshLight, which takes a single renderer
// where the other fade takes a list.
void AddTrafficLampGlow(GameObject& lamp, bool headlight) {
    GameObject* halo = engine::CreateGameObject("Halo", &lamp.transform());
    halo->layer = lamp.layer;
    // Just outside the lamp, small enough that the car's body hides it from the other side.
    halo->transform().SetLocalPosition({0, 0, headlight ? 0.12f : -0.12f});
    halo->transform().SetLocalScale(Vector3(headlight ? 0.55f : 0.35f));
    auto* r = halo->AddComponent<render::MeshRenderer>(UnitGlowDisc(), HaloMaterial());
    r->castShadows = false;
    r->receiveShadows = false;
    auto* fade = lamp.AddComponent<KL_DistantMeshLight>();
    fade->startFadeDistance = 55;
    fade->fadeoutDistance = 18;
    fade->intensityThreshold = 0.1f;
    fade->activeOnLight = r;
    fade->meshRendererIdx = 0;
}

void AddEngineSmoke(GameObject& car, const std::string& carName, const Vector3& enginePosition) {
    // The damage is set only if the player handler is already on the car; the smoke is added
    // either way. Names must match the table exactly, and a car not listed keeps its damage.
    if (auto* p = car.GetComponent<KL_PlayerHandler>())
        for (const auto& worn : kWornEngines)
            if (carName == worn.car) p->damage = worn.damage;

    GameObject* smoke = engine::CreateGameObject("Engine Smoke", &car.transform());
    smoke->layer = car.layer;
    smoke->transform().SetLocalPosition(enginePosition);
    smoke->transform().SetLocalRotation(engine::Euler(-90, 0, 0));  // the cone opens upwards
    auto* ps = smoke->AddComponent<render::ParticleSystem>();
    // Nothing is emitted until this is switched on; the values below only describe the smoke.
    ps->emissionEnabled = false;
    // At 28 a second and at most 1.6 seconds each, about 45 puffs are alive at once, well under
    // the cap of 120.
    ps->rateOverTime = 28;
    ps->startLifetime = {1.0f, 1.6f};
    ps->startSpeed = {1.2f, 2.2f};
    ps->startSize = {0.35f, 0.55f};
    ps->endSizeScale = 4.0f;
    ps->startColor = Color(0.55f, 0.55f, 0.56f, 0.4f);
    ps->endColor = Color(0.35f, 0.35f, 0.36f, 0);
    ps->shapeAngle = 20;
    ps->shapeRadius = 0.25f;
    ps->drag = 0.6f;
    // Negative, so the smoke keeps drifting upwards as drag slows it.
    ps->gravityModifier = -0.05f;
    ps->maxParticles = 120;
    ps->castShadows = false;
    smoke->AddComponent<KL_EngineSmoke>();
}

void AddNitroFlames(GameObject& car, const Vector3& exhaust) {
    // The flames are handed over to the controller, so a car without one gets none.
    auto* controller = car.GetComponent<vehicle::CarController>();
    if (!controller) return;
    // Both exhausts share this material and the core's, so a change to either shows on both sides.
    auto glow = std::make_shared<render::Material>("Nitro Flame", Color(0.15f, 0.35f, 1.0f, 1));
    glow->unlit = true;
    glow->blend = render::BlendMode::Additive;
    glow->SetEmission(Color(0.15f, 0.35f, 1.0f, 1), 0.8f);
    auto core = std::make_shared<render::Material>("Nitro Core", Color(1.0f, 0.5f, 0.1f, 1));
    core->unlit = true;
    core->blend = render::BlendMode::Additive;
    core->SetEmission(Color(1.0f, 0.5f, 0.1f, 1), 0.9f);
    // Mirrors the exhaust in x: with exhaust.x at 0.4 the left flame sits at -0.4 and the right
    // one at 0.4.
    for (float side : {-1.0f, 1.0f}) {
        GameObject* flame =
            engine::CreateGameObject(side < 0 ? "Nitro Flame L" : "Nitro Flame R", &car.transform());
        flame->layer = car.layer;
        flame->transform().SetLocalPosition(Vector3(exhaust.x * side, exhaust.y, exhaust.z));
        flame->transform().SetLocalRotation(engine::Euler(0, 180, 0));  // the cones open backwards
        auto* outer =
            flame->AddComponent<render::MeshRenderer>(render::meshes::LightCone(1.1f, 0.12f, 12), glow);
        outer->castShadows = false;
        GameObject* inner = engine::CreateGameObject("Core", &flame->transform());
        inner->layer = car.layer;
        inner->AddComponent<render::MeshRenderer>(render::meshes::LightCone(0.6f, 0.07f, 12), core)
            ->castShadows = false;
        auto* sparks = flame->AddComponent<render::ParticleSystem>();
        sparks->rateOverTime = 60;
        sparks->startLifetime = {0.12f, 0.25f};
        sparks->startSpeed = {6.0f, 10.0f};
        sparks->startSize = {0.06f, 0.12f};
        sparks->endSizeScale = 0.3f;
        sparks->startColor = Color(1.0f, 0.6f, 0.2f, 0.6f);
        sparks->endColor = Color(0.3f, 0.5f, 1.0f, 0);
        sparks->shapeAngle = 8;
        sparks->shapeRadius = 0.05f;
        sparks->maxParticles = 40;
        sparks->castShadows = false;
        // Hides the cone, its core and the sparks together, since the core is a child and the
        // sparks are on the same object. The controller's list is how they are found again.
        flame->SetActive(false);
        controller->nitroEffects.emplace_back(flame);
    }
}

}  // namespace content
