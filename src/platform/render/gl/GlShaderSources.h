#pragma once
// The GLSL bodies of the renderer's programs, written to the subset desktop GL 3.3 core and GL ES
// 3.0 share; GlProgram puts the #version line in front. Attribute locations here are the ones
// GlResources and GlShadowPass point their buffers at: change both together.
namespace Kiln::GlShaderSources {

// Lit, fogged, shadow-receiving meshes; instanced (model, colour, normal matrix per instance).
extern const char* const MeshVertex;
extern const char* const MeshFragment;
// Depth only, from the light; the same instance layout as the meshes.
extern const char* const ShadowVertex;
extern const char* const ShadowFragment;
// Camera-facing soft discs.
extern const char* const ParticleVertex;
extern const char* const ParticleFragment;
// Screen-space quads: shapes by signed distance, glyphs from the atlas, linear and radial fills.
extern const char* const UiVertex;
extern const char* const UiFragment;

} // namespace Kiln::GlShaderSources
