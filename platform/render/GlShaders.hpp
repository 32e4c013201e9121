#pragma once
// The OpenGL backend's shaders, in GLSL 3.30: meshes, sprites (particles and blob shadows) and the
// sky. The mesh and sprite fragment shaders are built with WithDefines.
#include <string>

namespace render::gl_shaders {

extern const char* const kMeshVs;
extern const char* const kMeshFs;
extern const char* const kSpriteVs;
extern const char* const kSpriteFs;
extern const char* const kBakedFs;
extern const char* const kSkyVs;
extern const char* const kSkyFs;
extern const char* const kStretchVs;
extern const char* const kStretchFs;

// A fragment shader's full source: the lamp count, how many of those lamps are spots, the fog mode
// (as FogCode numbers it) and the lit switch first, then the fog function, then body.
std::string WithDefines(const char* body, int lights, int spots, int fog, bool unlit);

// Compiles and links a program; 0 with the driver's log in err when either stage or the link fails.
unsigned Link(const char* vs, const char* fs, std::string& err);

}  // namespace render::gl_shaders
