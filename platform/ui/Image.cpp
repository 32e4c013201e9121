/*
 * Draws images into ImGui's draw list and keeps the GL textures they use. Draw works out the
 * filled part in local units, records a DrawItem if asked, and then paints a picture, a pie slice
 * or a plain shape, with the outline last. Pictures come from one cache keyed by name, which
 * TextureFor fills from asset files on first use and RegisterPicture fills from memory. Local
 * points go through the geometry's affine to y-up screen pixels and are flipped to ImGui's y-down
 * space at the very end.
 */
#include "platform/ui/Image.hpp"

#include <epoxy/gl.h>
#include <imgui.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/ui/UI.hpp"

namespace ui {

using engine::Color;

namespace {

ImU32 ToU32(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(engine::mathf::Clamp01(c.r), engine::mathf::Clamp01(c.g),
                                                 engine::mathf::Clamp01(c.b), engine::mathf::Clamp01(c.a)));
}

// An id of 0 means nothing is uploaded; `failed` tells a file that could not be read from one not
// tried yet.
struct Texture {
    GLuint id = 0;
    bool failed = false;
};
std::map<std::string, Texture>& Textures() {
    static std::map<std::string, Texture> t;
    return t;
}

GLuint TextureFor(const std::string& file) {
    auto& t = Textures()[file];
    // A failed load is remembered, so a missing file is read and logged once rather than on every
    // frame.
    if (t.id || t.failed) return t.id;
    std::string path = std::string(TR_ASSETS_DIR) + "/" + file;
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes the pixels RGBA whatever the file holds, which the upload below
    // relies on.
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!px) {
        t.failed = true;
        engine::Log::Error("UI: can't load the sprite picture " + path);
        return 0;
    }
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    stbi_image_free(px);
    return t.id;
}

// The point on the shape's edge in direction `a` (radians) from its centre, in local units.
Vector2 EdgePoint(const Rect& r, Sprite::Shape shape, float a) {
    Vector2 c = r.center(), half = r.size() * 0.5f, d{std::cos(a), std::sin(a)};
    if (shape == Sprite::Shape::Circle) {
        float rad = std::min(half.x, half.y);
        return c + d * rad;
    }
    // The ray leaves the box at the nearer of its vertical and horizontal sides. With half sizes
    // 40 x 10 at 45 degrees, tx is about 56.6 and ty 14.1, so the point is (10, 10) from the
    // centre. A direction parallel to a side gets a huge distance instead of a division by zero.
    float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e9f;
    float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e9f;
    return c + d * std::min(tx, ty);
}

// A pie slice of the shape: one triangle fan (no seams), with an anti-aliased rim.
void DrawRadial(const DrawContext& ctx, const Rect& r, Sprite::Shape shape, float start, float sweep,
                ImU32 col) {
    Vector2 half = r.size() * 0.5f;
    float a0 = start, a1 = start + sweep;
    std::vector<float> angles;
    // About 0.06 radians a step: a quarter turn gives 26 segments, and a tiny sweep still gets 2.
    int steps = std::max(2, static_cast<int>(std::fabs(sweep) / 0.06f));
    for (int i = 0; i <= steps; ++i) angles.push_back(a0 + sweep * i / steps);
    // A box needs its corners among the angles, or the fan would cut straight across them. atan2
    // gives each corner within one turn while the sweep may run outside it, so whole turns are
    // added both ways; the product is negative only strictly between the two ends.
    if (shape != Sprite::Shape::Circle) {
        float corners[4] = {std::atan2(half.y, half.x), std::atan2(half.y, -half.x),
                            std::atan2(-half.y, -half.x), std::atan2(-half.y, half.x)};
        for (float c : corners)
            for (float k = -2; k <= 2; ++k) {
                float ca = c + k * 2 * engine::kPi;
                if ((ca - a0) * (ca - a1) < 0) angles.push_back(ca);
            }
    }
    // The corners were appended last; sorting in the direction of the sweep puts the rim back in
    // order for the fan.
    std::sort(angles.begin(), angles.end(), [&](float x, float y) { return a1 > a0 ? x < y : x > y; });
    std::vector<ImVec2> rim;
    for (float a : angles) {
        Vector2 s = ctx.ToImGui(ctx.geo.toScreen.Apply(EdgePoint(r, shape, a)));
        rim.push_back({s.x, s.y});
    }
    Vector2 c = ctx.ToImGui(ctx.geo.toScreen.Apply(r.center()));
    ImDrawList* dl = ctx.list;
    int n = static_cast<int>(rim.size());
    // The atlas's white pixel lets the vertex colour through unchanged, so no texture switch is
    // needed.
    ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    // The counts must match what is written below: n rim points plus the centre, and n - 1
    // triangles. Read the base index only after reserving, since the reserve can start a new
    // vertex offset.
    dl->PrimReserve((n - 1) * 3, n + 1);
    auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
    dl->PrimWriteVtx(ImVec2(c.x, c.y), uv, col);
    for (auto& p : rim) dl->PrimWriteVtx(p, uv, col);
    for (int i = 1; i < n; ++i) {
        dl->PrimWriteIdx(base);
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
    // Left open, so it smooths the outer rim and not the two straight cuts.
    dl->AddPolyline(rim.data(), n, col, ImDrawFlags_None, 1.0f);
}

}  // namespace

bool RegisterPicture(const std::string& name, int width, int height, const std::vector<unsigned char>& rgba) {
    // The byte count is checked because glTexImage2D reads width * height * 4 bytes without
    // knowing the buffer's size; the cast keeps that product from being worked out in int.
    if (!UI::windowed() || width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4)
        return false;
    // The same cache as for files: once the id is set, TextureFor returns it without looking on
    // disk, even if an earlier load failed.
    auto& t = Textures()[name];
    if (!t.id) glGenTextures(1, &t.id);
    t.failed = false;
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return true;
}

bool HasPicture(const std::string& name) {
    // Looks up with find, as operator[] would add an empty entry for each name asked about.
    auto it = Textures().find(name);
    return it != Textures().end() && it->second.id != 0;
}

// Needs the GL context that owns the textures to be current. Failed loads are forgotten too.
void ReleaseSpriteTextures() {
    for (auto& [_, t] : Textures())
        if (t.id) glDeleteTextures(1, &t.id);
    Textures().clear();
}

void Image::SetFillAmount(float f) {
    // NaN is caught first because clamping by comparison does not reliably remove it.
    fillAmount_ = std::isnan(f) ? 0.0f : engine::mathf::Clamp01(f);
}

void Image::Draw(DrawContext& ctx) {
    const Rect r = ctx.geo.rect;
    const Sprite& sp = activeSprite();
    Color c = FinalColor(ctx);
    bool filled = type == Type::Filled;
    float f = filled ? fillAmount_ : 1.0f;

    // The filled part of a bar, in local units.
    Rect part = r;
    // For a width of 200 and an amount of 0.25, the part is 50 wide, starting at x for origin 0
    // and at x + 150 for origin 1. A radial fill leaves the part as the full rect.
    if (filled && fillMethod == FillMethod::Horizontal) {
        part.width = r.width * f;
        if (fillOrigin == 1) part.x = r.xMax() - part.width;
    } else if (filled && fillMethod == FillMethod::Vertical) {
        part.height = r.height * f;
        if (fillOrigin == 1) part.y = r.yMax() - part.height;
    }
    // Recorded before the early return below, so headless runs and empty bars are listed as well.
    if (ctx.items) {
        DrawItem item;
        item.kind = DrawItem::Kind::Shape;
        item.object = gameObject();
        item.objectName = gameObject()->name;
        item.screenRect = ctx.geo.toScreen.Bounds(part);
        item.color = c;
        item.fill = f;
        ctx.items->push_back(std::move(item));
    }
    if (!ctx.list || f <= 0 || (c.a <= 0 && outlineColor.a <= 0)) return;

    ImDrawList* dl = ctx.list;
    ImU32 col = ToU32(c);
    const Affine& A = ctx.geo.toScreen;
    float scale = A.Scale();
    auto im = [&](Vector2 local) {
        Vector2 s = ctx.ToImGui(A.Apply(local));
        return ImVec2(s.x, s.y);
    };
    Rect full = A.Bounds(r);
    // The flip swaps top and bottom: on a 720-pixel-high screen, y 100..150 becomes 570..620, so
    // yMax gives the smaller ImGui y.
    ImVec2 fmin(full.xMin(), ctx.screenSize.y - full.yMax()),
        fmax(full.xMax(), ctx.screenSize.y - full.yMin());
    // Capped at half the shorter side: a radius of 12 at scale 1.5 is 18 pixels, but a bar 20
    // pixels high gets 10.
    float rounding = sp.shape == Sprite::Shape::RoundedRect
                         ? std::min(sp.cornerRadius * scale, std::min(full.width, full.height) * 0.5f)
                         : 0.0f;

    if (c.a > 0) {
        if (!sp.file.empty() && UI::windowed()) {
            if (GLuint tex = TextureFor(sp.file)) {
                // Crops the picture to the part instead of squeezing it. Row 0 is the picture's
                // top, so v runs against local y: a bar filled 0.25 from the bottom shows v 0.75
                // to 1.
                float u0 = r.width > 0 ? (part.xMin() - r.xMin()) / r.width : 0;
                float u1 = r.width > 0 ? (part.xMax() - r.xMin()) / r.width : 1;
                float v0 = r.height > 0 ? 1 - (part.yMax() - r.yMin()) / r.height : 0;
                float v1 = r.height > 0 ? 1 - (part.yMin() - r.yMin()) / r.height : 1;
                dl->AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)),
                                 im(part.min() + Vector2(0, part.height)), im(part.max()),
                                 im(part.min() + Vector2(part.width, 0)), im(part.min()), ImVec2(u0, v0),
                                 ImVec2(u1, v0), ImVec2(u1, v1), ImVec2(u0, v1), col);
            }
        } else if (filled && fillMethod == FillMethod::Radial360 && f < 1) {
            // Angles grow anticlockwise because local y points up, so clockwise is a negative
            // sweep. Origin 2 at 0.25 clockwise goes from the top to the right side.
            static const float kStart[4] = {-0.5f * engine::kPi, 0, 0.5f * engine::kPi, engine::kPi};
            float sweep = 2 * engine::kPi * f * (fillClockwise ? -1.0f : 1.0f);
            DrawRadial(ctx, r, sp.shape, kStart[std::clamp(fillOrigin, 0, 3)], sweep, col);
        } else {
            // The whole shape is drawn and clipped to the part, which keeps its rounded ends in
            // place as the bar fills. The clip is intersected with the current one, so an
            // enclosing clip still holds.
            bool clip = part != r;
            if (clip) {
                Rect pb = A.Bounds(part);
                dl->PushClipRect(ImVec2(pb.xMin(), ctx.screenSize.y - pb.yMax()),
                                 ImVec2(pb.xMax(), ctx.screenSize.y - pb.yMin()), true);
            }
            if (sp.shape == Sprite::Shape::Circle) {
                Vector2 ctr = ctx.ToImGui(A.Apply(r.center()));
                dl->AddCircleFilled(ImVec2(ctr.x, ctr.y), std::min(r.width, r.height) * 0.5f * scale, col,
                                    48);
            } else if (A.AxisAligned()) {
                dl->AddRectFilled(fmin, fmax, col, rounding);
            } else {
                dl->AddQuadFilled(im(r.min()), im({r.xMax(), r.y}), im(r.max()), im({r.x, r.yMax()}), col);
            }
            if (clip) dl->PopClipRect();
        }
    }
    if (outlineWidth > 0 && outlineColor.a > 0) {
        Color oc = outlineColor;
        oc.a *= ctx.groupAlpha * shownAlpha;
        float t = outlineWidth * scale;
        if (sp.shape == Sprite::Shape::Circle) {
            Vector2 ctr = ctx.ToImGui(A.Apply(r.center()));
            dl->AddCircle(ImVec2(ctr.x, ctr.y), std::min(r.width, r.height) * 0.5f * scale - t * 0.5f,
                          ToU32(oc), 48, t);
        } else {
            // Strokes are centred on their path, so the path moves in by half the thickness to
            // keep the border inside the shape; the corner radius shrinks to match.
            ImVec2 h(t * 0.5f, t * 0.5f);
            dl->AddRect(ImVec2(fmin.x + h.x, fmin.y + h.y), ImVec2(fmax.x - h.x, fmax.y - h.y), ToU32(oc),
                        std::max(0.0f, rounding - t * 0.5f), 0, t);
        }
    }
}

}  // namespace ui
