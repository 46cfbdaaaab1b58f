/*
 * Renders shadow casters into a depth texture from the light's side and keeps the matrix and
 * offset needed to look it up. Create makes the program, texture and framebuffer; Draw then fits
 * an orthographic box around the visible region, stores the results and issues one instanced draw
 * per non-empty mesh kind. The stored matrix and offset belong to the map's current contents, so
 * they should be read after Draw and before the next one.
 */
#include "render/gl/GlShadowPass.h"

#include "math/Math.h"
#include "render/DrawList.h"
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

    // A depth texture compared in the sampler (hardware filtering of the comparison).
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexImage2D(
        GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, MapSize, MapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // The default minification filter expects mipmaps. Only level 0 exists, so without this
    // setting the texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
    // There is no colour attachment, so drawing and reading colour are both switched off;
    // otherwise desktop GL 3.3 may report the framebuffer as incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    _ready = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

int GlShadowPass::Draw(const DrawList& list, float cameraNear, float cameraFar,
    const std::array<GlMesh, MeshKindCount>& meshes, GLuint instanceBuffer, const MeshBatches& batches,
    GLuint frameTarget, int width, int height)
{
    // The light's box holds a sphere around the stretch of view frustum that receives shadows, so
    // it keeps its size as the camera turns; its origin is snapped to whole texels so edges do not
    // crawl as the camera moves.
    const glm::mat4 inverseViewProjection = glm::inverse(list.projection * list.view);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. With a far plane of 200 this gives 60, and the far corners are pulled in to 0.3 of
    // their rays; with a far plane of 40 it gives 40 and they stay put.
    const float receiveFar = std::clamp(Distance, cameraNear * 2.0f, std::max(cameraFar, cameraNear * 2.0f));
    std::array<Vector3, 8> corners {};
    int n = 0;
    for (float x : { -1.0f, 1.0f })
        for (float y : { -1.0f, 1.0f }) {
            const glm::vec4 nearH = inverseViewProjection * glm::vec4(x, y, -1.0f, 1.0f);
            const glm::vec4 farH = inverseViewProjection * glm::vec4(x, y, 1.0f, 1.0f);
            const Vector3 nearPoint = Vector3(nearH) / nearH.w;
            const Vector3 farPoint = Vector3(farH) / farH.w;
            corners[static_cast<std::size_t>(n++)] = nearPoint;
            // Depth grows linearly along a ray from the eye.
            corners[static_cast<std::size_t>(n++)]
                = list.cameraPosition + (farPoint - list.cameraPosition) * (receiveFar / cameraFar);
        }
    Vector3 centre(0.0f);
    for (const Vector3& c : corners)
        centre += c;
    centre /= static_cast<float>(corners.size());
    float radius = 0.0f;
    for (const Vector3& c : corners)
        radius = std::max(radius, glm::length(c - centre));
    // Rounding up absorbs small floating-point differences between frames, which would otherwise
    // change the texel size and undo the snapping below.
    radius = std::ceil(radius);

    Vector3 direction = list.lightDirection;
    direction = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vector3(0.0f, -1.0f, 0.0f);
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // light uses another axis.
    const Vector3 up = std::abs(direction.y) > 0.99f ? Math::Forward : Math::Up;
    const float depth = 2.0f * radius + CasterReach;
    // With radius 42 the eye stands 82 units from the centre and the depth range is 124: the first
    // 40 are for casters ahead of the sphere, the other 84 span the sphere itself.
    const glm::mat4 lightView = glm::lookAtLH(centre - direction * (radius + CasterReach), centre, up);
    glm::mat4 lightProjection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, depth);
    glm::vec4 origin = lightProjection * lightView * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const float halfSize = MapSize * 0.5f;
    // Clip units times 1024 are texels: an origin x of 0.3001 is texel 307.30, rounds to 307, and
    // shifts the projection by about -0.0003.
    const glm::vec2 snapped = glm::round(glm::vec2(origin) * halfSize) / halfSize;
    lightProjection[3][0] += snapped.x - origin.x;
    lightProjection[3][1] += snapped.y - origin.y;
    _lightViewProjection = lightProjection * lightView;
    // One and a half texels in world units; radius 42 gives about 0.06.
    _normalOffset = 2.0f * radius / MapSize * 1.5f;

    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, MapSize, MapSize);
    // Clearing and drawing both need depth writes enabled on entry, since the mask is not set
    // here.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides cast, so open planes and thin boxes still throw a shadow; the offset keeps the
    // lit faces from shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(_program.Id());
    glUniformMatrix4fv(_lightViewProjectionUniform, 1, GL_FALSE, glm::value_ptr(_lightViewProjection));
    int drawCalls = 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(MeshKindCount); ++k) {
        const int count = batches.count[k][OpaqueCaster];
        if (!count)
            continue;
        glBindVertexArray(meshes[k].vao);
        // The draw call takes no first instance, so the batch's start goes in through this bind,
        // after the vertex array that records attribute pointers.
        BindMeshInstances(instanceBuffer, batches.first[k][OpaqueCaster]);
        glDrawElementsInstanced(GL_TRIANGLES, meshes[k].indexCount, GL_UNSIGNED_SHORT, nullptr, count);
        ++drawCalls;
    }
    // Only the polygon offset, framebuffer and viewport are put back. Culling stays off and the
    // program stays bound, so later passes must set their own.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, frameTarget);
    glViewport(0, 0, width, height);
    return drawCalls;
}

} // namespace Kiln
