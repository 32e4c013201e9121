// The OpenGL 3.3 core backend: flat-shaded meshes with a sun, a few point/spot lights, fog and
// emission; soft sprites for particles and blob shadows; a gradient sky.
#include "platform/render/GlBackend.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>

#include "platform/engine/Log.hpp"
#include "platform/render/GlShaders.hpp"
#include "platform/render/RenderSettings.hpp"

namespace render {
using namespace gl_shaders;

namespace {

// Fog as the shaders number it: 0 none, 1 linear, 2 exponential, 3 exponential squared.
int FogCode() {
    if (!RenderSettings::fog) return 0;
    switch (RenderSettings::fogMode) {
        case FogMode::Linear:
            return 1;
        case FogMode::Exponential:
            return 2;
        case FogMode::ExponentialSquared:
            return 3;
    }
    return 0;
}

struct GpuVertex {
    float pos[3];
    float normal[3];
    float color[4];
    float glow;
};

std::unordered_set<const Mesh*>& Uploaded() {
    static std::unordered_set<const Mesh*> s;
    return s;
}

void ReleaseMesh(const Mesh& m) {
    if (m.gpu.vao) glDeleteVertexArrays(1, &m.gpu.vao);
    if (m.gpu.vbo) glDeleteBuffers(1, &m.gpu.vbo);
    if (m.gpu.ibo) glDeleteBuffers(1, &m.gpu.ibo);
    m.gpu = Mesh::Gpu();
    Uploaded().erase(&m);
}

}  // namespace

bool GlBackend::Init() {
    std::string err;
    // The fullest mesh and sprite shaders build now, so a broken one shows at start-up; they
    // go again, as the ones a frame needs are built when first drawn.
    for (auto [vs, fs] : {std::pair(kMeshVs, WithDefines(kMeshFs, LightData::kMaxPerDraw, 1, 3, false)),
                          std::pair(kSpriteVs, WithDefines(kSpriteFs, 0, 0, 3, true))}) {
        GLuint p = Link(vs, fs.c_str(), err);
        if (!p) {
            engine::Log::Error("Renderer: shader build failed: " + err);
            return false;
        }
        glDeleteProgram(p);
    }
    sky_ = Link(kSkyVs, kSkyFs, err);
    if (!sky_) {
        engine::Log::Error("Renderer: shader build failed: " + err);
        return false;
    }
    ku_ = {glGetUniformLocation(sky_, "uInvViewProj"), glGetUniformLocation(sky_, "uCameraPos"),
           glGetUniformLocation(sky_, "uSky"),         glGetUniformLocation(sky_, "uHorizon"),
           glGetUniformLocation(sky_, "uSunDir"),      glGetUniformLocation(sky_, "uSunColor")};
    // A window asked for without depth (larger than the scene's budget) may be made smaller later.
    GLint depthType = GL_NONE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &depthType);
    windowDepth_ = glGetError() == GL_NO_ERROR && depthType != GL_NONE;
    glGenVertexArrays(1, &skyVao_);
    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glGenBuffers(1, &spriteIbo_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, pos));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          (void*)offsetof(SpriteVertex, color));
    glBindVertexArray(0);
    SetMeshReleaseHook(&ReleaseMesh);
    return true;
}

GlBackend::~GlBackend() {
    SetMeshReleaseHook(nullptr);
    auto meshes = Uploaded();
    for (const Mesh* m : meshes) ReleaseMesh(*m);
    for (auto& p : meshPrograms_)
        if (p.id) glDeleteProgram(p.id);
    for (auto& p : spritePrograms_)
        if (p.id) glDeleteProgram(p.id);
    for (auto& p : bakedPrograms_)
        if (p.id) glDeleteProgram(p.id);
    if (sky_) glDeleteProgram(sky_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (spriteVao_) glDeleteVertexArrays(1, &spriteVao_);
    if (spriteVbo_) glDeleteBuffers(1, &spriteVbo_);
    if (spriteIbo_) glDeleteBuffers(1, &spriteIbo_);
    FreeKept();
    FreeScene();
    if (stretch_) glDeleteProgram(stretch_);
}

void GlBackend::BeginFrame(int w, int h, int sceneW, int sceneH) {
    Compose();
    width_ = w;
    height_ = h;
    // A smaller scene is drawn into a framebuffer of its own size and stretched over the window
    // when the frame ends.
    // So is every scene of a window without a depth buffer, stretched 1:1 when the window is small.
    scaled_ = (sceneW < w || sceneH < h || !windowDepth_) && BindScene(sceneW, sceneH);
    glDisable(GL_SCISSOR_TEST);
    if (scaled_)
        glViewport(0, 0, sceneW, sceneH);
    else
        glViewport(0, 0, w, h);
}

void GlBackend::ClearScreen(const Color& c) {
    glClearColor(c.r, c.g, c.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::BeginView(const ViewData& v, const LightData& l) {
    FlushBatch();
    view_ = v;
    lights_ = l;
    fog_ = FogCode();
    ++viewSerial_;
    glViewport(v.px, v.py, v.pw, v.ph);
    glScissor(v.px, v.py, v.pw, v.ph);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    switch (v.clear) {
        case ClearFlags::SolidColor:
            glClearColor(v.clearColor.r, v.clearColor.g, v.clearColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::Skybox:
            // The sky goes in after the opaque meshes, only where they left the far plane.
            glClear(GL_DEPTH_BUFFER_BIT);
            skyPending_ = true;
            break;
        case ClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::Nothing:
            break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Faces point out by the right-hand rule; with +x on the right of a left-handed world they
    // wind clockwise on screen.
    glFrontFace(GL_CW);
    // Light slots in the order the frame builder ranked the lights; a spot's cone goes in as the
    // shader's dot product wants it.
    for (int i = 0; i < l.count; ++i) {
        pos_[i * 4 + 0] = l.position[i].x, pos_[i * 4 + 1] = l.position[i].y,
                     pos_[i * 4 + 2] = l.position[i].z;
        pos_[i * 4 + 3] = 1.0f / (l.range[i] * l.range[i]);
        col_[i * 3 + 0] = l.color[i].r, col_[i * 3 + 1] = l.color[i].g, col_[i * 3 + 2] = l.color[i].b;
        const float soft = l.spot[i] ? 1.0f / (l.cosInner[i] - l.cosOuter[i]) : 0.0f;
        cone_[i * 4 + 0] = -l.direction[i].x * soft, cone_[i * 4 + 1] = -l.direction[i].y * soft,
                      cone_[i * 4 + 2] = -l.direction[i].z * soft;
        // A point lamp in a cone slot: its cone takes in every direction.
        cone_[i * 4 + 3] = l.spot[i] ? l.cosOuter[i] * soft : -1.0f;
    }
}

void GlBackend::DrawMesh(const DrawItem& item) {
    const Mesh& m = *item.mesh;
    const Material& mat = *item.material;
    if (AddsNothing(mat)) return;
    if (Batchable(m, mat)) {
        Batch(item);
        return;
    }
    FlushBatch();
    if (!Upload(m)) return;
    // The lamps picked for this mesh, spots first, each kind in slot order; a shader is built for
    // each count of lamps and of spots among them, as a spare slot would cost every pixel as much
    // as a lamp, and a point lamp's pixels need no cone.
    int picked[LightData::kMax], slots[LightData::kMax];
    int n = 0, spots = 0;
    if (!mat.unlit)
        for (int i = 0; i < lights_.count && n < LightData::kMaxPerDraw; ++i)
            if (item.lights & (1u << i)) {
                picked[n++] = i;
                if (lights_.spot[i]) ++spots;
            }
    for (int k = 0, s = 0, pt = spots; k < n; ++k) slots[lights_.spot[picked[k]] ? s++ : pt++] = picked[k];
    // Every program a frame uses costs the software renderer its own compiled code (night races
    // would want a dozen): with any spot among them all the slots take the cone, so only draws
    // lit by point lamps alone (all of them by day) get the cheaper programs.
    if (spots > 0) spots = n;
    const int slotsUsed = n;
    MeshProgram* p = MeshProgramFor(slotsUsed, spots, fog_, mat.unlit);
    if (!p) return;
    Use(p->id);
    bool additive = mat.blend == BlendMode::Additive;
    if (PrepareView(*p, additive)) {
        const Color& a = RenderSettings::ambientLight;
        glUniform3f(p->ambient, a.r, a.g, a.b);
        glUniform3f(p->sunDir, lights_.sunDirection.x, lights_.sunDirection.y, lights_.sunDirection.z);
        glUniform3f(p->sunColor, lights_.sunColor.r, lights_.sunColor.g, lights_.sunColor.b);
        p->lights = 0;
    }
    if (n > 0) {
        uint32_t mask = 0;
        for (int k = 0; k < n; ++k) mask |= 1u << slots[k];
        if (mask != p->lights) {
            p->lights = mask;
            float pos[4 * LightData::kMax], col[3 * LightData::kMax], cone[4 * LightData::kMax];
            for (int k = 0; k < n; ++k) {
                std::copy_n(pos_ + slots[k] * 4, 4, pos + k * 4);
                std::copy_n(col_ + slots[k] * 3, 3, col + k * 3);
                if (k < spots) std::copy_n(cone_ + slots[k] * 4, 4, cone + k * 4);
            }
            glUniform4fv(p->lightPos, slotsUsed, pos);
            glUniform3fv(p->lightColor, slotsUsed, col);
            if (spots > 0) glUniform4fv(p->lightCone, spots, cone);
        }
    }
    Color c = mat.color();
    Color e = mat.emissionColor();
    float es = mat.emissionStrength();
    glUniformMatrix4fv(p->model, 1, GL_FALSE, &item.model[0][0]);
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(p->normalMat, 1, GL_FALSE, &nm[0][0]);
    glUniform4f(p->color, c.r, c.g, c.b, c.a);
    glUniform3f(p->emission, e.r * es, e.g * es, e.b * es);
    if (mat.transparent()) {
        glEnable(GL_BLEND);
        if (additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    if (mat.noDepthTest) glDisable(GL_DEPTH_TEST);
    if (additive) glDisable(GL_CULL_FACE);
    bool mirrored = glm::determinant(glm::mat3(item.model)) < 0;
    if (mirrored) glFrontFace(GL_CCW);
    glBindVertexArray(m.gpu.vao);
    if (m.glow.empty()) glVertexAttrib1f(3, 1.0f);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m.indices.size()), GL_UNSIGNED_INT, nullptr);
    if (mirrored) glFrontFace(GL_CW);
    if (additive) glEnable(GL_CULL_FACE);
    if (mat.noDepthTest) glEnable(GL_DEPTH_TEST);
}

bool GlBackend::Batchable(const Mesh& m, const Material& mat) {
    return mat.unlit && mat.transparent() && !mat.noDepthTest && m.vertices.size() <= kBatchVertices &&
           !m.indices.empty();
}

void GlBackend::Batch(const DrawItem& item) {
    const Mesh& m = *item.mesh;
    const Material& mat = *item.material;
    const bool additive = mat.blend == BlendMode::Additive;
    if (!batchVerts_.empty() && additive != batchAdditive_) FlushBatch();
    batchAdditive_ = additive;
    for (uint32_t i : m.indices)
        if (i >= m.vertices.size()) return;
    const Color c = mat.color(), e = mat.emissionColor();
    const float es = mat.emissionStrength();
    const GLuint base = static_cast<GLuint>(batchVerts_.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vector3 p = Vector3(item.model * glm::vec4(m.vertices[i], 1.0f));
        const Color v = i < m.colors.size() ? m.colors[i] : Color::White();
        const float glow = i < m.glow.size() ? m.glow[i] : 1.0f;
        // As the mesh shader colours an unlit pixel: vertex alpha says how much of the material's
        // colour it takes, unpainted lamps glow in their own hue.
        Vector3 albedo(v.r * (1 + (c.r - 1) * v.a), v.g * (1 + (c.g - 1) * v.a), v.b * (1 + (c.b - 1) * v.a));
        Vector3 tint(1.0f);
        if (v.a < 0.5f) tint = Vector3(v.r, v.g, v.b) / std::max(std::max(v.r, std::max(v.g, v.b)), 1e-3f);
        const Vector3 col = albedo + Vector3(e.r, e.g, e.b) * es * tint * glow;
        batchVerts_.push_back({{p.x, p.y, p.z}, {0, 0}, {col.x, col.y, col.z, c.a}});
    }
    // A mirrored mesh winds the other way round on screen.
    const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        batchIdx_.push_back(base + m.indices[t]);
        batchIdx_.push_back(base + m.indices[t + (mirrored ? 2 : 1)]);
        batchIdx_.push_back(base + m.indices[t + (mirrored ? 1 : 2)]);
    }
}

void GlBackend::FlushBatch() {
    if (batchVerts_.empty()) return;
    SpriteProgram* p = BakedProgramFor(fog_);
    if (p) {
        Use(p->id);
        PrepareView(*p, batchAdditive_);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, batchAdditive_ ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        if (batchAdditive_) glDisable(GL_CULL_FACE);
        glBindVertexArray(spriteVao_);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchVerts_.size() * sizeof(SpriteVertex)),
                     batchVerts_.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchIdx_.size() * sizeof(GLuint)),
                     batchIdx_.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batchIdx_.size()), GL_UNSIGNED_INT, nullptr);
        if (batchAdditive_) glEnable(GL_CULL_FACE);
    }
    batchVerts_.clear();
    batchIdx_.clear();
}

void GlBackend::EndOpaque() {
    FlushBatch();
    if (!skyPending_) return;
    skyPending_ = false;
    DrawSky(view_, lights_);
    glEnable(GL_CULL_FACE);
}

void GlBackend::DrawSprites(const std::vector<Sprite>& sprites, BlendMode blend) {
    FlushBatch();
    if (sprites.empty()) return;
    SpriteProgram* p = SpriteProgramFor(fog_);
    if (!p) return;
    verts_.clear();
    idx_.clear();
    static const float uv[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Sprite& s : sprites) {
        GLuint base = static_cast<GLuint>(verts_.size());
        for (int k = 0; k < 4; ++k)
            verts_.push_back({{s.corner[k].x, s.corner[k].y, s.corner[k].z},
                              {uv[k][0], uv[k][1]},
                              {s.color.r, s.color.g, s.color.b, s.color.a}});
        idx_.insert(idx_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    Use(p->id);
    PrepareView(*p, blend == BlendMode::Additive);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(SpriteVertex)),
                 verts_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx_.size() * sizeof(GLuint)), idx_.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx_.size()), GL_UNSIGNED_INT, nullptr);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlBackend::EndFrame() {
    FlushBatch();
    // The scene's framebuffer lets go here, which sends it to be drawn; the stretch samples it, and
    // so waits for it, when the frame is composed.
    if (scaled_) {
        scaled_ = false;
        stretchPending_ = true;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glFlush();
    }
    // Leave a plain state for the UI pass that follows.
    glBindVertexArray(0);
    glUseProgram(0);
    currentProgram_ = 0;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, width_, height_);
}

void GlBackend::Compose() {
    if (!stretchPending_) return;
    stretchPending_ = false;
    StretchScene();
    glBindVertexArray(0);
    glUseProgram(0);
    currentProgram_ = 0;
}

bool GlBackend::AddsNothing(const Material& mat) {
    if (!mat.transparent()) return false;
    const Color c = mat.color();
    if (mat.blend != BlendMode::Additive) return c.a == 0;
    const Color e = mat.emissionColor();
    const float es = mat.emissionStrength();
    return mat.unlit && c.r == 0 && c.g == 0 && c.b == 0 && e.r * es == 0 && e.g * es == 0 && e.b * es == 0;
}

void GlBackend::Use(GLuint program) {
    if (program == currentProgram_) return;
    glUseProgram(program);
    currentProgram_ = program;
}

bool GlBackend::PrepareView(ViewProgram& p, bool additive) {
    const bool fresh = p.view != viewSerial_;
    if (fresh) {
        p.view = viewSerial_;
        p.fogBlack = -1;
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &view_.viewProj[0][0]);
        glUniform3f(p.cameraPos, view_.position.x, view_.position.y, view_.position.z);
        glUniform4f(p.fog, static_cast<float>(fog_), RenderSettings::fogStartDistance,
                    RenderSettings::fogEndDistance, RenderSettings::fogDensity);
    }
    if (p.fogBlack != (additive ? 1 : 0)) {
        p.fogBlack = additive ? 1 : 0;
        const Color& fc = additive ? Color(0, 0, 0, 1) : RenderSettings::fogColor;
        glUniform3f(p.fogColor, fc.r, fc.g, fc.b);
    }
    return fresh;
}

void GlBackend::DrawSky(const ViewData& v, const LightData& l) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    Use(sky_);
    Matrix4 inv = glm::inverse(v.viewProj);
    glUniformMatrix4fv(ku_.invViewProj, 1, GL_FALSE, &inv[0][0]);
    glUniform3f(ku_.cameraPos, v.position.x, v.position.y, v.position.z);
    const Color& sky = RenderSettings::skyColor;
    const Color& hor = RenderSettings::fog ? RenderSettings::fogColor : RenderSettings::skyColor;
    glUniform3f(ku_.sky, sky.r, sky.g, sky.b);
    glUniform3f(ku_.horizon, hor.r, hor.g, hor.b);
    glUniform3f(ku_.sunDir, l.sunDirection.x, l.sunDirection.y, l.sunDirection.z);
    glUniform3f(ku_.sunColor, l.sunColor.r, l.sunColor.g, l.sunColor.b);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

bool GlBackend::Upload(const Mesh& m) {
    if (m.gpu.vao && m.gpu.version == m.version()) return true;
    if (m.vertices.empty() || m.indices.empty()) return false;
    std::vector<GpuVertex> v(m.vertices.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const Vector3& p = m.vertices[i];
        Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3(0, 1, 0);
        Color c = i < m.colors.size() ? m.colors[i] : Color::White();
        v[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}, i < m.glow.size() ? m.glow[i] : 1.0f};
    }
    if (!m.gpu.vao) {
        glGenVertexArrays(1, &m.gpu.vao);
        glGenBuffers(1, &m.gpu.vbo);
        glGenBuffers(1, &m.gpu.ibo);
        Uploaded().insert(&m);
    }
    glBindVertexArray(m.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(GpuVertex)), v.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), (void*)offsetof(GpuVertex, pos));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), (void*)offsetof(GpuVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), (void*)offsetof(GpuVertex, color));
    // Meshes without glow data glow all over (a constant attribute of 1).
    if (m.glow.empty())
        glDisableVertexAttribArray(3);
    else {
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), (void*)offsetof(GpuVertex, glow));
    }
    m.gpu.version = m.version();
    return true;
}

Backend* CreateGlBackend() {
    auto b = std::make_unique<GlBackend>();
    if (!b->Init()) return nullptr;
    return b.release();
}

}  // namespace render
