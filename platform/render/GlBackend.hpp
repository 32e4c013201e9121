#pragma once
// The OpenGL 3.3 core backend, internal to platform/render. GlBackend.cpp draws the frame: meshes,
// sprites and the sky with their shader programs; GlBackendPictures.cpp draws offscreen pictures,
// keeps and reads back frames, and stretches a smaller scene over the window.
#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Backend.hpp"

namespace render {

class GlBackend : public Backend {
  public:
    bool Init();
    ~GlBackend() override;

    std::string Name() const override { return "OpenGL 3.3"; }

    void BeginFrame(int w, int h, int sceneW, int sceneH) override;
    void ClearScreen(const Color& c) override;
    void BeginView(const ViewData& v, const LightData& l) override;
    void DrawMesh(const DrawItem& item) override;
    void EndOpaque() override;
    void DrawSprites(const std::vector<Sprite>& sprites, BlendMode blend) override;
    void EndFrame() override;
    void Compose() override;
    bool BeginPicture(int w, int h) override;
    bool EndPicture(std::vector<unsigned char>& rgba) override;
    bool ReadPixels(std::vector<unsigned char>& rgb, int& w, int& h) override;
    bool KeepFrame() override;
    bool ReadKeptFrame(std::vector<unsigned char>& rgb, int& w, int& h) override;

  private:
    struct SpriteVertex {
        float pos[3];
        float uv[2];
        float color[4];
    };

    // GL rows start at the bottom; images start at the top.
    static void FlipRows(std::vector<unsigned char>& rgb, size_t row, int h);
    void FreeKept();
    GLuint keptFbo_ = 0, keptRb_ = 0;
    int keptW_ = 0, keptH_ = 0;
    bool kept_ = false;

    struct SkyUniforms {
        GLint invViewProj, cameraPos, sky, horizon, sunDir, sunColor;
    } ku_{};

    // What every mesh and sprite program shares: the view, the fog, and which view and fog colour
    // it was last set up for (programs keep their uniforms between uses).
    struct ViewProgram {
        GLuint id = 0;
        GLint viewProj = -1, cameraPos = -1, fog = -1, fogColor = -1;
        uint64_t view = 0;
        int fogBlack = -1;
    };
    struct MeshProgram : ViewProgram {
        GLint model = -1, normalMat = -1, color = -1, emission = -1, ambient = -1, sunDir = -1, sunColor = -1;
        GLint lightPos = -1, lightColor = -1, lightCone = -1;
        uint32_t lights = 0;  // the view's lights its light slots hold
        bool failed = false;
    };
    struct SpriteProgram : ViewProgram {
        bool failed = false;
    };

    // A see-through draw that leaves every pixel as it was: an unlit glow adding black (a lamp's
    // halo while the lamp is off), or a blend at zero opacity. Such draws are many and cost as
    // much as visible ones.
    static bool AddsNothing(const Material& mat);

    // Lit programs come in every mix of up to kMaxPerDraw lamps, so many of them spots.
    static constexpr int kLitMixes = (LightData::kMaxPerDraw + 1) * (LightData::kMaxPerDraw + 2) / 2;
    static int MeshKey(int lights, int spots, int fog, bool unlit) {
        return ((unlit ? 0 : 1 + lights * (lights + 1) / 2 + spots) * 4) + fog;
    }

    MeshProgram* MeshProgramFor(int lights, int spots, int fog, bool unlit);
    SpriteProgram* SpriteProgramFor(int fog);
    SpriteProgram* BakedProgramFor(int fog);
    SpriteProgram* PlainProgramFor(SpriteProgram& p, const char* fragment, int fog);

    // Small unlit see-through meshes drawn one after another with the same blending go out as
    // one draw, in their order: each draw costs a software renderer as much as a few hundred
    // of their triangles, and night races have dozens of lamp glows.
    static constexpr size_t kBatchVertices = 256;
    static bool Batchable(const Mesh& m, const Material& mat);
    void Batch(const DrawItem& item);
    void FlushBatch();
    bool batchAdditive_ = false;
    void Use(GLuint program);

    // The view's uniforms, once per program and view (true when they were set just now); additive
    // draws fade to black in the fog so they vanish into it.
    bool PrepareView(ViewProgram& p, bool additive);
    void DrawSky(const ViewData& v, const LightData& l);
    bool Upload(const Mesh& m);

    MeshProgram meshPrograms_[(kLitMixes + 1) * 4];
    SpriteProgram spritePrograms_[4], bakedPrograms_[4];
    GLuint sky_ = 0;
    GLuint skyVao_ = 0, spriteVao_ = 0, spriteVbo_ = 0, spriteIbo_ = 0;
    GLuint currentProgram_ = 0;
    // The scene's own framebuffer at the scene's size, bound for drawing (false when the driver
    // gives none: the scene is then drawn at the window's size).
    bool BindScene(int w, int h);
    void FreeScene();
    // Stretches the scene over the whole window, which it covers, so the window needs no clear.
    void StretchScene();
    GLuint StretchProgram();
    bool scaled_ = false, sceneFailed_ = false, stretchFailed_ = false;
    bool stretchPending_ = false;  // the frame's scene waits to be stretched over the window
    bool windowDepth_ = true;      // the window's own framebuffer has a depth buffer
    int sceneW_ = 0, sceneH_ = 0;
    GLuint sceneFbo_ = 0, sceneTex_ = 0, sceneDepth_ = 0, stretch_ = 0;

    void FreePicture();
    GLuint pictureFbo_ = 0;
    GLuint pictureRb_[2] = {0, 0};
    int pictureW_ = 0, pictureH_ = 0;
    bool skyPending_ = false;
    LightData lights_;
    float pos_[4 * LightData::kMax] = {}, col_[3 * LightData::kMax] = {}, cone_[4 * LightData::kMax] = {};
    int fog_ = 0;
    uint64_t viewSerial_ = 0;
    int width_ = 0, height_ = 0;
    ViewData view_;
    std::vector<SpriteVertex> verts_, batchVerts_;
    std::vector<GLuint> idx_, batchIdx_;
};

}  // namespace render
