/*
 * Turns the scene into draws on a Backend: for each camera it culls the renderers, sorts them and
 * hands them over as meshes and sprites, counting what was drawn. A single State holds the window,
 * size, backend and last statistics. Initialize registers two systems with the Runtime, one that
 * calls Render to draw the scene and one that calls ComposeFrame to put it on the window. When
 * headless, Render only counts the frame and marks the statistics stale, and lastFrame builds them
 * on request. RenderPicture works outside that cycle, drawing one object tree offscreen with a
 * camera and light of its own.
 */
#include "platform/render/Graphics.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>

#include "platform/engine/Log.hpp"
#include "platform/engine/Runtime.hpp"
#include "platform/render/Backend.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/PngFile.hpp"
#include "platform/render/Quality.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/render/Renderer.hpp"

namespace render {
namespace {

class RenderSystem : public engine::System {
  public:
    int Order() const override { return 100; }
    void Render() override { Graphics::Render(); }
};

// Puts the frame's scene on the window after the UI has built its lists (work that overlaps the
// scene's drawing on a software renderer) and before the UI draws over it.
class ComposeSystem : public engine::System {
  public:
    int Order() const override { return Graphics::kComposeOrder; }
    void Render() override { Graphics::ComposeFrame(); }
};

// The two systems are members because the Runtime is given their addresses, which must stay valid
// until Shutdown removes them.
struct State {
    bool initialized = false;
    SDL_Window* window = nullptr;
    int width = 1280, height = 720;
    std::unique_ptr<Backend> backend;
    RenderSystem system;
    ComposeSystem compose;
    FrameStats stats;
    // Set only by a Render that really drew, so composing, reading and keeping a frame are refused
    // before the first one and when headless.
    bool drewFrame = false;
    int64_t frames = 0;       // Render calls since Initialize
    bool statsStale = false;  // headless: the last frame's lists are built when asked for
};

State& S() {
    static State s;
    return s;
}

// The six planes of a view, taken from its view-projection matrix. A point is inside where -w <=
// x, y, z <= w in clip space, so each plane is the matrix's last row plus or minus one of the
// others, positive on the inner side. The planes are not normalised.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const Matrix4& m) {
        for (int i = 0; i < 3; ++i) {
            // glm indexes the column first, so m[0][3] to m[3][3] is the last row.
            glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
            glm::vec4 row(m[0][i], m[1][i], m[2][i], m[3][i]);
            planes[i * 2] = row3 + row;
            planes[i * 2 + 1] = row3 - row;
        }
    }
    // Tests the box corner that lies farthest along each plane's normal; if even that one is
    // behind, the whole box is out. A box near a corner of the view can pass although it is
    // outside, which costs a draw but never loses a visible object.
    bool Sees(const Bounds& b) const {
        for (auto& p : planes) {
            Vector3 n(p);
            float d = glm::dot(n, b.center) + p.w + glm::dot(glm::abs(n), b.extents);
            if (d < 0) return false;
        }
        return true;
    }
    // False only when the whole sphere is outside one of the planes.
    bool Sees(const Vector3& center, float radius) const {
        for (auto& p : planes) {
            Vector3 n(p);
            // The normal is not unit length, so the radius is scaled by that length to match the
            // other terms.
            if (glm::dot(n, center) + p.w + radius * glm::length(n) < 0) return false;
        }
        return true;
    }
};

}  // namespace

// Shrinks a window larger than kMaxScenePixels to about that many pixels and keeps its shape. The
// area shrinks by the square of k, hence the root: at four times the limit k is 0.5, and each side
// is halved. The product is taken in double so that large sides cannot overflow an int.
void SceneSize(int w, int h, int& sceneW, int& sceneH) {
    sceneW = w;
    sceneH = h;
    const double pixels = static_cast<double>(w) * h;
    if (pixels <= kMaxScenePixels) return;
    const double k = std::sqrt(kMaxScenePixels / pixels);
    // The floor of 1 keeps a very thin window from rounding to a side of zero.
    sceneW = std::max(1, static_cast<int>(std::lround(w * k)));
    sceneH = std::max(1, static_cast<int>(std::lround(h * k)));
}

namespace {

// Static, so the pointers that draw items keep to it stay valid.
const Material& DefaultMaterial() {
    static Material m("Default");
    return m;
}

// Soft shadow under cars and props (not under roads, buildings or anything large).
bool BlobFor(const MeshRenderer& r, const Bounds& wb, Sprite& out) {
    Vector3 size = wb.size();
    if (size.x > 15 || size.z > 15 || size.y > 6 || size.y < 0.05f) return false;
    float ground = 0.02f;
    float lift = wb.min().y - ground;
    if (lift < -0.1f) return false;
    // The shadow fades with the height of the box's underside: 1.5 above the ground level gives a
    // fade of 0.5 and an alpha of 0.275, and from 3 up there is none. The level is fixed at 0.02,
    // whatever lies under the object.
    float fade = std::clamp(1.0f - lift / 3.0f, 0.0f, 1.0f);
    if (fade <= 0) return false;
    const auto& t = r.gameObject()->transform();
    Vector3 f = t.forward();
    f.y = 0;
    // An object that points straight up or down has no direction left once flattened, and
    // normalising a zero vector would give NaN.
    if (glm::dot(f, f) < 1e-6f) f = Vector3(0, 0, 1);
    f = glm::normalize(f);
    Vector3 rgt(f.z, 0, -f.x);
    // Sized from the mesh's own bounds, since the world box grows as an object turns: one 2 by 4
    // at 45 degrees has a world box about 4.24 on each side. The quad is turned by f and rgt
    // instead.
    Vector3 ls = r.mesh->bounds().extents * glm::abs(t.lossyScale());
    float hx = ls.x * 1.25f + 0.15f, hz = ls.z * 1.15f + 0.15f;
    Vector3 c(wb.center.x, ground, wb.center.z);
    out.corner[0] = c - rgt * hx - f * hz;
    out.corner[1] = c + rgt * hx - f * hz;
    out.corner[2] = c + rgt * hx + f * hz;
    out.corner[3] = c - rgt * hx + f * hz;
    out.color = {0, 0, 0, 0.55f * fade};
    return true;
}

void ParticleSprites(const ParticleSystem& ps, const ViewData& v, std::vector<Sprite>& out) {
    for (const Particle& p : ps.particles()) {
        Vector3 c = ps.WorldPosition(p);
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Half the edge of the sprite, growing linearly with age: a size of 2 with endSizeScale 3
        // gives 2 at half the lifetime. The corners are laid out along the camera's right and up,
        // so the quad faces the view.
        float h = p.size * (1.0f + (ps.endSizeScale - 1.0f) * t) * 0.5f;
        Vector3 r = v.right * h, u = v.up * h;
        out.push_back({{c - r - u, c + r - u, c + r + u, c - r + u}, p.color});
    }
}

}  // namespace

bool FrameStats::WasVisible(const Renderer* r) const {
    for (auto& v : visible)
        if (v.Get() == r) return true;
    return false;
}

// SDL reads these attributes when it creates the window and context, so this has to be called
// before either exists. Version 3.3 core is what the shaders' GLSL 3.30 needs.
void Graphics::RequestContext(int width, int height) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Only a window that shows its views at its own size draws them straight into itself and so
    // needs a depth buffer. A larger one would carry a full-size depth buffer (8 MB at 1920x1080)
    // that nothing uses, and a software renderer fills rectangles on a fast path only into a window
    // without one: the stretch of the scene and the UI go through it.
    const bool drawsIntoWindow = static_cast<double>(width) * height <= kMaxScenePixels;
    // The limit is the one SceneSize uses, so for the same size a window asks for depth exactly
    // when its scene is not scaled down.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, drawsIntoWindow ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// Calling it again shuts the earlier setup down first. When OpenGL cannot start it returns false
// but still finishes with a null backend, so the rest of the program can run without drawing.
bool Graphics::Initialize(SDL_Window* window, int width, int height) {
    auto& s = S();
    if (s.initialized) Shutdown();
    s.window = window;
    SetSize(width, height);
    bool ok = true;
    if (window) {
        int w = 0, h = 0;
        // On a high-density display the drawable has more pixels than the window's nominal size,
        // so it replaces the caller's size when it is known.
        SDL_GL_GetDrawableSize(window, &w, &h);
        if (w > 0 && h > 0) SetSize(w, h);
        s.backend.reset(CreateGlBackend());
        if (!s.backend) {
            engine::Log::Error("Renderer: OpenGL could not start; drawing nothing");
            ok = false;
        }
    }
    if (!s.backend) s.backend = std::make_unique<NullBackend>();
    s.stats = FrameStats();
    s.drewFrame = false;
    s.frames = 0;
    s.statsStale = false;
    s.initialized = true;
    engine::Runtime::AddSystem(&s.system);
    engine::Runtime::AddSystem(&s.compose);
    return ok;
}

// Takes the systems out of the Runtime before the backend goes. The window is only forgotten here,
// not destroyed, and the last size is kept.
void Graphics::Shutdown() {
    auto& s = S();
    engine::Runtime::RemoveSystem(&s.system);
    engine::Runtime::RemoveSystem(&s.compose);
    s.backend.reset();
    s.window = nullptr;
    s.initialized = false;
    s.drewFrame = false;
    s.stats = FrameStats();
    s.frames = 0;
    s.statsStale = false;
}

bool Graphics::initialized() {
    return S().initialized;
}
bool Graphics::headless() {
    return !S().window || !S().backend || S().backend->Name() == "null";
}
std::string Graphics::backendName() {
    return S().backend ? S().backend->Name() : "none";
}
int Graphics::width() {
    return S().width;
}
int Graphics::height() {
    return S().height;
}
// Each side is taken only if positive, so a window that reports 0 keeps its last usable size.
void Graphics::SetSize(int w, int h) {
    if (w > 0) S().width = w;
    if (h > 0) S().height = h;
}
namespace {

// Culls, sorts and draws one frame through every enabled camera; returns what was drawn.
FrameStats DrawFrame(Backend& be, int windowW, int windowH) {
    FrameStats stats;
    int width = 0, height = 0;
    SceneSize(windowW, windowH, width, height);
    be.BeginFrame(windowW, windowH, width, height);
    auto cameras = Camera::allCameras();
    // Clearing is otherwise part of a camera's view, so without cameras the screen has to be
    // cleared here.
    if (cameras.empty()) be.ClearScreen(RenderSettings::skyColor);

    const QualityLevel& q = Quality::Current();
    std::vector<DrawItem> opaque, transparent;
    std::vector<const Renderer*> opaqueR, transparentR;
    std::vector<const ParticleSystem*> particleSystems;
    std::vector<Sprite> sprites;
    std::unordered_set<const Renderer*> seen;
    for (Camera* cam : cameras) {
        CameraFrameStats cs;
        cs.camera = cam;
        ViewData v;
        const auto& ct = cam->gameObject()->transform();
        v.view = cam->worldToCameraMatrix();
        v.proj = cam->projectionMatrix();
        v.viewProj = v.proj * v.view;
        v.position = ct.position();
        v.right = ct.right();
        v.up = ct.up();
        v.forward = ct.forward();
        auto clampi = [](float f, int lo, int hi) {
            return std::clamp(static_cast<int>(std::lround(f)), lo, hi);
        };
        // The camera's rect is in fractions of the scene, and its size is clamped to what remains
        // past its origin. In a scene 800 wide, x = 0.5 and width = 0.75 give px = 400 and a pw of
        // 600 cut to 400.
        v.px = clampi(cam->rect.x * static_cast<float>(width), 0, width);
        v.py = clampi(cam->rect.y * static_cast<float>(height), 0, height);
        v.pw = clampi(cam->rect.width * static_cast<float>(width), 0, width - v.px);
        v.ph = clampi(cam->rect.height * static_cast<float>(height), 0, height - v.py);
        v.clear = cam->clearFlags;
        v.clearColor = cam->backgroundColor;
        // An empty view still adds its entry, so the statistics have one per camera, in the
        // cameras' order.
        if (v.pw <= 0 || v.ph <= 0) {
            stats.cameras.push_back(std::move(cs));
            continue;
        }
        // The draw distance after the quality scale: a far plane of 1000 at scale 0.5 gives 500.
        // The floors keep it above zero for odd camera or quality values.
        float reach =
            std::max(cam->nearClipPlane + 0.01f, cam->farClipPlane) * std::max(0.05f, q.drawDistanceScale);
        Frustum fr(v.viewProj);

        opaque.clear();
        transparent.clear();
        opaqueR.clear();
        transparentR.clear();
        particleSystems.clear();
        sprites.clear();
        std::vector<Sprite> blobs;
        LightData lights = GatherLights(v.position, reach);
        // A lamp whose reach is all off screen lights no pixel of this view.
        uint32_t onScreen = 0;
        // One bit per lamp, so the count must not go beyond 32. The range is widened a little so
        // that rounding cannot drop a lamp that just touches the view.
        for (int i = 0; i < lights.count; ++i)
            if (fr.Sees(lights.position[i], lights.range[i] * 1.001f + 0.01f)) onScreen |= 1u << i;
        const int budget = LampBudget(lights);
        for (const Renderer* r : Renderer::All()) {
            if (!r->isVisible()) continue;
            if (!(cam->cullingMask & engine::Layers::Bit(r->gameObject()->layer))) continue;
            if (r->kind() == RendererKind::Particle) {
                auto* ps = static_cast<const ParticleSystem*>(r);
                if (ps->particleCount() == 0) continue;
                Bounds b = ps->bounds();
                if (!fr.Sees(b) || DistanceToBox(v.position, b) > reach) continue;
                particleSystems.push_back(ps);
                continue;
            }
            if (r->kind() != RendererKind::Mesh) continue;
            auto* mr = static_cast<const MeshRenderer*>(r);
            if (!mr->mesh || mr->mesh->indices.empty()) continue;
            Bounds b = mr->bounds();
            // Distance to the box decides whether the mesh is within reach, so a large object
            // stays while its near side is close. Sorting uses the distance to the centre instead.
            float dist = DistanceToBox(v.position, b);
            if (dist > reach || !fr.Sees(b)) continue;
            DrawItem item;
            item.mesh = mr->mesh.get();
            // Only the first material is used for the whole mesh.
            const Material* mat = mr->sharedMaterials().empty() ? nullptr : mr->sharedMaterials()[0].get();
            item.material = mat ? mat : &DefaultMaterial();
            item.model = mr->gameObject()->transform().localToWorldMatrix();
            item.distance = glm::length(b.center - v.position);
            item.lights = LampsFor(lights, onScreen, b, budget);
            if (item.material->transparent()) {
                transparent.push_back(item);
                transparentR.push_back(r);
            } else {
                opaque.push_back(item);
                opaqueR.push_back(r);
            }
            Sprite blob;
            if (q.shadows && r->castShadows && dist < q.shadowDistance && BlobFor(*mr, b, blob))
                blobs.push_back(blob);
        }
        stats.lights = lights.count;
        be.BeginView(v, lights);

        auto draw = [&](const DrawItem& item, const Renderer* r) {
            be.DrawMesh(item);
            ++cs.drawCalls;
            stats.triangles += static_cast<int>(item.mesh->triangleCount());
            cs.visible.emplace_back(const_cast<Renderer*>(r));
        };
        // Near to far for opaque (cheap on fill), far to near for see-through.
        std::vector<size_t> order(opaque.size());
        // Indices are sorted rather than items, because the items and their renderers sit in
        // parallel lists that must keep matching.
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return opaque[a].distance < opaque[b].distance; });
        for (size_t i : order) draw(opaque[i], opaqueR[i]);
        be.EndOpaque();
        // Blob shadows blend over what is already drawn, so they come after the opaque meshes and
        // before the see-through ones.
        if (!blobs.empty()) {
            be.DrawSprites(blobs, BlendMode::Alpha);
            ++cs.drawCalls;
        }
        order.resize(transparent.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        // sortingOrder wins over distance, and the stable sort leaves full ties in the order the
        // renderers were listed, so equal items do not swap places between frames.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            if (transparentR[a]->sortingOrder != transparentR[b]->sortingOrder)
                return transparentR[a]->sortingOrder < transparentR[b]->sortingOrder;
            return transparent[a].distance > transparent[b].distance;
        });
        for (size_t i : order) draw(transparent[i], transparentR[i]);
        // Particle systems are drawn after every see-through mesh and are sorted among themselves
        // by distance alone.
        std::stable_sort(particleSystems.begin(), particleSystems.end(), [&](auto* a, auto* b) {
            return glm::length(a->bounds().center - v.position) >
                   glm::length(b->bounds().center - v.position);
        });
        for (const ParticleSystem* ps : particleSystems) {
            sprites.clear();
            ParticleSprites(*ps, v, sprites);
            be.DrawSprites(sprites, ps->blend);
            ++cs.drawCalls;
            stats.particles += static_cast<int>(sprites.size());
            cs.visible.emplace_back(const_cast<ParticleSystem*>(ps));
        }
        stats.drawCalls += cs.drawCalls;
        // A renderer seen by several cameras is in each camera's list but enters the frame's list
        // once. Draw calls and triangles do add up over the cameras.
        for (auto& r : cs.visible)
            if (seen.insert(r.Get()).second) stats.visible.push_back(r);
        stats.cameras.push_back(std::move(cs));
    }
    be.EndFrame();
    return stats;
}

}  // namespace

// When headless, the lists are built here from the scene as it is at this call, not as it was at
// the last Render, and repeated calls reuse them until the next Render. The reference points into
// the shared State, so later frames change what it shows.
const FrameStats& Graphics::lastFrame() {
    auto& s = S();
    if (s.statsStale && s.backend) {
        // Headless frames draw nothing, so their lists wait until a test or tool asks for them.
        s.statsStale = false;
        s.stats = DrawFrame(*s.backend, s.width, s.height);
        s.stats.frame = s.frames;
    }
    return s.stats;
}

// Counts the frame even when headless, then follows the drawable's size so that a resized window
// takes effect in the same frame.
void Graphics::Render() {
    auto& s = S();
    if (!s.initialized || !s.backend) return;
    ++s.frames;
    if (headless()) {
        s.statsStale = true;
        return;
    }
    if (s.window) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(s.window, &w, &h);
        SetSize(w, h);
    }
    s.stats = DrawFrame(*s.backend, s.width, s.height);
    s.stats.frame = s.frames;
    s.drewFrame = true;
}

void Graphics::ComposeFrame() {
    auto& s = S();
    if (s.backend && s.drewFrame) s.backend->Compose();
}

bool Graphics::ReadPixels(std::vector<unsigned char>& rgb, int& w, int& h) {
    auto& s = S();
    if (!s.backend || !s.drewFrame) return false;
    return s.backend->ReadPixels(rgb, w, h);
}

bool Graphics::KeepFrame() {
    auto& s = S();
    return s.backend && s.drewFrame && s.backend->KeepFrame();
}

// Saves the copy made by the last KeepFrame, so it does not depend on what the back buffer holds
// now, unlike SaveScreenshot. The backend itself refuses when no frame was kept.
bool Graphics::SaveKeptFrame(const std::string& path) {
    auto& s = S();
    std::vector<unsigned char> rgb;
    int w = 0, h = 0;
    if (!s.backend || !s.backend->ReadKeptFrame(rgb, w, h)) {
        engine::Log::Warning("Screenshot: no drawn frame to save (headless or nothing rendered yet)");
        return false;
    }
    return WritePngFile(path, w, h, rgb.data());
}

bool Graphics::SaveScreenshot(const std::string& path) {
    std::vector<unsigned char> rgb;
    int w = 0, h = 0;
    if (!ReadPixels(rgb, w, h)) {
        engine::Log::Warning("Screenshot: no drawn frame to save (headless or nothing rendered yet)");
        return false;
    }
    return WritePngFile(path, w, h, rgb.data());
}

}  // namespace render

namespace render {
namespace {

// The mesh renderers of a tree, as drawn if its root were shown: a child hidden by its own flag
// takes its subtree with it.
void PictureRenderers(engine::GameObject& go, std::vector<const MeshRenderer*>& out) {
    for (auto* r : go.GetComponents<MeshRenderer>())
        if (r->enabled() && r->mesh && !r->mesh->indices.empty()) out.push_back(r);
    const auto& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        engine::GameObject* child = t.GetChild(i)->gameObject();
        if (child->activeSelf()) PictureRenderers(*child, out);
    }
}

}  // namespace

// Draws the meshes under root into rgba, top row first, with the empty surroundings transparent.
// The camera looks along viewDirection from just far enough to frame the tree's box. Each check
// that can fail comes before any drawing, and rgba is written only by EndPicture.
bool Graphics::RenderPicture(engine::GameObject& root, int width, int height,
                             std::vector<unsigned char>& rgba, engine::Vector3 viewDirection,
                             float fieldOfView) {
    auto& s = S();
    if (!s.initialized || !s.backend || headless() || width <= 0 || height <= 0) return false;
    std::vector<const MeshRenderer*> renderers;
    PictureRenderers(root, renderers);
    if (renderers.empty()) return false;
    // Starts from the first renderer's box, since an empty one would pull the origin into the
    // union.
    Bounds box = renderers[0]->bounds();
    for (const auto* r : renderers) box.Encapsulate(r->bounds());

    const Vector3 dir = glm::length(viewDirection) > 1e-4f ? glm::normalize(viewDirection) : Vector3(0, 0, 1);
    const float fov = std::clamp(fieldOfView, 5.0f, 120.0f);
    const float radius = std::max(glm::length(box.extents), 0.01f);
    const engine::Quaternion rot = engine::LookRotation(dir);
    // Near enough that the box just fits: its corners may leave the frame, the car inside it does not.
    const float tanY = std::tan(glm::radians(fov) * 0.5f) * 1.12f;
    const float tanX = tanY * static_cast<float>(width) / static_cast<float>(height);
    const engine::Quaternion inv = glm::inverse(rot);
    float distance = 0.01f;
    // The three bits of k choose the signs of a corner, so k = 5 is (+, -, +). In camera axes a
    // corner lies at depth distance + c.z and fits while |c.x| <= tanX * depth, which gives the
    // bound below. With c = (1, 0, -2) and tanX = 0.5 it asks for 2 + 2 = 4. The largest bound
    // over the corners and both axes wins.
    for (int k = 0; k < 8; ++k) {
        const Vector3 corner = box.extents * Vector3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
        const Vector3 c = inv * corner;
        distance = std::max({distance, std::fabs(c.x) / tanX - c.z, std::fabs(c.y) / tanY - c.z});
    }
    ViewData v;
    v.position = box.center - dir * distance;
    v.view = glm::inverse(engine::TRS(v.position, rot, Vector3(1)));
    // The depth range spans 1.5 radii either side of the box's centre, with the near plane kept
    // above zero. The view looks along +z while glm's perspective expects -z, so z is flipped
    // first.
    v.proj = glm::perspective(glm::radians(fov), static_cast<float>(width) / static_cast<float>(height),
                              std::max(0.01f, distance - radius * 1.5f), distance + radius * 1.5f) *
             glm::scale(Matrix4(1), Vector3(1, 1, -1));
    v.viewProj = v.proj * v.view;
    v.right = rot * Vector3(1, 0, 0);
    v.up = rot * Vector3(0, 1, 0);
    v.forward = dir;
    v.pw = width;
    v.ph = height;
    // BeginPicture has already cleared to transparent, and a clear by the view would cover that.
    v.clear = ClearFlags::Nothing;
    LightData light;
    // Lit from above and over the viewer's shoulder, so the faces the picture shows are bright.
    light.sunDirection = glm::normalize(dir + Vector3(0, -0.9f, 0) - v.right * 0.35f);
    light.sunColor = Color(1.1f, 1.08f, 1.0f, 1);

    Backend& be = *s.backend;
    if (!be.BeginPicture(width, height)) return false;
    // No fog in a close-up; the scene's own fog comes back afterwards.
    const bool fog = RenderSettings::fog;
    // The setting is global, so a return added before it is restored would leave the scene without
    // fog.
    RenderSettings::fog = false;
    be.BeginView(v, light);
    std::vector<DrawItem> see;
    for (const auto* r : renderers) {
        DrawItem item;
        item.mesh = r->mesh.get();
        const Material* mat = r->sharedMaterials().empty() ? nullptr : r->sharedMaterials()[0].get();
        item.material = mat ? mat : &DefaultMaterial();
        item.model = r->gameObject()->transform().localToWorldMatrix();
        // See-through meshes wait until the opaque ones are down, so they blend over them; among
        // themselves they keep the tree's order.
        if (item.material->transparent())
            see.push_back(item);
        else
            be.DrawMesh(item);
    }
    be.EndOpaque();
    for (const auto& item : see) be.DrawMesh(item);
    RenderSettings::fog = fog;
    return be.EndPicture(rgba);
}

}  // namespace render
