#pragma once
// What the frame builder hands a drawing backend. Internal to the renderer.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Mesh.hpp"

namespace render {

class ParticleSystem;

struct ViewData {
    Matrix4 view{1}, proj{1}, viewProj{1};
    Vector3 position{0}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    int px = 0, py = 0, pw = 1, ph = 1;  // pixels
    ClearFlags clear = ClearFlags::Skybox;
    Color clearColor;
};

struct LightData {
    static constexpr int kMax = 8;
    // A draw is shaded with at most this many of them.
    static constexpr int kMaxPerDraw = 4;
    Vector3 sunDirection{0, -1, 0};  // the way sunlight travels
    Color sunColor{0, 0, 0, 1};      // times intensity
    int count = 0;
    Vector3 position[kMax];
    float range[kMax] = {};
    Color color[kMax];  // times intensity
    bool spot[kMax] = {};
    Vector3 direction[kMax];
    float cosOuter[kMax] = {}, cosInner[kMax] = {};
};

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4 model{1};
    float distance = 0;
    // The view's point and spot lights that shade the mesh (bit i for light i).
    uint32_t lights = ~0u;
};

// How far p lies from box b (0 inside it).
inline float DistanceToBox(const Vector3& p, const Bounds& b) {
    Vector3 d = glm::max(glm::abs(p - b.center) - b.extents, Vector3(0));
    return glm::length(d);
}

// The view's lights for an eye at `eye`: the brightest sun, and the point and spot lights that
// reach within `reach` of it, ranked.
LightData GatherLights(const Vector3& eye, float reach);
// How many lamps a draw may take: fewer under a bright sun.
int LampBudget(const LightData& lights);
// Of the `candidates` lamps, those that light box `b` most (at most `budget`): each one that
// reaches the box, ranked by its brightness on the box's nearest point, save a lamp far fainter
// there than the brightest whose reach is small beside the box. Bit i for light i.
uint32_t LampsFor(const LightData& lights, uint32_t candidates, const Bounds& b, int budget);

// A flat quad: four corners and one colour; the sprite shader fades it to a soft disc.
struct Sprite {
    Vector3 corner[4];
    Color color;
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual std::string Name() const = 0;
    // A frame of a w x h window whose views are drawn at sceneW x sceneH (the same or smaller) and
    // scaled up to the window when the frame ends.
    virtual void BeginFrame(int /*w*/, int /*h*/, int /*sceneW*/, int /*sceneH*/) {}
    virtual void ClearScreen(const Color&) {}
    virtual void BeginView(const ViewData&, const LightData&) {}
    virtual void DrawMesh(const DrawItem&) {}
    // Opaque meshes are done; see-through things follow.
    virtual void EndOpaque() {}
    virtual void DrawSprites(const std::vector<Sprite>&, BlendMode) {}
    virtual void EndFrame() {}
    // Puts the views of the frame on the window when they were drawn aside (a scene drawn smaller
    // is stretched over it). EndFrame leaves that for later, so the CPU work that follows the
    // scene overlaps its drawing; the window is drawn over only after it.
    virtual void Compose() {}
    virtual bool ReadPixels(std::vector<unsigned char>&, int&, int&) { return false; }
    // Copies the drawn frame aside, where the buffer swap cannot reach it, and reads that copy back.
    virtual bool KeepFrame() { return false; }
    virtual bool ReadKeptFrame(std::vector<unsigned char>&, int&, int&) { return false; }
    // Draws the views that follow into an offscreen picture, cleared to transparent, until
    // EndPicture reads it back (RGBA rows, top row first). False when there is nothing to draw on.
    virtual bool BeginPicture(int /*w*/, int /*h*/) { return false; }
    virtual bool EndPicture(std::vector<unsigned char>& /*rgba*/) { return false; }
};

class NullBackend : public Backend {
  public:
    std::string Name() const override { return "null"; }
};

// Large windows draw their views at no more pixels than this and scale them up: a software
// renderer's cost grows with the pixels it shades.
inline constexpr int kMaxScenePixels = 1280 * 720;
// The size the views of a w x h window are drawn at: the window's own up to kMaxScenePixels, else
// the same shape scaled down to about that many pixels.
void SceneSize(int w, int h, int& sceneW, int& sceneH);

// Null when GL could not start (the reason goes to the log).
Backend* CreateGlBackend();

}  // namespace render
