#include "render/gl/GlRenderer.h"

#include "core/Engine.h"
#include "render/Bounds.h"
#include "render/Camera.h"
#include "render/Frustum.h"
#include "render/RenderWorld.h"
#include "render/ShadowVolume.h"
#include "render/gl/GlBuffers.h"
#include "render/gl/GlFrameTarget.h"
#include "render/gl/GlInstances.h"
#include "render/gl/GlResources.h"
#include "render/gl/GlShadowPass.h"
#include "scene/Transform.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include "render/gl/GlApi.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

namespace Kiln {
namespace {

// Fog towards the clear colour by depth along the view (world units), so the far edge of the city
// fades instead of cutting off.
constexpr float FogStart = 90.0f;
constexpr float FogEnd = 220.0f;

// Silhouettes are drawn this far towards the camera (world units), so a mesh that only dips into
// what is under it (a shoe into the pavement mid-stride) does not show one.
constexpr float SilhouettePull = 0.25f;

// What the lit pass does with a draw list mesh (the groups vector holds it). Followed meshes are
// opaque ones with a silhouette, drawn after the rest.
enum MeshGroup : std::int8_t { Culled = -1, Opaque = 0, Translucent = 1, Followed = 2 };

// Whether the segment from `from` to `to` passes through the box at `center` reaching `extents`.
bool SegmentCrossesBox(const Vector3& from, const Vector3& to, const Vector3& center, const Vector3& extents)
{
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float start = from[axis] - center[axis];
        const float along = to[axis] - from[axis];
        if (std::abs(along) < 1e-9f) {
            if (std::abs(start) > extents[axis])
                return false;
            continue;
        }
        float t0 = (-extents[axis] - start) / along;
        float t1 = (extents[axis] - start) / along;
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}

// Whether `occluder` can hide any part of `target` from `eye`: it meets the cone from the eye to
// the target's box. Tested as the segment to the target's centre through the occluder grown by
// the target's extents, which holds that cone (and a little more): never a miss, seldom a false
// alarm.
bool CanHide(const Vector3& eye, const Bounds& target, const Bounds& occluder)
{
    return SegmentCrossesBox(eye, target.center, occluder.center, occluder.extents + target.extents);
}

std::uint8_t Unorm8(float value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

struct GlRenderer::Gpu {
    GlResources resources;
    GlShadowPass shadow;
    GlFrameTarget target;
    GLuint frameTarget = 0; // what this frame draws into: 0 (the window) or the offscreen target

    // Per frame, capacity kept between frames.
    std::vector<Bounds> bounds; // of each draw list mesh
    std::vector<std::int8_t> groups; // MeshGroup of each draw list mesh
    std::vector<float> keys; // of each draw list mesh: opaque ones are drawn by it, smallest first
    std::vector<int> order; // draw list index of each mesh drawn, in drawing order
    std::vector<ShadowCaster> casters; // caught by the shadow volume
    ShadowVolume shadowVolume;
    std::vector<LitVertex> vertices; // of the meshes drawn, in the world, their faces turned to the camera
    FacingScratch facing;
    std::vector<std::uint16_t> indices; // opaque, followed, silhouettes, translucent: each in runs of its own
    std::vector<MeshRun> runs;
    // The first run of each: opaque meshes start at 0.
    std::size_t followedRun = 0, silhouetteRun = 0, translucentRun = 0;
    std::vector<UiVertex> ui;
    std::vector<ParticleVertex> particles;

    float cameraNear = 0.3f, cameraFar = 1000.0f;
    std::chrono::steady_clock::time_point lap; // pass timing: when the last pass was finished
    GLuint shadedQuery = 0; // pass timing: counts the opaque pass's shaded fragments

    ~Gpu()
    {
        if (shadedQuery)
            glDeleteQueries(1, &shadedQuery);
    }
};

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() = default;

bool GlRenderer::Initialize(std::string& error)
{
    _initialized = false;
    _gpu = std::make_unique<Gpu>();
    Gpu& g = *_gpu;
    if (!g.resources.Create(error) || !g.shadow.Create(error)) {
        _gpu.reset();
        return false;
    }

    g.bounds.reserve(1024);
    g.groups.reserve(1024);
    g.keys.reserve(1024);
    g.order.reserve(1024);
    g.casters.reserve(1024);
    g.vertices.reserve(16384);
    g.indices.reserve(32768);
    g.runs.reserve(16);
    g.ui.reserve(512 * 4);
    g.particles.reserve(1024 * 4);
    _list.meshes.reserve(1024);
    _list.particles.reserve(1024);
    _list.ui.reserve(512);

    const GLenum glError = glGetError();
    if (glError != GL_NO_ERROR) {
        error = "GL error " + std::to_string(glError) + " while setting up the renderer";
        _gpu.reset();
        return false;
    }
    _initialized = true;
    return true;
}

int GlRenderer::MaxFrameSide()
{
    GLint viewport[2] = { 0, 0 };
    GLint renderbuffer = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    // The smallest positive limit wins and zeros are skipped: a 16384 x 16384 viewport with
    // renderbuffers up to 8192 gives 8192.
    int limit = 0;
    for (GLint value : { viewport[0], viewport[1], renderbuffer })
        if (value > 0)
            limit = limit > 0 ? std::min(limit, static_cast<int>(value)) : static_cast<int>(value);
    return limit;
}

void GlRenderer::Render(Engine& engine)
{
    _drawCalls = 0;
    _trianglesDrawn = 0;
    if (!_initialized)
        return;
    Gpu& g = *_gpu;
    RenderWorld& world = engine.Render();

    // Gather: camera first (sources may read the view, e.g. for billboards), then every source.
    _list.Clear();
    _list.atlas = nullptr;
    _width = std::max(world.ScreenWidth(), 1);
    _height = std::max(world.ScreenHeight(), 1);
    const Camera* camera = world.MainCamera();
    _hasCamera = camera != nullptr;
    if (camera) {
        _list.view = camera->ViewMatrix();
        _list.projection = camera->ProjectionMatrix();
        _list.cameraPosition = camera->Transform().Position();
        g.cameraNear = camera->NearClipPlane();
        g.cameraFar = camera->FarClipPlane();
    }
    const Lighting& lighting = world.Lighting();
    _list.lightDirection = lighting.lightDirection;
    _list.lightColor = lighting.lightColor;
    _list.ambient = lighting.ambient;
    _list.clearColor = lighting.clearColor;
    world.Collect(_list);

    _passTimes = {};
    if (_passTiming) {
        glFinish();
        g.lap = std::chrono::steady_clock::now();
    }
    g.frameTarget = FrameTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, g.frameTarget);
    glViewport(0, 0, _width, _height);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClearColor(_list.clearColor.r, _list.clearColor.g, _list.clearColor.b, 1.0f);
    // The stencil shares the depth buffer's words: clearing both at once costs no more than one.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    Lap(_passTimes.clear);

    if (_hasCamera) {
        SortMeshes();
        UploadMeshes();
        Lap(_passTimes.prepare);
        DrawShadowMap();
        Lap(_passTimes.shadow);
        DrawMeshes();
        DrawParticles();
        Lap(_passTimes.particles);
    }
    DrawUi();
    Lap(_passTimes.ui);
    glBindVertexArray(0);
}

void GlRenderer::Lap(double& pass)
{
    if (!_passTiming)
        return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    pass += std::chrono::duration<double, std::milli>(now - _gpu->lap).count();
    _gpu->lap = now;
}

void GlRenderer::SortMeshes()
{
    Gpu& g = *_gpu;
    const std::size_t meshes = _list.meshes.size();
    g.bounds.resize(meshes);
    g.groups.resize(meshes);
    g.keys.resize(meshes);

    // What the camera sees, and the band of heights it spans (for the shadow map's fitting).
    const glm::mat4 worldToClip = _list.projection * _list.view;
    const Frustum frustum(worldToClip);
    // The view's forward axis in the world: the third row of the view's turn.
    const Vector3 forward(_list.view[0][2], _list.view[1][2], _list.view[2][2]);
    float low = std::numeric_limits<float>::max();
    float high = -std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < meshes; ++i) {
        const MeshDraw& draw = _list.meshes[i];
        const Bounds bounds = MeshBounds(draw.mesh, draw.model);
        g.bounds[i] = bounds;
        const bool inView = static_cast<std::size_t>(draw.mesh) < static_cast<std::size_t>(MeshKindCount)
            && frustum.Intersects(bounds);
        g.groups[i] = !inView   ? Culled
            : draw.color.a < 0.999f ? Translucent
            : draw.silhouette.a > 0.0f ? Followed
                                       : Opaque;
        if (inView) {
            low = std::min(low, bounds.center.y - bounds.extents.y);
            high = std::max(high, bounds.center.y + bounds.extents.y);
        }
        // Near to far, so what is in front is shaded and what it hides mostly fails the depth
        // test. Planes lie flat on the ground in layers (ground, pavement, road, marking) seen
        // from above: the highest is in front wherever they overlap, so they go top first.
        g.keys[i] = draw.mesh == MeshKind::Plane ? -(bounds.center.y + bounds.extents.y)
                                                 : glm::dot(bounds.center - _list.cameraPosition, forward);
    }

    // Silhouettes cost two draws: only while something drawn could hide a followed mesh (flat
    // layers on the ground cannot, seen from above it). Otherwise they are drawn as the rest are.
    Bounds followedBox;
    bool anyFollowed = false;
    for (std::size_t i = 0; i < meshes; ++i) {
        if (g.groups[i] != Followed)
            continue;
        const Vector3 from = anyFollowed ? glm::min(followedBox.Min(), g.bounds[i].Min()) : g.bounds[i].Min();
        const Vector3 to = anyFollowed ? glm::max(followedBox.Max(), g.bounds[i].Max()) : g.bounds[i].Max();
        followedBox = Bounds { (from + to) * 0.5f, (to - from) * 0.5f };
        anyFollowed = true;
    }
    bool hidden = false;
    for (std::size_t j = 0; anyFollowed && j < meshes && !hidden; ++j) {
        if (g.groups[j] != Opaque || _list.meshes[j].mesh == MeshKind::Plane
            || !CanHide(_list.cameraPosition, followedBox, g.bounds[j]))
            continue;
        for (std::size_t i = 0; i < meshes && !hidden; ++i)
            hidden = g.groups[i] == Followed && CanHide(_list.cameraPosition, g.bounds[i], g.bounds[j]);
    }
    if (!hidden)
        for (std::int8_t& group : g.groups)
            if (group == Followed)
                group = Opaque;

    // Casters whose shadow can land in view, seen or not; the rest stay out of the map.
    g.casters.clear();
    if (_shadowsEnabled && g.shadow.IsReady()) {
        g.shadowVolume.Fit(worldToClip, _list.cameraPosition, g.cameraFar, GlShadowPass::Distance, low, high,
            _list.lightDirection, GlShadowPass::Texel, GlShadowPass::MapSize);
        for (std::size_t i = 0; i < meshes; ++i) {
            const MeshDraw& draw = _list.meshes[i];
            if (!draw.castShadow || draw.color.a < 0.999f
                || static_cast<std::size_t>(draw.mesh) >= static_cast<std::size_t>(MeshKindCount)
                || !g.shadowVolume.Catches(g.bounds[i]))
                continue;
            g.casters.push_back(ShadowCaster { draw.mesh, draw.model, g.bounds[i], draw.settled });
        }
    }
    _shadowCasters = static_cast<int>(g.casters.size());

    // Opaque meshes near to far, flat layers after everything else, then followed ones likewise;
    // translucent ones after them in the draw list's order, which they rely on.
    g.order.clear();
    for (std::size_t i = 0; i < meshes; ++i)
        if (g.groups[i] == Opaque)
            g.order.push_back(static_cast<int>(i));
    const auto byKey = [&](int a, int b) {
        const bool planeA = _list.meshes[static_cast<std::size_t>(a)].mesh == MeshKind::Plane;
        const bool planeB = _list.meshes[static_cast<std::size_t>(b)].mesh == MeshKind::Plane;
        if (planeA != planeB)
            return planeB;
        const float ka = g.keys[static_cast<std::size_t>(a)];
        const float kb = g.keys[static_cast<std::size_t>(b)];
        return ka < kb || (ka == kb && a < b);
    };
    std::sort(g.order.begin(), g.order.end(), byKey);
    const std::size_t opaque = g.order.size();
    for (std::size_t i = 0; i < meshes; ++i)
        if (g.groups[i] == Followed)
            g.order.push_back(static_cast<int>(i));
    std::sort(g.order.begin() + static_cast<std::ptrdiff_t>(opaque), g.order.end(), byKey);
    const std::size_t followed = g.order.size();
    for (std::size_t i = 0; i < meshes; ++i)
        if (g.groups[i] == Translucent)
            g.order.push_back(static_cast<int>(i));
    _meshesDrawn = static_cast<int>(g.order.size());

    g.vertices.clear();
    g.indices.clear();
    g.runs.clear();
    const auto append = [&](std::size_t index, const glm::mat4& model, const Color& tint) {
        const MeshDraw& draw = _list.meshes[index];
        const glm::mat3 linear(draw.model);
        // A zero scale has no inverse; such a mesh is invisible anyway, any normal will do.
        const glm::mat3 normal
            = std::abs(glm::determinant(linear)) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear;
        const std::uint8_t color[4] = { Unorm8(tint.r), Unorm8(tint.g), Unorm8(tint.b), Unorm8(tint.a) };
        AppendFacing(g.resources.unitMeshes[static_cast<std::size_t>(draw.mesh)], model, normal, color,
            _list.cameraPosition, g.facing, g.vertices, g.indices, g.runs);
    };
    const auto drawn = [&](std::size_t n) { return static_cast<std::size_t>(g.order[n]); };
    StartRun(g.vertices, g.indices, g.runs);
    for (std::size_t n = 0; n < opaque; ++n)
        append(drawn(n), _list.meshes[drawn(n)].model, _list.meshes[drawn(n)].color);
    g.followedRun = g.runs.size();
    StartRun(g.vertices, g.indices, g.runs);
    for (std::size_t n = opaque; n < followed; ++n)
        append(drawn(n), _list.meshes[drawn(n)].model, _list.meshes[drawn(n)].color);
    // The followed meshes again, a little towards the camera, in their silhouette colours.
    g.silhouetteRun = g.runs.size();
    StartRun(g.vertices, g.indices, g.runs);
    for (std::size_t n = opaque; n < followed; ++n) {
        const Vector3 toCamera = _list.cameraPosition - g.bounds[drawn(n)].center;
        const float distance = glm::length(toCamera);
        const Vector3 pull = distance > 1e-4f ? toCamera * (SilhouettePull / distance) : Vector3(0.0f);
        const MeshDraw& draw = _list.meshes[drawn(n)];
        append(drawn(n), glm::translate(glm::mat4(1.0f), pull) * draw.model, draw.silhouette);
    }
    g.translucentRun = g.runs.size();
    StartRun(g.vertices, g.indices, g.runs);
    for (std::size_t n = followed; n < g.order.size(); ++n)
        append(drawn(n), _list.meshes[drawn(n)].model, _list.meshes[drawn(n)].color);
    _trianglesDrawn = static_cast<int>(g.indices.size() / 3);
}

void GlRenderer::UploadMeshes()
{
    Gpu& g = *_gpu;
    // The element buffer belongs to the vertex array: bind it first.
    glBindVertexArray(g.resources.meshVao);
    StreamBuffer(GL_ARRAY_BUFFER, g.resources.meshVertices, g.resources.meshVertexBytes, g.vertices.data(),
        g.vertices.size() * sizeof(LitVertex));
    StreamBuffer(GL_ELEMENT_ARRAY_BUFFER, g.resources.meshIndices, g.resources.meshIndexBytes, g.indices.data(),
        g.indices.size() * sizeof(std::uint16_t));
    glBindVertexArray(0);
}

void GlRenderer::DrawShadowMap()
{
    Gpu& g = *_gpu;
    _shadowCastersDrawn = 0;
    if (!_shadowsEnabled || !g.shadow.IsReady() || _shadowCasters == 0) {
        g.shadow.Forget();
        return;
    }
    const ShadowVolume& volume = g.shadowVolume;
    _drawCalls += g.shadow.Draw(volume.LightViewProjection(), volume.TexelSize(), volume.TexelsWide(),
        volume.TexelsHigh(), g.casters, g.resources.unitMeshes, g.frameTarget, _width, _height);
    _shadowCastersDrawn = g.shadow.LastCastersDrawn();
}

void GlRenderer::DrawMeshes()
{
    Gpu& g = *_gpu;
    if (g.indices.empty())
        return;
    const bool shadowed = _shadowsEnabled && g.shadow.IsReady() && _shadowCasters > 0;
    const GlResources& r = g.resources;

    const glm::mat4 viewProjection = _list.projection * _list.view;
    Vector3 light = _list.lightDirection;
    light = glm::length(light) > 1e-6f ? glm::normalize(light) : Vector3(0.0f, -1.0f, 0.0f);

    glUseProgram(r.meshProgram.Id());
    glUniformMatrix4fv(r.mesh.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(r.mesh.lightViewProjection, 1, GL_FALSE, glm::value_ptr(g.shadow.LightViewProjection()));
    glUniform1f(r.mesh.normalOffset, g.shadow.NormalOffset());
    glUniform3f(r.mesh.lightDirection, light.x, light.y, light.z);
    glUniform3f(r.mesh.lightColor, _list.lightColor.r, _list.lightColor.g, _list.lightColor.b);
    glUniform3f(r.mesh.ambient, _list.ambient.r, _list.ambient.g, _list.ambient.b);
    glUniform3f(r.mesh.cameraPosition, _list.cameraPosition.x, _list.cameraPosition.y, _list.cameraPosition.z);
    // The view's forward axis in the world: the third row of the view's turn.
    const Vector3 forward = glm::normalize(Vector3(_list.view[0][2], _list.view[1][2], _list.view[2][2]));
    glUniform3f(r.mesh.cameraForward, forward.x, forward.y, forward.z);
    glUniform3f(r.mesh.fogColor, _list.clearColor.r, _list.clearColor.g, _list.clearColor.b);
    glUniform2f(r.mesh.fog, FogStart, FogEnd);
    glUniform1f(r.mesh.shadowStrength, shadowed ? 0.62f : 0.0f);
    glUniform2f(r.mesh.shadowHalfExtent, g.shadow.Extent().x * 0.5f, g.shadow.Extent().y * 0.5f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.shadow.Texture());
    glUniform1i(r.mesh.shadowMap, 0);
    glUniform1f(r.mesh.flat, 0.0f);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Left-handed world seen through a view that keeps its handedness: outward faces (wound so
    // cross(b - a, c - a) points out) come out clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    // Runs [first, last): each points the attributes at its first vertex and draws its indices.
    const auto drawRuns = [&](std::size_t first, std::size_t last) {
        for (std::size_t n = first; n < last; ++n) {
            const MeshRun& run = g.runs[n];
            if (!run.indexCount)
                continue;
            r.PointLitVertices(run.baseVertex);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_SHORT,
                reinterpret_cast<const void*>(run.firstIndex * sizeof(std::uint16_t)));
            ++_drawCalls;
        }
    };
    glBindVertexArray(r.meshVao);
    const bool countShaded = _passTiming && GlIsDesktop();
    if (countShaded) {
        if (!g.shadedQuery)
            glGenQueries(1, &g.shadedQuery);
        glBeginQuery(GlSamplesPassed, g.shadedQuery);
    }
    // Opaque in view but the followed: one draw (a run: more only past 65536 vertices).
    drawRuns(0, g.followedRun);
    if (countShaded) {
        glEndQuery(GlSamplesPassed);
        GLuint shaded = 0;
        glGetQueryObjectuiv(g.shadedQuery, GL_QUERY_RESULT, &shaded);
        _passTimes.opaqueShaded = static_cast<double>(shaded) / (static_cast<double>(_width) * _height);
    }
    // Silhouettes, before the followed meshes are in the depth buffer: where what is drawn is
    // nearer than they are, their flat colour is blended over it, once a pixel (the stencil counts),
    // so parts that overlap behind a wall are not blended twice. A followed mesh hidden only by
    // another one is not in the depth buffer yet and shows no silhouette.
    if (g.runs[g.silhouetteRun].indexCount) {
        glUniform1f(r.mesh.flat, 1.0f);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_GREATER);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 0, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        drawRuns(g.silhouetteRun, g.translucentRun);
        glDisable(GL_STENCIL_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glUniform1f(r.mesh.flat, 0.0f);
    }
    // The followed meshes themselves, over their silhouettes wherever they are in front.
    drawRuns(g.followedRun, g.silhouetteRun);
    Lap(_passTimes.opaque);

    // Translucent over the opaque scene, without hiding one another.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawRuns(g.translucentRun, g.runs.size());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    Lap(_passTimes.translucent);
}

void GlRenderer::DrawParticles()
{
    Gpu& g = *_gpu;
    if (_list.particles.empty())
        return;
    g.particles.resize(_list.particles.size() * 4);
    for (std::size_t i = 0; i < _list.particles.size(); ++i)
        for (std::size_t c = 0; c < 4; ++c)
            g.particles[i * 4 + c]
                = ParticleVertex { { QuadCorners[c][0] - 0.5f, QuadCorners[c][1] - 0.5f }, _list.particles[i] };
    StreamBuffer(GL_ARRAY_BUFFER, g.resources.particleVertices, g.resources.particleBytes, g.particles.data(),
        g.particles.size() * sizeof(ParticleVertex));
    g.resources.ReserveQuads(_list.particles.size());

    // The camera's right and up in world space face every quad towards it.
    const glm::mat4 cameraToWorld = glm::inverse(_list.view);
    const Vector3 right = glm::normalize(Vector3(cameraToWorld[0]));
    const Vector3 up = glm::normalize(Vector3(cameraToWorld[1]));
    const glm::mat4 viewProjection = _list.projection * _list.view;

    glUseProgram(g.resources.particleProgram.Id());
    glUniformMatrix4fv(g.resources.particle.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(g.resources.particle.cameraRight, right.x, right.y, right.z);
    glUniform3f(g.resources.particle.cameraUp, up.x, up.y, up.z);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(g.resources.particleVao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_list.particles.size() * 6), GL_UNSIGNED_INT, nullptr);
    ++_drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

namespace {

// Which of the UI's programs draws a quad (GlShaderSources::UiFragment).
enum class UiProgramKind { Glyphs, Plain, Whole };

UiProgramKind ProgramFor(const UiQuad& q)
{
    if (!(q.fill >= 1.0f))
        return UiProgramKind::Whole; // partly filled, or not at all
    switch (q.shape) {
    case UiShape::Glyph:
        return UiProgramKind::Glyphs;
    case UiShape::Rect:
    case UiShape::RoundedRect:
    case UiShape::Circle:
    case UiShape::Ring:
        return UiProgramKind::Plain;
    default:
        return UiProgramKind::Whole;
    }
}

} // namespace

void GlRenderer::DrawUi()
{
    Gpu& g = *_gpu;
    if (_list.ui.empty())
        return;
    g.resources.UploadAtlas(_list.atlas);
    g.ui.resize(_list.ui.size() * 4);
    for (std::size_t i = 0; i < _list.ui.size(); ++i) {
        const UiQuad& q = _list.ui[i];
        const UiInstance quad { { q.min.x, q.min.y, q.max.x, q.max.y }, { q.uvMin.x, q.uvMin.y, q.uvMax.x, q.uvMax.y },
            { q.color.r, q.color.g, q.color.b, q.color.a },
            { static_cast<float>(q.shape), std::isnan(q.fill) ? 0.0f : q.fill, q.radialFill ? 1.0f : 0.0f,
                q.cornerRadius },
            { q.rotation, q.thickness } };
        for (std::size_t c = 0; c < 4; ++c)
            g.ui[i * 4 + c] = UiVertex { { QuadCorners[c][0], QuadCorners[c][1] }, quad };
    }
    StreamBuffer(
        GL_ARRAY_BUFFER, g.resources.uiVertices, g.resources.uiBytes, g.ui.data(), g.ui.size() * sizeof(UiVertex));
    g.resources.ReserveQuads(_list.ui.size());

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.resources.atlasTexture);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(g.resources.uiVao);
    // A software rasteriser runs every branch of a shader on every pixel, so text and plain
    // shapes have programs of their own. Quads keep their order: each run of one program's quads
    // is one draw.
    const float width = static_cast<float>(_width), height = static_cast<float>(_height);
    bool set[3] = { false, false, false };
    std::size_t first = 0;
    while (first < _list.ui.size()) {
        const UiProgramKind kind = ProgramFor(_list.ui[first]);
        std::size_t end = first + 1;
        while (end < _list.ui.size() && ProgramFor(_list.ui[end]) == kind)
            ++end;
        bool& ready = set[static_cast<int>(kind)];
        switch (kind) {
        case UiProgramKind::Glyphs:
            glUseProgram(g.resources.uiGlyphProgram.Id());
            if (!ready) {
                glUniform2f(g.resources.uiGlyphScreenSize, width, height);
                glUniform1i(g.resources.uiGlyphAtlas, 0);
            }
            break;
        case UiProgramKind::Plain:
            glUseProgram(g.resources.uiPlainProgram.Id());
            if (!ready)
                glUniform2f(g.resources.uiPlainScreenSize, width, height);
            break;
        case UiProgramKind::Whole:
            glUseProgram(g.resources.uiProgram.Id());
            if (!ready) {
                glUniform2f(g.resources.uiScreenSize, width, height);
                glUniform1i(g.resources.uiAtlas, 0);
            }
            break;
        }
        ready = true;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(first * 6 * sizeof(GLuint)));
        ++_drawCalls;
        first = end;
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// A failure turns `_offscreen` off until SetOffscreen is called again, so Offscreen() then tells
// the caller that frames go to the window.
unsigned int GlRenderer::FrameTarget()
{
    // A driver that cannot make the offscreen target still has the window to draw into.
    if (_offscreen && !_gpu->target.Resize(_width, _height))
        _offscreen = false;
    return _offscreen ? _gpu->target.Framebuffer() : 0;
}

void GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const
{
    // Set before the early return: when no frame has been rendered both are 0 and the vector comes
    // back empty.
    width = _width;
    height = _height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(row * static_cast<std::size_t>(height));
    if (!_initialized || rgba.empty())
        return;
    // Uses the stored target because `_offscreen` may have been changed since the frame was drawn.
    glBindFramebuffer(GL_FRAMEBUFFER, _gpu->frameTarget);
    // A framebuffer object has no back buffer and the window has no colour attachments, so each
    // needs its own source.
    glReadBuffer(_gpu->frameTarget ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows run from the bottom; images run from the top.
    for (int y = 0; y < height / 2; ++y) {
        // Row y trades places with row height - 1 - y. At height 5, rows 0 and 4 swap, then 1 and
        // 3, and the middle row stays.
        auto top = rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y));
        auto bottom = rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y));
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(row), bottom);
    }
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
}

} // namespace Kiln
