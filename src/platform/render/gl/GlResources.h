#pragma once
// The GL objects the renderer draws with for its whole life: the programs and their uniform
// locations, the unit meshes (kept on the CPU, written out into the world each frame: see
// GlInstances.h), the streaming vertex buffers and the glyph atlas texture. Made once by Create, deleted with the
// object; both need a current GL context. The shadow map and the offscreen target have owners of their own
// (GlShadowPass, GlFrameTarget).
#include "render/PrimitiveMesh.h"
#include "render/gl/GlInstances.h"
#include "render/gl/GlProgram.h"

#include "render/gl/GlApi.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Kiln {

struct GlyphAtlas;

struct GlResources {
    GlResources() = default;
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    // Compiles the programs and uploads the meshes; false with the reason when the context cannot
    // run them.
    bool Create(std::string& error);

    // Uploads the atlas when it is another one or has changed since the last upload; an empty or
    // inconsistent atlas keeps the texture as it is.
    void UploadAtlas(const GlyphAtlas* atlas);

    // Points the bound mesh vertex array's attributes at LitVertex `first` of meshVertices.
    void PointLitVertices(std::size_t first) const;

    // Makes the shared quad index buffer hold at least `quads` quads (QuadTriangles for each four
    // vertices). It is bound to the particle and UI vertex arrays.
    void ReserveQuads(std::size_t quads);

    std::array<MeshData, MeshKindCount> unitMeshes {};

    GlProgram meshProgram, particleProgram, uiProgram;
    // The UI's shaders for whole glyphs alone and for plain shapes shown whole (GlRenderer::DrawUi).
    GlProgram uiGlyphProgram, uiPlainProgram;
    struct {
        GLint viewProjection, lightViewProjection, normalOffset, lightDirection, lightColor, ambient, cameraPosition,
            cameraForward, fogColor, fog, shadowStrength, shadowHalfExtent, shadowMap, flat;
    } mesh {};
    struct {
        GLint viewProjection, cameraRight, cameraUp;
    } particle {};
    GLint uiScreenSize = -1, uiAtlas = -1;
    GLint uiGlyphScreenSize = -1, uiGlyphAtlas = -1;
    GLint uiPlainScreenSize = -1;

    // Streaming buffers; the byte counts are their current capacities.
    GLuint meshVao = 0, meshVertices = 0, meshIndices = 0;
    std::size_t meshVertexBytes = 0, meshIndexBytes = 0;
    GLuint particleVao = 0, particleVertices = 0;
    std::size_t particleBytes = 0;
    GLuint uiVao = 0, uiVertices = 0;
    std::size_t uiBytes = 0;
    GLuint quadIndices = 0;
    std::size_t quadCapacity = 0; // quads the index buffer holds

    GLuint atlasTexture = 0;
    const GlyphAtlas* atlasSource = nullptr;
    std::uint32_t atlasVersion = 0;
    int atlasWidth = 0, atlasHeight = 0;
};

} // namespace Kiln
