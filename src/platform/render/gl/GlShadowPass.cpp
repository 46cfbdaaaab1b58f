#include "render/gl/GlShadowPass.h"

#include "math/Math.h"
#include "render/gl/GlBuffers.h"
#include "render/gl/GlResources.h"
#include "render/gl/GlShaderSources.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace Kiln {

GlShadowPass::~GlShadowPass()
{
    glDeleteTextures(1, &_texture);
    glDeleteFramebuffers(1, &_framebuffer);
}

bool GlShadowPass::Create(std::string& error)
{
    if (!_program.Build("shadow", GlShaderSources::ShadowVertex, GlShaderSources::ShadowFragment, error))
        return false;
    _lightViewProjectionUniform = _program.Uniform("uLightViewProjection");

    // A depth texture compared in the sampler (hardware filtering of the comparison). 16 bits
    // resolve the light's depth range (fitted to the casters, some tens of units) to millimetres,
    // and halve what a software rasteriser clears, writes and reads against 24.
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexImage2D(
        GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, MapSize, MapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    _ready = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

int GlShadowPass::Draw(const glm::mat4& lightViewProjection, float texel, int texelsWide, int texelsHigh,
    const std::array<GlMesh, MeshKindCount>& meshes, GLuint instanceBuffer, const MeshBatches& batches,
    GLuint frameTarget, int width, int height)
{
    texelsWide = std::clamp(texelsWide, 1, MapSize);
    texelsHigh = std::clamp(texelsHigh, 1, MapSize);
    _extent = glm::vec2(static_cast<float>(texelsWide), static_cast<float>(texelsHigh)) / static_cast<float>(MapSize);
    // Squeeze -1..1 over the drawn corner into -1..(2 * extent - 1) over the whole texture.
    glm::mat4 squeeze(1.0f);
    squeeze[0][0] = _extent.x;
    squeeze[1][1] = _extent.y;
    squeeze[3][0] = _extent.x - 1.0f;
    squeeze[3][1] = _extent.y - 1.0f;
    _lightViewProjection = squeeze * lightViewProjection;
    // A texel and a half: enough to lift a lit face clear of its own depth in the map.
    _normalOffset = texel * 1.5f;

    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, texelsWide, texelsHigh);
    // Only the corner in use is cleared; the lit pass never looks beyond it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, texelsWide, texelsHigh);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Closed meshes cast with their faces turned from the light only: a solid's shadow is the
    // same, each texel under it is written once instead of twice, and the lit faces are not in
    // the map to shadow themselves. A plane is open and casts with both sides. The offset keeps
    // what is left of self-shadowing (on planes, at grazing light) off the lit faces.
    // Outward faces are clockwise on screen, as in the lit pass.
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(_program.Id());
    glUniformMatrix4fv(_lightViewProjectionUniform, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    int drawCalls = 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(MeshKindCount); ++k) {
        const int count = batches.count[k][ShadowOnly] + batches.count[k][CasterInView];
        if (!count)
            continue;
        if (k == static_cast<std::size_t>(MeshKind::Plane))
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        glBindVertexArray(meshes[k].vao);
        BindMeshInstances(instanceBuffer, batches.first[k][ShadowOnly]);
        glDrawElementsInstanced(GL_TRIANGLES, meshes[k].indexCount, GL_UNSIGNED_SHORT, nullptr, count);
        ++drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, frameTarget);
    glViewport(0, 0, width, height);
    return drawCalls;
}

} // namespace Kiln
