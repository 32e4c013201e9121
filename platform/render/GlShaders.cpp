// The OpenGL backend's shaders, in GLSL 3.30.
#include "platform/render/GlShaders.hpp"

#include <epoxy/gl.h>

namespace render::gl_shaders {

const char* const kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGlow;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vGlow;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vColor = aColor;
    vGlow = aGlow;
    gl_Position = uViewProj * w;
}
)";

// Built once per mix of lit or unlit, lamp count, spot lamp count and fog mode that a frame needs (the
// defines come first), so a pixel does no work for lamps out of reach or fog modes not in use: a software
// renderer runs every branch of a shader for every pixel.
const char* const kMeshFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vGlow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
#if LIGHTS > 0
// The first SPOTS slots hold spot lamps, the rest point lamps, which skip the cone.
uniform vec4 uLightPos[LIGHTS];  // w: 1 / range^2
uniform vec3 uLightColor[LIGHTS];
#if SPOTS > 0
// The cone's soft edge as a dot product: xyz the way back up the cone's axis over the width of
// the soft edge (inner cosine - edge cosine), w the edge cosine over that width.
uniform vec4 uLightCone[SPOTS];
#endif
// Divisions and square roots are dear per pixel: one inverse square root per lamp.
vec3 Lamp(int i, vec3 n, bool spot) {
    vec3 d = uLightPos[i].xyz - vWorld;
    float d2 = dot(d, d);
    vec3 dl = d * inversesqrt(max(d2, 1e-8));
    float att = clamp(1.0 - d2 * uLightPos[i].w, 0.0, 1.0);
    att *= att;
#if SPOTS > 0
    if (spot) {
        float c = clamp(dot(dl, uLightCone[i].xyz) - uLightCone[i].w, 0.0, 1.0);
        att *= c * c * (3.0 - 2.0 * c);
    }
#endif
    return uLightColor[i] * (att * (0.15 + 0.85 * max(dot(n, dl), 0.0)));
}
#endif
out vec4 oColor;
void main() {
    // Vertex alpha says how much of the material's colour a surface takes (paint vs glass).
    vec3 albedo = vColor.rgb * mix(vec3(1.0), uColor.rgb, vColor.a);
    vec3 col = albedo;
#if !UNLIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = uAmbient * (0.75 + 0.25 * n.y);
    vec3 l = -uSunDir;
    float nd = max(dot(n, l), 0.0);
    light += uSunColor * nd;
    vec3 v = normalize(uCameraPos - vWorld);
    // The highlight's power 40 by squaring (a software renderer's pow is a log and an exponential).
    float h = max(dot(n, normalize(l + v)), 0.0), h8 = h * h;
    h8 *= h8;
    h8 *= h8;
    float h32 = h8 * h8;
    h32 *= h32;
    float spec = nd > 0.0 ? h32 * h8 * 0.4 : 0.0;
    vec3 extra = uSunColor * spec * (0.25 + 0.75 * vColor.a);
#if LIGHTS > 0
    for (int i = 0; i < SPOTS; ++i) light += Lamp(i, n, true);
    for (int i = SPOTS; i < LIGHTS; ++i) light += Lamp(i, n, false);
#endif
    col = albedo * light + extra;
#endif
    // Unpainted lamps glow in their own hue (red tail lights), painted surfaces in the emission's.
    vec3 tint = vColor.a < 0.5 ? vColor.rgb / max(max(vColor.r, max(vColor.g, vColor.b)), 1e-3) : vec3(1.0);
    col += uEmission * tint * vGlow;
    float f = FogFactor(vWorld);
    oColor = vec4(mix(uFogColor, col, f), uColor.a);
}
)";

const char* const kSpriteVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kSpriteFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
out vec4 oColor;
void main() {
    float r = length(vUv);
    float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
    if (a <= 0.002) discard;
    float f = FogFactor(vWorld);
    oColor = vec4(mix(uFogColor, vColor.rgb, f), a);
}
)";

// Small unlit see-through meshes (lamp glows and halos) gathered into one draw: their colours are
// worked out per vertex, as the mesh shader would per pixel, and only the fog is left.
const char* const kBakedFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
out vec4 oColor;
void main() {
    float f = FogFactor(vWorld);
    oColor = vec4(mix(uFogColor, vColor.rgb, f), vColor.a);
}
)";

// The view ray is a linear function of the screen position, so the corners' rays, interpolated,
// give each pixel's ray without a matrix product per pixel.
const char* const kSkyVs = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec4 vFar;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFs = R"(#version 330 core
in vec4 vFar;
uniform vec3 uCameraPos;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 oColor;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uCameraPos);
    float t = smoothstep(-0.05, 0.45, dir.y);
    vec3 col = mix(uHorizon, uSky, t);
    float s = max(dot(dir, -uSunDir), 0.0);
    // s^12 and s^600 by squaring: a software renderer's pow is a log and an exponential.
    float s3 = s * s * s, s12 = (s3 * s3) * (s3 * s3), s24 = s12 * s12, s48 = s24 * s24;
    float s96 = s48 * s48, s192 = s96 * s96, s384 = s192 * s192, s600 = s384 * s192 * s24;
    col += uSunColor * (s600 * 1.5 + s12 * 0.12);
    oColor = vec4(col, 1.0);
}
)";

// The scene stretched over the window: a quad sampling the scene's picture, which a software
// renderer draws for less than a scaled blit.
// The window's four corners as a triangle fan (0,0), (1,0), (1,1), (0,1): a software renderer
// takes a fan of four corners for the rectangle it is and fills it on its fast path.
const char* const kStretchVs = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(((gl_VertexID + 1) >> 1) & 1, gl_VertexID >> 1);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kStretchFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
out vec4 oColor;
void main() {
    oColor = texture(uScene, vUv);
}
)";

// How much of a pixel's own colour shows through the fog (1 near, 0 lost in it); the mesh and
// sprite shaders share it.
const char* const kFogGlsl = R"(
uniform vec3 uCameraPos;
uniform vec4 uFog;
uniform vec3 uFogColor;
float FogFactor(vec3 world) {
    float f = 1.0;
#if FOG == 1
    f = clamp((uFog.z - length(uCameraPos - world)) / max(uFog.z - uFog.y, 1e-3), 0.0, 1.0);
#elif FOG == 2
    f = exp(-uFog.w * length(uCameraPos - world));
#elif FOG == 3
    float t = uFog.w * length(uCameraPos - world);
    f = exp(-t * t);
#endif
    return f;
}
)";

std::string WithDefines(const char* body, int lights, int spots, int fog, bool unlit) {
    return "#version 330 core\n#define LIGHTS " + std::to_string(lights) + "\n#define SPOTS " +
           std::to_string(spots) + "\n#define FOG " + std::to_string(fog) + "\n#define UNLIT " +
           (unlit ? "1" : "0") + "\n" + kFogGlsl + body;
}

namespace {

GLuint Compile(GLenum type, const char* src, std::string& err) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        err = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

unsigned Link(const char* vs, const char* fs, std::string& err) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, err);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, err);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        err = log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace render::gl_shaders
