// The stock car shapes: body and cabin, lamps, wheels and headlight beams.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "platform/render/MeshBuilder.hpp"
#include "platform/render/MeshBuilderCommon.hpp"

namespace render {
using namespace mesh_parts;

namespace meshes {

// Fields not set here keep the defaults of CarShape. The roof ends just 0.01 of the length ahead
// of the cabin foot, about 5 cm, so the rear window is nearly upright.
CarShape CarShape::Suv() {
    CarShape s;
    s.length = 4.6f, s.width = 1.95f, s.height = 1.78f;
    s.groundClearance = 0.36f, s.beltLine = 1.05f;
    s.cabinRear = -0.42f, s.cabinFront = 0.12f, s.roofRear = -0.41f, s.roofFront = -0.02f;
    s.noseSlope = 0.3f, s.wheelRadius = 0.39f, s.wheelWidth = 0.28f;
    return s;
}

// cabinRear and roofRear are equal, which makes the back of the cabin vertical.
CarShape CarShape::Van() {
    CarShape s;
    s.length = 5.2f, s.width = 2.0f, s.height = 2.3f;
    s.groundClearance = 0.32f, s.beltLine = 1.15f;
    s.cabinRear = -0.48f, s.cabinFront = 0.32f, s.roofRear = -0.48f, s.roofFront = 0.22f;
    s.noseSlope = 0.25f, s.wheelRadius = 0.36f, s.wheelWidth = 0.26f;
    return s;
}

// The cabin covers 98% of the length, leaving about 11 cm of lower body beyond it at each end.
CarShape CarShape::Bus() {
    CarShape s;
    s.length = 11.0f, s.width = 2.5f, s.height = 3.1f;
    s.groundClearance = 0.35f, s.beltLine = 1.3f;
    s.cabinRear = -0.49f, s.cabinFront = 0.49f, s.roofRear = -0.49f, s.roofFront = 0.47f;
    s.noseSlope = 0.1f, s.wheelRadius = 0.5f, s.wheelWidth = 0.32f;
    return s;
}

namespace {
// Height of the lower body's top at z, on the bonnet (z ahead of the cabin) or the boot.
float DeckHeight(const CarShape& s, float z) {
    const float L = s.length, y1 = s.beltLine;
    const float zcf = L * s.cabinFront, zcr = L * s.cabinRear;
    // The 0.01 margin keeps the bonnet longer than zero, so the division below is defined even if
    // the nose slope reaches back to the cabin.
    const float noseZ = std::max(L * 0.5f - s.noseSlope, zcf + 0.01f);
    const float tailZ = std::min(-L * 0.5f + s.tailSlope, zcr - 0.01f);
    if (z > zcf) return y1 - s.noseDrop * std::min(1.0f, (z - zcf) / (noseZ - zcf));
    if (z < zcr) return y1 - s.tailDrop * std::min(1.0f, (zcr - z) / (zcr - tailZ));
    return y1;
}
}  // namespace

std::array<Vector3, 2> LampPositions(const CarShape& s, bool front) {
    const float hw = s.width * 0.5f, y0 = s.groundClearance, L = s.length;
    const float zcf = L * s.cabinFront, zcr = L * s.cabinRear;
    // The lamps sit on the sloped face of the nose (or tail), a little above the middle.
    const float end = front ? L * 0.5f : -L * 0.5f;
    const float topZ =
        front ? std::max(end - s.noseSlope, zcf + 0.01f) : std::min(end + s.tailSlope, zcr - 0.01f);
    const float topY = front ? s.beltLine - s.noseDrop : s.beltLine - s.tailDrop;
    const float t = 0.62f;
    const float y = y0 + (topY - y0) * t, z = end + (topZ - end) * t + (front ? 0.01f : -0.01f);
    const float x = hw - (front ? 0.3f : 0.25f);
    return {Vector3{-x, y, z}, Vector3{x, y, z}};
}

// Puts the whole car into one mesh, starting with the lower body that the later parts sit on.
// Add-on parts are mostly sunk a little into the surface beneath or lifted a few millimetres off
// it, because faces in the same plane would flicker. Paint takes the material's colour, while
// glass, trim, dark parts and lamps keep their own.
MeshPtr CarBody(const CarShape& s) {
    MeshBuilder b;
    const float L = s.length, W = s.width, hw = W * 0.5f;
    const Color paint = Paint(), glass = Fixed(0.06f, 0.08f, 0.11f), trim = Fixed(0.12f, 0.12f, 0.13f);
    const Color dark = Fixed(0.04f, 0.04f, 0.05f);
    const float y0 = s.groundClearance, y1 = s.beltLine, zf = L * 0.5f, zr = -L * 0.5f;
    const float zcf = L * s.cabinFront, zcr = L * s.cabinRear;
    const float noseZ = std::max(zf - s.noseSlope, zcf + 0.01f), noseY = y1 - s.noseDrop;
    // The clamp matters for the van: its tail slope alone would put the top edge at z = -2.48,
    // ahead of the cabin foot at -2.496, so -2.506 is used and the tail piece does not fold over.
    const float tailZ = std::min(zr + s.tailSlope, zcr - 0.01f), tailY = y1 - s.tailDrop;
    const float in = 0.04f;

    // Lower body in three pieces, so bonnet and boot slope on their own: tail, middle, nose.
    auto piece = [&](float za, float ya0, float ya1, float zb, float yb0, float yb1, float za1, float zb1) {
        std::array<Vector3, 8> q = {Vector3{-hw, ya0, za},       Vector3{hw, ya0, za},
                                    Vector3{-hw + in, ya1, za1}, Vector3{hw - in, ya1, za1},
                                    Vector3{-hw, yb0, zb},       Vector3{hw, yb0, zb},
                                    Vector3{-hw + in, yb1, zb1}, Vector3{hw - in, yb1, zb1}};
        b.AddHex(q, {paint, paint, trim, paint, paint, paint});
    };
    // Each piece shares its joining section with the next, so no gap shows between them. The end
    // faces at the joints lie hidden inside the body.
    piece(zr, y0, tailY, zcr, y0, y1, tailZ, zcr);
    piece(zcr, y0, y1, zcf, y0, y1, zcr, zcf);
    piece(zcf, y0, y1, zf, y0, noseY, zcf, noseZ);

    // Half widths of the cabin at its foot and at the roof. The foot stays 4 cm inside the top
    // edge of the body, and the roof keeps at least 0.15 however large the inset is.
    const float cw = hw - 0.08f, rw = std::max(0.15f, hw - s.roofInset);
    if (!s.openTop) {
        // Cabin: narrower at the roof; glass on four sides, paint on the roof.
        std::array<Vector3, 8> cabin = {Vector3{-cw, y1, zcr},
                                        Vector3{cw, y1, zcr},
                                        Vector3{-rw, s.height, L * s.roofRear},
                                        Vector3{rw, s.height, L * s.roofRear},
                                        Vector3{-cw, y1, zcf},
                                        Vector3{cw, y1, zcf},
                                        Vector3{-rw, s.height, L * s.roofFront},
                                        Vector3{rw, s.height, L * s.roofFront}};
        b.AddHex(cabin, {glass, glass, trim, paint, glass, glass});
    } else {
        // Windscreen, the dark cockpit between it and the seats, headrests and their fairings.
        const float top = s.height, lean = (top - y1) * 0.8f;
        std::array<Vector3, 8> screen = {Vector3{-cw, y1, zcf - 0.04f},
                                         Vector3{cw, y1, zcf - 0.04f},
                                         Vector3{-cw + 0.05f, top, zcf - lean},
                                         Vector3{cw - 0.05f, top, zcf - lean},
                                         Vector3{-cw, y1, zcf},
                                         Vector3{cw, y1, zcf},
                                         Vector3{-cw + 0.05f, top, zcf - lean + 0.04f},
                                         Vector3{cw - 0.05f, top, zcf - lean + 0.04f}};
        b.AddHex(screen, {trim, trim, trim, trim, glass, glass});
        // The cockpit is only a dark sheet 4 mm above the body, not a hollow.
        b.AddQuad({-cw, y1 + 0.004f, zcr}, {cw, y1 + 0.004f, zcr}, {cw, y1 + 0.004f, zcf - 0.04f},
                  {-cw, y1 + 0.004f, zcf - 0.04f}, dark, Vector3(0, 1, 0));
        // Seats move inwards on narrow cars. The headrest's centre lies at 0.6 of `rise` and its
        // height is 1.2 of it, so it stands exactly on the belt line and ends a little above the
        // fairing behind it.
        const float seatX = std::min(0.4f, cw * 0.5f), rise = (top - y1) * 0.55f;
        for (float sx : {-seatX, seatX}) {
            b.AddBox({sx, y1 + rise * 0.6f, zcr + 0.1f}, {0.34f, rise * 1.2f, 0.1f}, dark);
            std::array<Vector3, 8> fairing = {
                Vector3{sx - 0.2f, y1, zcr - 0.75f},         Vector3{sx + 0.2f, y1, zcr - 0.75f},
                Vector3{sx - 0.12f, y1 + 0.03f, zcr - 0.7f}, Vector3{sx + 0.12f, y1 + 0.03f, zcr - 0.7f},
                Vector3{sx - 0.2f, y1, zcr + 0.04f},         Vector3{sx + 0.2f, y1, zcr + 0.04f},
                Vector3{sx - 0.14f, y1 + rise, zcr + 0.04f}, Vector3{sx + 0.14f, y1 + rise, zcr + 0.04f}};
            b.AddHex(fairing, {paint, paint, paint, paint, paint, paint});
        }
    }

    // Bumpers, lamps (glow where the material emits) and a grille.
    b.AddBox({0, y0 + 0.1f, zf + 0.03f}, {W - 0.1f, 0.2f, 0.1f}, trim);
    b.AddBox({0, y0 + 0.1f, zr - 0.03f}, {W - 0.1f, 0.2f, 0.1f}, trim);
    // Taken from LampPositions so that the lamp boxes sit where callers of that function are told
    // they are.
    const auto head = LampPositions(s, true), tail = LampPositions(s, false);
    const Color headGlass = Fixed(1.0f, 0.96f, 0.82f);
    // The bar takes the place of both lamps and of the grille between them.
    if (s.lightBar) {
        b.AddBox({0, head[0].y, head[0].z}, {W - 0.3f, 0.07f, 0.08f}, headGlass, 1.0f);
    } else {
        for (const auto& p : head) b.AddBox(p, {0.38f, 0.13f, 0.08f}, headGlass, 1.0f);
        b.AddBox({0, head[0].y - 0.04f, head[0].z}, {W * 0.35f, 0.12f, 0.06f}, trim);
    }
    for (const auto& p : tail)
        b.AddBox(p + Vector3(0, 0.04f, 0), {0.34f, 0.14f, 0.06f}, Fixed(0.75f, 0.04f, 0.03f), 1.0f);

    if (s.lampPod)
        for (float x : {-0.45f, -0.15f, 0.15f, 0.45f})
            b.AddBox({x, y0 + 0.32f, zf + 0.1f}, {0.2f, 0.18f, 0.08f}, Fixed(1.0f, 0.92f, 0.6f), 1.0f);
    // The box is 0.1 longer than the splitter and centred at half its reach, so its rear end stays
    // 5 cm behind the front of the body whatever the value.
    if (s.splitter > 0)
        b.AddBox({0, y0 + 0.02f, zf + s.splitter * 0.5f}, {W - 0.06f, 0.05f, s.splitter + 0.1f}, dark);

    // The scoop starts 12 cm ahead of the cabin and ends 5 cm short of the nose edge or after a
    // fifth of the car's length, whichever comes first. Its base follows DeckHeight, 1 cm sunk, so
    // no gap opens on a sloping bonnet. It falls to 60% of its height at the dark front face.
    if (s.hoodBulge > 0) {
        const float za = zcf + 0.12f, zb = std::min(noseZ - 0.05f, za + L * 0.2f);
        const float ya = DeckHeight(s, za) - 0.01f, yb = DeckHeight(s, zb) - 0.01f, h = s.hoodBulge;
        std::array<Vector3, 8> q = {Vector3{-0.32f, ya, za},
                                    Vector3{0.32f, ya, za},
                                    Vector3{-0.28f, ya + h, za},
                                    Vector3{0.28f, ya + h, za},
                                    Vector3{-0.32f, yb, zb},
                                    Vector3{0.32f, yb, zb},
                                    Vector3{-0.28f, yb + h * 0.6f, zb},
                                    Vector3{0.28f, yb + h * 0.6f, zb}};
        b.AddHex(q, {paint, paint, trim, paint, paint, dark});
    }
    // Unlike the bonnet scoop, this one is highest at its dark front opening and falls to 40% at
    // the back. An open car has no roof to carry it.
    if (s.roofScoop > 0 && !s.openTop) {
        const float zm = L * (s.roofRear + s.roofFront) * 0.5f, h = s.roofScoop;
        std::array<Vector3, 8> q = {
            Vector3{-0.2f, s.height - 0.01f, zm - 0.35f},     Vector3{0.2f, s.height - 0.01f, zm - 0.35f},
            Vector3{-0.17f, s.height + h * 0.4f, zm - 0.35f}, Vector3{0.17f, s.height + h * 0.4f, zm - 0.35f},
            Vector3{-0.2f, s.height - 0.01f, zm + 0.15f},     Vector3{0.2f, s.height - 0.01f, zm + 0.15f},
            Vector3{-0.17f, s.height + h, zm + 0.15f},        Vector3{0.17f, s.height + h, zm + 0.15f}};
        b.AddHex(q, {paint, paint, trim, paint, paint, dark});
    }
    // The rails stop 8 cm short of each end of the roof and float 5 mm above it.
    if (s.roofRails && !s.openTop) {
        const float za = L * s.roofRear + 0.08f, zb = L * s.roofFront - 0.08f;
        for (float sx : {-1.0f, 1.0f})
            b.AddBox({sx * (rw - 0.06f), s.height + 0.04f, (za + zb) * 0.5f}, {0.05f, 0.07f, zb - za}, trim);
    }
    // On a closed car the fin runs on to the rear edge of the roof, so its front part is buried in
    // the cabin and it seems to grow out of the rear window. On an open car it ends at the rear of
    // the cockpit, 0.3 above the belt line.
    if (s.fin) {
        const float za = zr + 0.15f, zb = s.openTop ? zcr : L * s.roofRear;
        const float topA = DeckHeight(s, za) + 0.12f, topB = s.openTop ? y1 + 0.3f : s.height - 0.04f;
        std::array<Vector3, 8> q = {Vector3{-0.025f, DeckHeight(s, za) - 0.01f, za},
                                    Vector3{0.025f, DeckHeight(s, za) - 0.01f, za},
                                    Vector3{-0.025f, topA, za},
                                    Vector3{0.025f, topA, za},
                                    Vector3{-0.025f, y1 - 0.01f, zb},
                                    Vector3{0.025f, y1 - 0.01f, zb},
                                    Vector3{-0.025f, topB, zb},
                                    Vector3{0.025f, topB, zb}};
        b.AddHex(q, {paint, paint, paint, paint, paint, paint});
    }
    if (s.stripes) {
        const Vector3 up(0, 1, 0);
        for (float x : {-0.2f, 0.2f}) {
            // The stripes use the same end points as the lower body, so they follow its slopes 6
            // mm above the paint.
            const float xa = x - 0.08f, xb = x + 0.08f, e = 0.006f;
            b.AddQuad({xa, y1 + e, zcf}, {xb, y1 + e, zcf}, {xb, noseY + e, noseZ}, {xa, noseY + e, noseZ},
                      dark, up);
            b.AddQuad({xa, tailY + e, tailZ}, {xb, tailY + e, tailZ}, {xb, y1 + e, zcr}, {xa, y1 + e, zcr},
                      dark, up);
            // The outer edge of a stripe lies at 0.28, so a half roof width above 0.35 leaves some
            // paint beside it. Narrower roofs get no stripes.
            if (!s.openTop && rw > 0.35f)
                b.AddQuad({xa, s.height + e, L * s.roofRear}, {xb, s.height + e, L * s.roofRear},
                          {xb, s.height + e, L * s.roofFront}, {xa, s.height + e, L * s.roofFront}, dark, up);
        }
    }

    const auto wheels = WheelPositions(s);
    // Arches over the wheels: flares that stand out of the flanks, and, where a low bonnet or boot
    // would leave a tyre showing through it, a raised wing over the wheel.
    const float r = s.wheelRadius, f = s.fenderFlare;
    for (const auto& w : wheels) {
        // The wheel's centre is one radius above the ground, so the tyre's top is at 2 * r, and
        // `need` adds 6 cm of clearance. With the default radius of 0.33 that is 0.72, and the
        // default bonnet at 0.75 clears it.
        const float za = w.z - r - 0.16f, zb = w.z + r + 0.16f, need = 2 * r + 0.06f;
        // The deck is highest along the cabin and only falls towards the ends, so its lowest point
        // over the wheel is at one end of the arch.
        const float deck = std::min({DeckHeight(s, za), DeckHeight(s, w.z), DeckHeight(s, zb)});
        const bool low = deck < need;
        if (f <= 0 && !low) continue;
        const float sx = w.x < 0 ? -1.0f : 1.0f;
        const float ya = std::max(y0, r * 0.6f),
                    yb = low ? need + 0.03f : std::min(y1 - 0.02f, r * 2 + 0.14f);
        // A raised wing reaches inwards past the whole width of the tyre to cover it from above,
        // while a plain flare starts only 3 cm inside the flank. The outer face leans in towards
        // the top: with hw = 0.9 and f = 0.1 it runs from 1.0 at the bottom to 0.91.
        const float xi = sx * (low ? hw - s.wheelWidth - 0.14f : hw - 0.03f), xo = sx * (hw + f);
        const float xt = sx * (hw - 0.02f + f * 0.3f);
        // On the left side the inner corners have the larger x, the reverse of what AddHex
        // expects. It still turns the faces outwards, and both x faces have the same colour, so
        // the swap does not show.
        std::array<Vector3, 8> q = {Vector3{xi, ya, za}, Vector3{xo, ya, za}, Vector3{xi, yb, za},
                                    Vector3{xt, yb, za}, Vector3{xi, ya, zb}, Vector3{xo, ya, zb},
                                    Vector3{xi, yb, zb}, Vector3{xt, yb, zb}};
        b.AddHex(q, {paint, paint, trim, paint, paint, paint});
    }
    if (s.sideIntakes) {
        // Index 2 is the rear left wheel. The gap of 0.2 exceeds the arch's 0.16, so the intake
        // begins 4 cm ahead of the arch.
        const float za = wheels[2].z + r + 0.2f, zb = za + std::min(0.8f, L * 0.16f);
        const float ya = y0 + 0.12f, yb = y1 - 0.12f;
        for (float sx : {-1.0f, 1.0f})
            b.AddBox({sx * (hw - 0.01f), (ya + yb) * 0.5f, (za + zb) * 0.5f}, {0.05f, yb - ya, zb - za},
                     dark);
    }
    return b.Build("CarBody");
}

// The outer face of each tyre stands 4 cm out of the flank, and y equals the radius so that the
// tyres touch the ground. CarBody relies on the order of the result.
std::array<Vector3, 4> WheelPositions(const CarShape& s) {
    float x = s.width * 0.5f - s.wheelWidth * 0.5f + 0.04f;
    // The distance from axle to bumper is 17% of the length but at least 0.75: the default car
    // gets 2.15 - 0.75 = 1.4, the bus 5.5 - 1.87 = 3.63.
    float zf = s.length * 0.5f - std::max(0.75f, s.length * 0.17f);
    float zr = -s.length * 0.5f + std::max(0.75f, s.length * 0.17f);
    // Zero means unset, so an axle cannot be placed exactly at z = 0.
    if (s.frontAxle != 0) zf = s.frontAxle;
    if (s.rearAxle != 0) zr = s.rearAxle;
    float y = s.wheelRadius;
    return {Vector3{-x, y, zf}, Vector3{x, y, zf}, Vector3{-x, y, zr}, Vector3{x, y, zr}};
}

// Two closed cylinders, one inside the other. Their colours are all fixed, so the car's paint does
// not tint the wheels.
MeshPtr Wheel(float r, float w) {
    MeshBuilder b;
    b.AddCylinder(Vector3(0), 0, r, w, 14, Fixed(0.05f, 0.05f, 0.05f), Fixed(0.07f, 0.07f, 0.07f));
    // Hubs stand a touch proud of the tyre wall on both sides.
    b.AddCylinder(Vector3(0), 0, r * 0.58f, w + 0.02f, 10, Fixed(0.55f, 0.56f, 0.6f),
                  Fixed(0.7f, 0.71f, 0.74f));
    return b.Build("Wheel");
}

MeshPtr LightCone(float length, float radius, int segs) {
    MeshBuilder b;
    segs = std::max(3, segs);
    const Color tip{1, 1, 1, 1}, end{0, 0, 0, 1};
    for (int i = 0; i < segs; ++i) {
        float a0 = kTau * static_cast<float>(i) / static_cast<float>(segs);
        float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(segs);
        Vector3 p0(std::cos(a0) * radius, std::sin(a0) * radius, length);
        Vector3 p1(std::cos(a1) * radius, std::sin(a1) * radius, length);
        // The tip is at the origin, so p0 and p1 are themselves the edges from it and their cross
        // product is the face normal. In the order of rising angle it points inwards, and the test
        // below swaps the two points.
        Vector3 n = glm::normalize(glm::cross(p0, p1));
        if (glm::dot(n, Vector3(p0.x + p1.x, p0.y + p1.y, 0)) < 0) {
            std::swap(p0, p1);
            n = -n;
        }
        // The colour is interpolated from white at the tip to black at the rim, which makes the
        // beam fade evenly along its length. No triangle closes the far end.
        uint32_t t = b.AddVertex(Vector3(0), n, tip), i0 = b.AddVertex(p0, n, end),
                 i1 = b.AddVertex(p1, n, end);
        b.AddTriangle(t, i0, i1);
    }
    return b.Build("LightCone");
}

}  // namespace meshes
}  // namespace render
