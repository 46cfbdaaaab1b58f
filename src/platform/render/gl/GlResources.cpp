#include "render/gl/GlResources.h"

#include "render/DrawList.h"
#include "render/PrimitiveMesh.h"
#include "render/gl/GlBuffers.h"
#include "render/gl/GlShaderSources.h"

namespace Kiln {

GlResources::~GlResources()
{
    for (GlMesh& m : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    const GLuint buffers[] = { meshInstances, particleCorners, particleInstances, uiCorners, uiInstances };
    glDeleteBuffers(5, buffers);
    const GLuint arrays[] = { particleVao, uiVao };
    glDeleteVertexArrays(2, arrays);
    glDeleteTextures(1, &atlasTexture);
}

bool GlResources::Create(std::string& error)
{
    namespace Src = GlShaderSources;
    if (!meshProgram.Build("mesh", Src::MeshVertex, Src::MeshFragment, error)
        || !particleProgram.Build("particle", Src::ParticleVertex, Src::ParticleFragment, error)
        || !uiProgram.Build("ui", Src::UiVertex, Src::UiFragment, error))
        return false;

    const GlProgram& mp = meshProgram;
    mesh = { mp.Uniform("uViewProjection"), mp.Uniform("uLightViewProjection"), mp.Uniform("uNormalOffset"),
        mp.Uniform("uLightDirection"), mp.Uniform("uLightColor"), mp.Uniform("uAmbient"), mp.Uniform("uCameraPosition"),
        mp.Uniform("uCameraForward"), mp.Uniform("uFogColor"), mp.Uniform("uFog"), mp.Uniform("uShadowStrength"),
        mp.Uniform("uShadowExtent"), mp.Uniform("uShadowMap") };
    particle = { particleProgram.Uniform("uViewProjection"), particleProgram.Uniform("uCameraRight"),
        particleProgram.Uniform("uCameraUp") };
    uiScreenSize = uiProgram.Uniform("uScreenSize");
    uiAtlas = uiProgram.Uniform("uAtlas");

    // Unit meshes, one vertex array each; the instance attributes are pointed per draw.
    glGenBuffers(1, &meshInstances);
    for (int k = 0; k < MeshKindCount; ++k) {
        const MeshData data = BuildPrimitiveMesh(static_cast<MeshKind>(k));
        GlMesh& m = meshes[static_cast<std::size_t>(k)];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertices);
        glGenBuffers(1, &m.indices);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
            data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
            reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(
            1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
            data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
    }

    // Particles: a centred unit square per instance.
    const float particleCornerData[] = { -0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f };
    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleCorners);
    glGenBuffers(1, &particleInstances);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(particleCornerData), particleCornerData, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances);
    InstanceAttribute(1, 4, sizeof(ParticleDraw), offsetof(ParticleDraw, position));
    InstanceAttribute(2, 4, sizeof(ParticleDraw), offsetof(ParticleDraw, color));

    // UI: a 0..1 square per instance, placed by its rectangle.
    const float uiCornerData[] = { 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f };
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiCorners);
    glGenBuffers(1, &uiInstances);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(uiCornerData), uiCornerData, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, uiInstances);
    InstanceAttribute(1, 4, sizeof(UiInstance), offsetof(UiInstance, rect));
    InstanceAttribute(2, 4, sizeof(UiInstance), offsetof(UiInstance, uv));
    InstanceAttribute(3, 4, sizeof(UiInstance), offsetof(UiInstance, color));
    InstanceAttribute(4, 4, sizeof(UiInstance), offsetof(UiInstance, params));
    InstanceAttribute(5, 2, sizeof(UiInstance), offsetof(UiInstance, extra));
    glBindVertexArray(0);

    // The glyph atlas starts as one empty texel so the sampler is always valid.
    glGenTextures(1, &atlasTexture);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    const std::uint8_t blank = 0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void GlResources::UploadAtlas(const GlyphAtlas* atlas)
{
    if (!atlas || atlas->width <= 0 || atlas->height <= 0
        || atlas->pixels.size() < static_cast<std::size_t>(atlas->width) * static_cast<std::size_t>(atlas->height))
        return;
    if (atlas == atlasSource && atlas->version == atlasVersion)
        return;
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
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
