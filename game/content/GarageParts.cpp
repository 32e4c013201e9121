/*
 * Builds the changeable parts of a player car as child objects with generated meshes, sized from
 * the car's shape. AddGarageParts hangs the applier and the part managers on the car, then fills
 * the decal, neon, siren and spoiler managers with their children. Decal, siren and spoiler names
 * come from the header's arrays, and the index of a name also picks its colour or mesh here, so
 * those orders must stay in step. Wheel models are not attached to the car but registered as
 * templates under their own names.
 */
#include "game/content/GarageParts.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "game/garage/KL_ModApplier.hpp"
#include "game/garage/KL_VehicleUpgrade_Decal.hpp"
#include "game/garage/KL_VehicleUpgrade_DecalManager.hpp"
#include "game/garage/KL_VehicleUpgrade_NeonManager.hpp"
#include "game/garage/KL_VehicleUpgrade_Paint.hpp"
#include "game/garage/KL_VehicleUpgrade_PaintManager.hpp"
#include "game/garage/KL_VehicleUpgrade_SirenManager.hpp"
#include "game/garage/KL_VehicleUpgrade_SpoilerManager.hpp"
#include "game/garage/KL_VehicleUpgrade_UpgradeManager.hpp"
#include "game/garage/KL_VehicleUpgrade_WheelManager.hpp"
#include "game/garage/SirenLightBar.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
namespace m = render::meshes;

namespace {

constexpr Color kPaint{1, 1, 1, 1};  // takes the material's colour
// Alpha 0 sets these vertices apart from kPaint, whose alpha is 1: posts, tyres and siren bases
// keep their own colour when the car is painted.
Color Fixed(float r, float g, float b) {
    return {r, g, b, 0};
}

// The layer is copied once, at creation, so a parent's layer must be set before its children are
// made.
GameObject* Child(GameObject& parent, const std::string& name, const Vector3& local = Vector3(0)) {
    GameObject* go = engine::CreateGameObject(name, &parent.transform());
    go->layer = parent.layer;
    go->transform().SetLocalPosition(local);
    return go;
}

// Unlit and emitting its own colour, so it looks the same by day and by night.
render::MaterialPtr Glow(const std::string& name, const Color& c, float strength, render::BlendMode blend) {
    auto mat = std::make_shared<render::Material>(name, c);
    mat->unlit = true;
    mat->blend = blend;
    mat->SetEmission(c, strength);
    return mat;
}

// ---- Decals ----

render::MaterialPtr DecalMaterial(int design) {
    struct D {
        Color c;
        float glow;
    };
    // One entry for each name in kDecalDesigns, in the same order; `design` indexes both, so a new
    // name needs a new entry here.
    static const D kDesigns[] = {{{0.95f, 0.95f, 0.93f, 1}, 0},
                                 {{0.04f, 0.04f, 0.05f, 1}, 0},
                                 {{1.0f, 0.42f, 0.05f, 1}, 0.8f},
                                 {{0.1f, 0.9f, 1.0f, 1}, 1.2f},
                                 {{0.95f, 0.75f, 0.2f, 1}, 0.15f}};
    const D& d = kDesigns[design];
    auto mat = std::make_shared<render::Material>(std::string("Decal ") + kDecalDesigns[design], d.c);
    // White and black have a glow of 0 and get no emission, so they stay as dark as the body
    // around them at night.
    if (d.glow > 0) mat->SetEmission(d.c, d.glow);
    return mat;
}

// Stripes over the bonnet, roof and boot; a flash along each flank; a roundel on each door.
render::MeshPtr DecalMesh(int slot, const m::CarShape& s) {
    render::MeshBuilder b;
    // The lift of 0.006 keeps decals just clear of the bodywork; in the same plane the two
    // surfaces would flicker through each other.
    const float hw = s.width * 0.5f, L = s.length, top = s.height + 0.006f, belt = s.beltLine + 0.006f;
    const Vector3 up(0, 1, 0);
    switch (slot) {
        case 0:
            // Two stripes 0.14 wide, centred 0.16 either side of the middle, which leaves a gap of
            // 0.18 between them.
            for (float x : {-0.16f, 0.16f}) {
                // Each stripe is three flat pieces: bonnet and boot at belt height, roof at full
                // height. The sloping stretches between them stay bare.
                b.AddQuad({x - 0.07f, belt, L * 0.2f}, {x + 0.07f, belt, L * 0.2f},
                          {x + 0.07f, belt, L * 0.47f}, {x - 0.07f, belt, L * 0.47f}, kPaint, up);
                b.AddQuad({x - 0.07f, top, s.roofRear * L}, {x + 0.07f, top, s.roofRear * L},
                          {x + 0.07f, top, s.roofFront * L}, {x - 0.07f, top, s.roofFront * L}, kPaint, up);
                b.AddQuad({x - 0.07f, belt, -L * 0.47f}, {x + 0.07f, belt, -L * 0.47f},
                          {x + 0.07f, belt, s.cabinRear * L}, {x - 0.07f, belt, s.cabinRear * L}, kPaint, up);
            }
            break;
        case 1: {
            const float y0 = s.groundClearance + 0.18f, y1 = y0 + 0.12f;
            for (float side : {-1.0f, 1.0f}) {
                const float x = side * (hw + 0.006f);
                const Vector3 out(side, 0, 0);
                // The front end slants, its lower corner at 0.4 of the length and its upper at
                // 0.3: on a car 4.5 long the lower edge reaches 0.45 further.
                b.AddQuad({x, y0, -L * 0.42f}, {x, y0, L * 0.4f}, {x, y1, L * 0.3f}, {x, y1, -L * 0.42f},
                          kPaint, out);
            }
            break;
        }
        default: {
            // Centred halfway between the underside and the belt line, then raised by 0.05: a
            // clearance of 0.2 and a belt line of 0.9 give y = 0.6.
            const float y = (s.groundClearance + s.beltLine) * 0.5f + 0.05f, r = 0.2f;
            for (float side : {-1.0f, 1.0f}) {
                // Stands 0.001 further out than the flank flash, so the roundel covers it where
                // both are fitted instead of flickering against it.
                const float x = side * (hw + 0.007f);
                const Vector3 out(side, 0, 0);
                const uint32_t c = b.AddVertex({x, y, 0}, out, kPaint);
                const int n = 16;
                for (int i = 0; i < n; ++i) {
                    // A fan of 16 slices, each 22.5 degrees of the full turn in radians.
                    const float a0 = 6.2831853f * i / n, a1 = 6.2831853f * (i + 1) / n;
                    const uint32_t p0 = b.AddVertex({x, y + r * std::sin(a0), r * std::cos(a0)}, out, kPaint);
                    const uint32_t p1 = b.AddVertex({x, y + r * std::sin(a1), r * std::cos(a1)}, out, kPaint);
                    // The same rim points run the other way round when seen from the opposite
                    // side, so the winding is swapped to keep both discs facing outward.
                    if (side > 0)
                        b.AddTriangle(c, p1, p0);
                    else
                        b.AddTriangle(c, p0, p1);
                }
            }
        }
    }
    return b.Build(kDecalSlots[slot]);
}

void AddDecals(GameObject& root, const m::CarShape& s) {
    GameObject* go = Child(root, "Decals");
    auto* manager = go->AddComponent<KL_VehicleUpgrade_DecalManager>();
    // Pushed in the order of kDecalDesigns, so a design's index is also its place in the manager's
    // list.
    for (int i = 0; i < static_cast<int>(std::size(kDecalDesigns)); ++i)
        manager->materials.push_back(DecalMaterial(i));
    // An empty slot draws nothing you can see.
    auto empty = std::make_shared<render::Material>("Decal None", Color(0, 0, 0, 0));
    // Without alpha blending the zero alpha would not count and the slot would show as a black
    // decal.
    empty->blend = render::BlendMode::Alpha;
    manager->nullMaterial = empty;
    for (int i = 0; i < static_cast<int>(std::size(kDecalSlots)); ++i) {
        GameObject* slot = Child(*go, kDecalSlots[i]);
        slot->AddComponent<KL_VehicleUpgrade_Decal>();
        GameObject* look = Child(*slot, "Decal Mesh");
        // Each slot has its own mesh but starts on the one shared empty material.
        look->AddComponent<render::MeshRenderer>(DecalMesh(i, s), empty)->castShadows = false;
    }
}

// ---- Neon ----

void AddNeon(GameObject& root, const m::CarShape& s) {
    GameObject* go = Child(root, "Neon");
    go->AddComponent<KL_VehicleUpgrade_NeonManager>();
    struct N {
        const char* name;
        Color c;
    };
    // In the order of the neon keys: red, green, blue, yellow, orange, white.
    static const N kNeon[] = {{"Neon Red", {1, 0.08f, 0.1f, 1}},     {"Neon Green", {0.1f, 1, 0.25f, 1}},
                              {"Neon Blue", {0.15f, 0.35f, 1, 1}},   {"Neon Yellow", {1, 0.9f, 0.1f, 1}},
                              {"Neon Orange", {1, 0.45f, 0.05f, 1}}, {"Neon White", {0.95f, 0.95f, 1, 1}}};
    for (const N& n : kNeon) {
        // Raised 0.03 so that the glow plane lies clear of the road surface and doesn't flicker
        // against it.
        GameObject* neon = Child(*go, n.name, {0, 0.03f, 0});
        neon->AddComponent<KL_VehicleUpgrade_Neon>();
        // A glow on the road under the car and a light that colours it.
        auto* pool = neon->AddComponent<render::MeshRenderer>(
            m::Plane(s.width + 0.5f, s.length * 0.9f, Color(1, 1, 1, 0.55f)),
            Glow(std::string(n.name) + " Glow", Color(n.c.r, n.c.g, n.c.b, 0.4f), 1.0f,
                 render::BlendMode::Additive));
        pool->castShadows = false;
        GameObject* lamp = Child(*neon, "Neon Light", {0, 0.15f, 0});
        auto* light = lamp->AddComponent<render::Light>(render::LightType::Point);
        light->color = n.c;
        // Reach follows the car: a length of 4.5 gives 2.7.
        light->range = s.length * 0.6f;
        light->intensity = 1.4f;
    }
}

// ---- Sirens ----

void AddSirens(GameObject& root, const m::CarShape& s) {
    GameObject* go = Child(root, "Sirens");
    go->AddComponent<KL_VehicleUpgrade_SirenManager>();
    struct S {
        Color left, right;
        float width;
    };
    // One entry for each name in kSirens, in the same order: red and blue first, then amber on
    // both sides.
    static const S kLooks[] = {{{1, 0.05f, 0.05f, 1}, {0.1f, 0.25f, 1, 1}, 0.9f},
                               {{1, 0.6f, 0.05f, 1}, {1, 0.6f, 0.05f, 1}, 0.7f}};
    // Middle of the roof: roofRear -0.3 and roofFront 0.1 on a car 4.5 long put the bar at -0.45.
    const float z = (s.roofRear + s.roofFront) * 0.5f * s.length;
    for (int i = 0; i < static_cast<int>(std::size(kSirens)); ++i) {
        const S& k = kLooks[i];
        GameObject* siren = Child(*go, kSirens[i], {0, s.height, z});
        siren->AddComponent<KL_VehicleUpgrade_Siren>();
        render::MeshBuilder base;
        base.AddBox({0, 0.03f, 0}, {k.width + 0.06f, 0.06f, 0.22f}, Fixed(0.1f, 0.1f, 0.11f));
        siren->AddComponent<render::MeshRenderer>(base.Build("Siren Base"),
                                                  std::make_shared<render::Material>("Siren Base"));
        auto* bar = siren->AddComponent<SirenLightBar>();
        for (int side = 0; side < 2; ++side) {
            // A bar 0.9 wide puts the lamps at -0.225 and 0.225. Each is 0.414 wide, which leaves
            // a gap of 0.036 between them.
            const float x = (side == 0 ? -1 : 1) * k.width * 0.25f;
            const Color c = side == 0 ? k.left : k.right;
            GameObject* lamp = Child(*siren, side == 0 ? "Lamp L" : "Lamp R", {x, 0.1f, 0});
            // Each lamp has a material of its own, since with a shared one both sides would light
            // up together. Its colour is halved so that an unlit lamp looks dull.
            auto glow = std::make_shared<render::Material>("Siren Lamp",
                                                           Color(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1));
            glow->SetEmission(c, 0);
            lamp->AddComponent<render::MeshRenderer>(m::Box({k.width * 0.46f, 0.09f, 0.18f}), glow)
                ->castShadows = false;
            auto* light = lamp->AddComponent<render::Light>(render::LightType::Point);
            light->color = c;
            light->range = 10;
            // The lamp starts dark in every respect: no emission, no intensity and the light
            // disabled.
            light->intensity = 0;
            light->SetEnabled(false);
            // The full colour goes along with the light and the material, because the material
            // itself holds only the halved one.
            bar->lamps.push_back({light, glow, c, side});
        }
    }
}

void AddSpoilers(GameObject& root, const m::CarShape& s) {
    GameObject* go = Child(root, "Spoilers");
    go->AddComponent<KL_VehicleUpgrade_SpoilerManager>();
    for (int i = 0; i < static_cast<int>(std::size(kSpoilers)); ++i) {
        GameObject* sp = Child(*go, kSpoilers[i]);
        // A material for each spoiler, so that painting one leaves the others as they are.
        auto paint = std::make_shared<render::Material>("Spoiler Paint");
        paint->solid = true;
        auto* r = sp->AddComponent<render::MeshRenderer>(SpoilerMesh(i, s), paint);
        auto* part = sp->AddComponent<KL_VehicleUpgrade_Spoiler>();
        part->bodyRenderer = r;
        part->index = 0;
    }
}

// ---- Wheel models ----

render::MeshPtr WheelModel(int design) {
    const float r = 0.34f, w = 0.24f;
    render::MeshBuilder b;
    const Color tyre = Fixed(0.05f, 0.05f, 0.05f), wall = Fixed(0.07f, 0.07f, 0.07f);
    // The wheel's axle runs along x, and every design below is laid over this same tyre.
    b.AddCylinder(Vector3(0), 0, r, w, 18, tyre, wall);
    // Adds n copies of one spoke, evenly spaced round the axle: five of them stand 72 degrees
    // apart. `twist` turns each about its own length, in radians.
    auto spokes = [&](int n, float len, float thick, const Color& c, float twist) {
        for (int i = 0; i < n; ++i) {
            glm::mat4 mtx = glm::rotate(glm::mat4(1), 6.2831853f * i / n, glm::vec3(1, 0, 0));
            // glm multiplies on the right, so this second rotation acts first, while the spoke is
            // still upright. In the other order the spokes would lean out of the plane of the
            // wheel.
            mtx = glm::rotate(mtx, twist, glm::vec3(0, 1, 0));
            render::MeshBuilder spoke;
            // Centred at half its length, so the spoke starts at the axle. The extra 0.03 of width
            // makes it stand 0.015 proud of the tyre on each side.
            spoke.AddBox({0, len * 0.5f, 0}, {w + 0.03f, len, thick}, c);
            b.Append(*spoke.Build("Spoke"), mtx);
        }
    };
    switch (design) {
        case 0:  // stock: a plain steel hub
            // Slightly wider than the tyre, so the hub's faces stand 0.01 in front of the tyre
            // walls rather than in the same plane; the other designs layer their discs the same
            // way.
            b.AddCylinder(Vector3(0), 0, r * 0.55f, w + 0.02f, 12, Fixed(0.5f, 0.5f, 0.52f),
                          Fixed(0.62f, 0.62f, 0.64f));
            break;
        case 1:  // sport: five bright spokes
            b.AddCylinder(Vector3(0), 0, r * 0.68f, w + 0.01f, 18, Fixed(0.75f, 0.76f, 0.8f),
                          Fixed(0.2f, 0.2f, 0.22f));
            spokes(5, r * 0.66f, 0.06f, Fixed(0.85f, 0.86f, 0.9f), 0);
            // The widest piece of this wheel, so the red cap covers the place where the spokes
            // meet.
            b.AddCylinder(Vector3(0), 0, 0.06f, w + 0.05f, 10, Fixed(0.9f, 0.1f, 0.1f),
                          Fixed(0.9f, 0.1f, 0.1f));
            break;
        case 2:  // turbine: many twisted blades
            b.AddCylinder(Vector3(0), 0, r * 0.7f, w + 0.01f, 18, Fixed(0.6f, 0.62f, 0.66f),
                          Fixed(0.3f, 0.3f, 0.33f));
            spokes(12, r * 0.68f, 0.025f, Fixed(0.8f, 0.82f, 0.86f), 0.5f);
            break;
        case 3:  // mesh: a fine cross-hatch
            b.AddCylinder(Vector3(0), 0, r * 0.7f, w + 0.01f, 18, Fixed(0.7f, 0.68f, 0.6f),
                          Fixed(0.25f, 0.25f, 0.25f));
            // Both sets stand at the same ten angles but are twisted opposite ways, so each pair
            // forms a narrow X.
            spokes(10, r * 0.68f, 0.018f, Fixed(0.78f, 0.74f, 0.62f), 0.25f);
            spokes(10, r * 0.68f, 0.018f, Fixed(0.78f, 0.74f, 0.62f), -0.25f);
            break;
        case 4:  // deep dish: a wide chrome lip round a small centre
            b.AddCylinder(Vector3(0), 0, r * 0.76f, w + 0.04f, 20, Fixed(0.92f, 0.93f, 0.96f),
                          Fixed(0.95f, 0.95f, 0.98f));
            b.AddCylinder(Vector3(0), 0, r * 0.5f, w + 0.05f, 16, Fixed(0.15f, 0.15f, 0.17f),
                          Fixed(0.12f, 0.12f, 0.14f));
            spokes(4, r * 0.5f, 0.05f, Fixed(0.9f, 0.9f, 0.93f), 0);
            break;
        default:  // carbon: black with a gold ring
            b.AddCylinder(Vector3(0), 0, r * 0.7f, w + 0.01f, 18, Fixed(0.1f, 0.1f, 0.11f),
                          Fixed(0.85f, 0.65f, 0.15f));
            spokes(6, r * 0.68f, 0.07f, Fixed(0.08f, 0.08f, 0.09f), 0);
            // Smaller than the gold disc and 0.005 in front of it, so a gold ring 0.034 wide stays
            // visible between 0.6 and 0.7 of the radius.
            b.AddCylinder(Vector3(0), 0, r * 0.6f, w + 0.02f, 18, Fixed(0.05f, 0.05f, 0.06f),
                          Fixed(0.05f, 0.05f, 0.06f));
    }
    return b.Build("Wheel Model");
}

}  // namespace

void AddGarageParts(GameObject& root, const m::CarShape& shape, render::MeshRenderer* body) {
    root.AddComponent<KL_ModApplier>();
    GameObject* upgrades = Child(root, "Upgrades");
    upgrades->AddComponent<KL_VehicleUpgrade_UpgradeManager>()->SetUp();
    GameObject* paint = Child(root, "Paint");
    // SetUp hands back the paint slot, which is then tied to the body's renderer so that paint has
    // something to colour.
    auto* slot = paint->AddComponent<KL_VehicleUpgrade_PaintManager>()->SetUp();
    slot->bodyRenderer = body;
    slot->index = 0;
    // Only the manager goes on the car; the models come from the templates of RegisterWheelModels.
    Child(root, "Wheel Set")->AddComponent<KL_VehicleUpgrade_WheelManager>();
    AddDecals(root, shape);
    AddNeon(root, shape);
    AddSirens(root, shape);
    AddSpoilers(root, shape);
}

render::MeshPtr SpoilerMesh(int kind, const m::CarShape& s) {
    render::MeshBuilder b;
    const float w = s.width, zr = -s.length * 0.5f, belt = s.beltLine - s.tailDrop;
    const Color dark = Fixed(0.08f, 0.08f, 0.09f);
    switch (kind) {
        case 0:  // a lip on the boot lid's edge
            // Its centre is half its height above the lid, so the lip rests on it exactly.
            b.AddBox({0, belt + 0.035f, zr + 0.16f}, {w * 0.86f, 0.07f, 0.16f}, kPaint);
            break;
        case 1:  // a wing on two short posts
            for (float x : {-w * 0.3f, w * 0.3f})
                b.AddBox({x, belt + 0.1f, zr + 0.2f}, {0.05f, 0.2f, 0.08f}, dark);
            // The posts end 0.2 above the lid and the blade spans 0.2 to 0.24, so it sits right on
            // top of them.
            b.AddBox({0, belt + 0.22f, zr + 0.18f}, {w * 0.9f, 0.04f, 0.3f}, kPaint);
            break;
        default:  // a tall racing wing with end plates
            for (float x : {-w * 0.32f, w * 0.32f})
                b.AddBox({x, belt + 0.2f, zr + 0.22f}, {0.05f, 0.4f, 0.1f}, dark);
            // Spans 0.395 to 0.445 above the lid, sinking 0.005 into the posts, which end at 0.4.
            b.AddBox({0, belt + 0.42f, zr + 0.2f}, {w * 1.0f, 0.05f, 0.36f}, kPaint);
            // The plates are centred on the blade's tips and are 0.04 longer than it from front to
            // back.
            for (float x : {-w * 0.5f, w * 0.5f})
                b.AddBox({x, belt + 0.4f, zr + 0.2f}, {0.03f, 0.18f, 0.4f}, kPaint);
    }
    // `kind` must be a valid index into kSpoilers, although the switch has a default.
    return b.Build(kSpoilers[kind]);
}

void RegisterWheelModels() {
    // The order has to match the cases of WheelModel, because the position picks the model: "Mesh"
    // is 3.
    static const char* kNames[] = {"Stock", "Sport", "Turbine", "Mesh", "DeepDish", "Carbon"};
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i) {
        // `i` is captured by value, because the builder can run after the loop has ended.
        engine::Resources::RegisterTemplate(std::string("Wheels/") + kNames[i], [i](GameObject& root) {
            root.AddComponent<render::MeshRenderer>(WheelModel(i),
                                                    std::make_shared<render::Material>("Wheel"))
                ->castShadows = false;
        });
    }
}

}  // namespace content
