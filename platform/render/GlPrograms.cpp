// The backend's programs, each built the first time a draw needs it and kept; a program that
// failed to build is logged once and its draws are skipped.
#include <epoxy/gl.h>

#include <algorithm>

#include "platform/engine/Log.hpp"
#include "platform/render/GlBackend.hpp"
#include "platform/render/GlShaders.hpp"

namespace render {
using namespace gl_shaders;

// Returns 0 once the build has failed, and stretchFailed_ stops further tries; StretchScene then
// takes its blit path.
GLuint GlBackend::StretchProgram() {
    if (!stretch_ && !stretchFailed_) {
        std::string err;
        stretch_ = Link(kStretchVs, kStretchFs, err);
        if (!stretch_) {
            stretchFailed_ = true;
            engine::Log::Error("Renderer: shader build failed: " + err);
        }
    }
    return stretch_;
}

GlBackend::MeshProgram* GlBackend::MeshProgramFor(int lights, int spots, int fog, bool unlit) {
    // Unlit meshes need no lamps, so their count drops to 0 before spots is clamped against it,
    // and unlit requests that differ only in lamps share one program. A lit request for 2 lamps
    // and 5 spots becomes 2 and 2. lights must not be negative, or the clamp's bounds would cross.
    if (unlit) lights = 0;
    spots = std::clamp(spots, 0, lights);
    // Taken by reference, so the id or the failed mark set below is found by the next call with
    // the same key.
    MeshProgram& p = meshPrograms_[MeshKey(lights, spots, fog, unlit)];
    if (p.id) return &p;
    if (p.failed) return nullptr;
    std::string err;
    p.id = Link(kMeshVs, WithDefines(kMeshFs, lights, spots, fog, unlit).c_str(), err);
    if (!p.id) {
        p.failed = true;
        engine::Log::Error("Renderer: shader build failed: " + err);
        return nullptr;
    }
    auto L = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    // A uniform that a variant compiles out, such as uLightCone without spots, gets location -1,
    // which OpenGL ignores when a value is set.
    p.viewProj = L("uViewProj"), p.cameraPos = L("uCameraPos"), p.fog = L("uFog"),
    p.fogColor = L("uFogColor");
    p.model = L("uModel"), p.normalMat = L("uNormalMat"), p.color = L("uColor"), p.emission = L("uEmission");
    p.ambient = L("uAmbient"), p.sunDir = L("uSunDir"), p.sunColor = L("uSunColor");
    p.lightPos = L("uLightPos"), p.lightColor = L("uLightColor"), p.lightCone = L("uLightCone");
    return &p;
}

// fog indexes the array directly, so it must be one of the fog modes the array has room for.
GlBackend::SpriteProgram* GlBackend::SpriteProgramFor(int fog) {
    return PlainProgramFor(spritePrograms_[fog], kSpriteFs, fog);
}

GlBackend::SpriteProgram* GlBackend::BakedProgramFor(int fog) {
    return PlainProgramFor(bakedPrograms_[fog], kBakedFs, fog);
}

// The unlit programs (sprites and baked glows) share the sprite vertex stage and its uniforms.
GlBackend::SpriteProgram* GlBackend::PlainProgramFor(SpriteProgram& p, const char* fragment, int fog) {
    if (p.id) return &p;
    if (p.failed) return nullptr;
    std::string err;
    // These fragment shaders test only FOG; the lamp and unlit defines are filled in because
    // WithDefines writes them for every body.
    p.id = Link(kSpriteVs, WithDefines(fragment, 0, 0, fog, true).c_str(), err);
    if (!p.id) {
        p.failed = true;
        engine::Log::Error("Renderer: shader build failed: " + err);
        return nullptr;
    }
    p.viewProj = glGetUniformLocation(p.id, "uViewProj");
    p.cameraPos = glGetUniformLocation(p.id, "uCameraPos");
    p.fog = glGetUniformLocation(p.id, "uFog");
    p.fogColor = glGetUniformLocation(p.id, "uFogColor");
    return &p;
}

}  // namespace render
