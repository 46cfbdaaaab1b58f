/*
 * Builds the GL state the renderer draws with and keeps two parts of it current: the shared quad
 * index buffer and the glyph atlas texture. Create must succeed before the rest is used; it
 * compiles the programs first, so a shader failure leaves no buffers or textures behind. Each
 * vertex array then records its attribute layout and index buffer, so drawing needs little more
 * than a bind. Quad storage grows through ReserveQuads, while UploadAtlas compares source, version
 * and size to send pixels only when they differ.
 */
#include "render/gl/GlResources.h"

#include "render/DrawList.h"
#include "render/PrimitiveMesh.h"
#include "render/gl/GlBuffers.h"
#include "render/gl/GlShaderSources.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Kiln {

// GL ignores the name 0 in these delete calls, so an object whose Create failed early or never ran
// needs no special case here.
GlResources::~GlResources()
{
    const GLuint buffers[] = { meshVertices, meshIndices, particleVertices, uiVertices, quadIndices };
    glDeleteBuffers(5, buffers);
    const GLuint arrays[] = { meshVao, particleVao, uiVao };
    glDeleteVertexArrays(3, arrays);
    glDeleteTextures(1, &atlasTexture);
}

bool GlResources::Create(std::string& error)
{
    namespace Src = GlShaderSources;
    if (!meshProgram.Build("mesh", Src::MeshVertex, Src::MeshFragment, error)
        || !particleProgram.Build("particle", Src::ParticleVertex, Src::ParticleFragment, error)
        || !uiProgram.Build("ui", Src::UiVertex, Src::UiFragment, error))
        return false;
    // The define has to come before the body for its #ifdef tests to see it. Both variants keep
    // the full UI vertex shader, so all three UI programs read the same vertex array.
    const std::string glyphFragment = std::string("#define UI_GLYPHS\n") + Src::UiFragment;
    const std::string plainFragment = std::string("#define UI_PLAIN\n") + Src::UiFragment;
    if (!uiGlyphProgram.Build("ui glyphs", Src::UiVertex, glyphFragment.c_str(), error)
        || !uiPlainProgram.Build("ui plain shapes", Src::UiVertex, plainFragment.c_str(), error))
        return false;

    const GlProgram& mp = meshProgram;
    // Filled by position, so the order must follow the struct's members in the header. All of them
    // are GLint, and a swapped pair would compile and silently set the wrong uniform.
    mesh = { mp.Uniform("uViewProjection"), mp.Uniform("uLightViewProjection"), mp.Uniform("uNormalOffset"),
        mp.Uniform("uLightDirection"), mp.Uniform("uLightColor"), mp.Uniform("uAmbient"), mp.Uniform("uCameraPosition"),
        mp.Uniform("uCameraForward"), mp.Uniform("uFogColor"), mp.Uniform("uFog"), mp.Uniform("uShadowStrength"),
        mp.Uniform("uShadowHalfExtent"), mp.Uniform("uShadowMap"), mp.Uniform("uFlat") };
    particle = { particleProgram.Uniform("uViewProjection"), particleProgram.Uniform("uCameraRight"),
        particleProgram.Uniform("uCameraUp") };
    uiScreenSize = uiProgram.Uniform("uScreenSize");
    uiAtlas = uiProgram.Uniform("uAtlas");
    uiGlyphScreenSize = uiGlyphProgram.Uniform("uScreenSize");
    uiGlyphAtlas = uiGlyphProgram.Uniform("uAtlas");
    // No atlas location is kept for this program: UI_PLAIN removes the only texture read from the
    // fragment shader.
    uiPlainScreenSize = uiPlainProgram.Uniform("uScreenSize");

    // Unit meshes, written out into the world each frame into one vertex buffer.
    for (int k = 0; k < MeshKindCount; ++k)
        unitMeshes[static_cast<std::size_t>(k)] = BuildPrimitiveMesh(static_cast<MeshKind>(k));
    glGenVertexArrays(1, &meshVao);
    glGenBuffers(1, &meshVertices);
    glGenBuffers(1, &meshIndices);
    glBindVertexArray(meshVao);
    glBindBuffer(GL_ARRAY_BUFFER, meshVertices);
    // The element buffer binding is stored in the bound vertex array, but the GL_ARRAY_BUFFER
    // binding is not: each attribute call captures the buffer bound at that moment. The vertex
    // array must therefore be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIndices);
    VertexAttribute(0, 3, sizeof(LitVertex), offsetof(LitVertex, position));
    VertexAttribute(1, 3, sizeof(LitVertex), offsetof(LitVertex, normal));
    glEnableVertexAttribArray(2);
    // Colour is four bytes, normalised so that 255 reaches the shader as 1.0.
    glVertexAttribPointer(
        2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(LitVertex), reinterpret_cast<const void*>(offsetof(LitVertex, color)));

    // Particles and UI: four vertices a quad (GlInstances.h), drawn through one index buffer.
    glGenBuffers(1, &quadIndices);
    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleVertices);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
    VertexAttribute(0, 2, sizeof(ParticleVertex), offsetof(ParticleVertex, corner));
    // Four floats are read from position onwards, so the value after its three coordinates arrives
    // as aCentreSize.w, the particle's size.
    VertexAttribute(
        1, 4, sizeof(ParticleVertex), offsetof(ParticleVertex, particle) + offsetof(ParticleDraw, position));
    VertexAttribute(2, 4, sizeof(ParticleVertex), offsetof(ParticleVertex, particle) + offsetof(ParticleDraw, color));

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVertices);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
    VertexAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, corner));
    VertexAttribute(1, 4, sizeof(UiVertex), offsetof(UiVertex, quad) + offsetof(UiInstance, rect));
    VertexAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, quad) + offsetof(UiInstance, uv));
    VertexAttribute(3, 4, sizeof(UiVertex), offsetof(UiVertex, quad) + offsetof(UiInstance, color));
    VertexAttribute(4, 4, sizeof(UiVertex), offsetof(UiVertex, quad) + offsetof(UiInstance, params));
    VertexAttribute(5, 2, sizeof(UiVertex), offsetof(UiVertex, quad) + offsetof(UiInstance, extra));
    glBindVertexArray(0);
    ReserveQuads(1024);

    // The glyph atlas starts as one empty texel so the sampler is always valid.
    glGenTextures(1, &atlasTexture);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    const std::uint8_t blank = 0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    // The default minifying filter expects mipmaps. With level 0 alone the texture would be
    // incomplete, so a filter without mipmaps is required.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

// Moving the attribute base lets 16-bit indices, which reach only 65536 vertices, address a later
// stretch of a larger buffer. With first = 70000, index 0 fetches vertex 70000. The offsets are
// written into whichever vertex array is bound, so the mesh one must be.
void GlResources::PointLitVertices(std::size_t first) const
{
    glBindBuffer(GL_ARRAY_BUFFER, meshVertices);
    const std::size_t base = first * sizeof(LitVertex);
    VertexAttribute(0, 3, sizeof(LitVertex), base + offsetof(LitVertex, position));
    VertexAttribute(1, 3, sizeof(LitVertex), base + offsetof(LitVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(LitVertex),
        reinterpret_cast<const void*>(base + offsetof(LitVertex, color)));
}

void GlResources::ReserveQuads(std::size_t quads)
{
    if (quads <= quadCapacity)
        return;
    // At least doubling keeps rebuilds rare: from 1024, a request for 1025 gives 2048, and one for
    // 5000 gives 5000. Every index is regenerated because glBufferData replaces the whole store;
    // quad 3 uses vertices 12 to 15.
    quadCapacity = std::max(quads, quadCapacity * 2);
    std::vector<GLuint> indices(quadCapacity * 6);
    for (std::size_t q = 0; q < quadCapacity; ++q)
        for (std::size_t i = 0; i < 6; ++i)
            indices[q * 6 + i] = static_cast<GLuint>(q * 4 + QuadTriangles[i]);
    // The buffer is part of both vertex arrays' state; filling it needs either bound.
    glBindVertexArray(uiVao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
        GL_STATIC_DRAW);
    // No vertex array is left bound after growth, so callers must bind theirs after reserving, not
    // before.
    glBindVertexArray(0);
}

void GlResources::UploadAtlas(const GlyphAtlas* atlas)
{
    if (!atlas || atlas->width <= 0 || atlas->height <= 0
        || atlas->pixels.size() < static_cast<std::size_t>(atlas->width) * static_cast<std::size_t>(atlas->height))
        return;
    // Pixels changed in place are noticed only through a new version number.
    if (atlas == atlasSource && atlas->version == atlasVersion)
        return;
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    // Rows are tightly packed single bytes. Under the default alignment of 4, a 5-texel row would
    // be read as 8 bytes and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The recorded size starts at 0 by 0, so the first real atlas always replaces the blank
    // texel's storage; later ones of equal size reuse it.
    if (atlas->width != atlasWidth || atlas->height != atlasHeight)
        glTexImage2D(
            GL_TEXTURE_2D, 0, GL_R8, atlas->width, atlas->height, 0, GL_RED, GL_UNSIGNED_BYTE, atlas->pixels.data());
    else
        glTexSubImage2D(
            GL_TEXTURE_2D, 0, 0, 0, atlas->width, atlas->height, GL_RED, GL_UNSIGNED_BYTE, atlas->pixels.data());
    atlasSource = atlas;
    atlasVersion = atlas->version;
    atlasWidth = atlas->width;
    atlasHeight = atlas->height;
}

} // namespace Kiln
