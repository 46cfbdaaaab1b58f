#include "render/gl/GlShadowPass.h"

#include "math/Math.h"
#include "render/gl/GlBuffers.h"
#include "render/gl/GlResources.h"
#include "render/gl/GlShaderSources.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

namespace Kiln {
namespace {

// Texels added around what a caster covers: the filtered lookup reads the texel beside the one
// it lands in, and rasterising covers pixel centres only.
constexpr int RectPad = 2;

// FNV-1a over the bytes of a value.
void Mix(std::uint64_t& hash, const void* data, std::size_t bytes)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) {
        hash ^= p[i];
        hash *= 1099511628211ull;
    }
}

} // namespace

GlShadowPass::~GlShadowPass()
{
    glDeleteTextures(1, &_texture);
    glDeleteFramebuffers(1, &_framebuffer);
    const GLuint buffers[] = { _vertexBuffer, _indexBuffer };
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &_vao);
}

bool GlShadowPass::Create(std::string& error)
{
    if (!_program.Build("shadow", GlShaderSources::ShadowVertex, GlShaderSources::ShadowFragment, error))
        return false;
    _lightViewProjectionUniform = _program.Uniform("uLightViewProjection");

    // A depth texture compared in the sampler (hardware filtering of the comparison). 16 bits
    // resolve the light's depth range (fitted to the casters, some tens of units) to millimetres,
    // and halve what a software rasteriser clears, writes and reads against 24.
    // It starts small; the first Draw grows it to the region it holds.
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _ready = GrowTexture(TextureSideFor(1), TextureSideFor(1));
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBindVertexArray(0);

    _picked.reserve(1024);
    _vertices.reserve(16384);
    _indices.reserve(32768);
    _runs.reserve(16);
    _rects.reserve(1024);
    _moved.reserve(256);
    _moving.reserve(256);
    _cleared.reserve(512);
    return true;
}

int GlShadowPass::TextureSideFor(int texels)
{
    constexpr int Step = 64;
    const int wanted = std::max(texels, 1) + std::max(texels, 1) / 16 + 1;
    return std::min((wanted + Step - 1) / Step * Step, MapSize);
}

bool GlShadowPass::GrowTexture(int wide, int high)
{
    if (wide <= _textureWide && high <= _textureHigh)
        return true;
    _textureWide = std::max(wide, _textureWide);
    _textureHigh = std::max(high, _textureHigh);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, _textureWide, _textureHigh, 0, GL_DEPTH_COMPONENT,
        GL_UNSIGNED_SHORT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void GlShadowPass::TexelRect::Join(const TexelRect& o)
{
    if (o.Empty())
        return;
    if (Empty()) {
        *this = o;
        return;
    }
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
}

GlShadowPass::TexelRect GlShadowPass::TexelsUnder(const Bounds& bounds) const
{
    Vector2 lo(std::numeric_limits<float>::max());
    Vector2 hi(-std::numeric_limits<float>::max());
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        const glm::vec4 clip = _lightViewProjection * glm::vec4(bounds.center + bounds.extents * sign, 1.0f);
        // The light's projection is orthographic: w is 1.
        const Vector2 texels = (Vector2(clip) * 0.5f + 0.5f)
            * Vector2(static_cast<float>(_textureWide), static_cast<float>(_textureHigh));
        lo = glm::min(lo, texels);
        hi = glm::max(hi, texels);
    }
    TexelRect rect;
    rect.x0 = std::max(static_cast<int>(std::floor(lo.x)) - RectPad, 0);
    rect.y0 = std::max(static_cast<int>(std::floor(lo.y)) - RectPad, 0);
    rect.x1 = std::min(static_cast<int>(std::ceil(hi.x)) + RectPad, _drawnWide);
    rect.y1 = std::min(static_cast<int>(std::ceil(hi.y)) + RectPad, _drawnHigh);
    return rect;
}

int GlShadowPass::Draw(const glm::mat4& lightViewProjection, float texel, int texelsWide, int texelsHigh,
    const std::vector<ShadowCaster>& casters, const std::array<MeshData, MeshKindCount>& unitMeshes, GLuint frameTarget,
    int width, int height)
{
    texelsWide = std::clamp(texelsWide, 1, MapSize);
    texelsHigh = std::clamp(texelsHigh, 1, MapSize);
    // A region larger than the texture grows it (early in play, or when the window turns), and
    // the map is then drawn again whole.
    const int wide = TextureSideFor(texelsWide), high = TextureSideFor(texelsHigh);
    if (wide > _textureWide || high > _textureHigh) {
        if (!GrowTexture(wide, high)) {
            _ready = false;
            _drawn = false;
            glBindFramebuffer(GL_FRAMEBUFFER, frameTarget);
            glViewport(0, 0, width, height);
            return 0;
        }
        _drawn = false;
    }
    const glm::vec2 extent = glm::vec2(static_cast<float>(texelsWide), static_cast<float>(texelsHigh))
        / glm::vec2(static_cast<float>(_textureWide), static_cast<float>(_textureHigh));
    // Squeeze -1..1 over the drawn corner into -1..(2 * extent - 1) over the whole texture.
    glm::mat4 squeeze(1.0f);
    squeeze[0][0] = extent.x;
    squeeze[1][1] = extent.y;
    squeeze[3][0] = extent.x - 1.0f;
    squeeze[3][1] = extent.y - 1.0f;
    const glm::mat4 drawn = squeeze * lightViewProjection;

    std::uint64_t settledHash = 14695981039346656037ull;
    for (const ShadowCaster& c : casters)
        if (c.settled) {
            Mix(settledHash, &c.kind, sizeof c.kind);
            Mix(settledHash, glm::value_ptr(c.model), 16 * sizeof(float));
        }
    // Everything is compared bit for bit: the volume keeps its matrix exactly while it holds.
    const bool whole = !_drawn || std::memcmp(glm::value_ptr(drawn), glm::value_ptr(_lightViewProjection), 64) != 0
        || texelsWide != _drawnWide || texelsHigh != _drawnHigh || settledHash != _settledHash;

    _extent = extent;
    _lightViewProjection = drawn;
    // A texel and a half: enough to lift a lit face clear of its own depth in the map.
    _normalOffset = texel * 1.5f;
    _drawnWide = texelsWide;
    _drawnHigh = texelsHigh;
    _settledHash = settledHash;
    _drawn = true;

    _picked.clear();
    _moving.clear();
    _cleared.clear();
    TexelRect scissor;
    _rects.resize(casters.size());
    for (std::size_t i = 0; i < casters.size(); ++i) {
        _rects[i] = TexelsUnder(casters[i].bounds);
        if (!casters[i].settled)
            Gather(_moving, _rects[i]);
    }
    if (whole) {
        for (std::size_t i = 0; i < casters.size(); ++i)
            _picked.push_back(static_cast<int>(i));
        _cleared.push_back({ 0, 0, texelsWide, texelsHigh });
        _lastUpdate = Update::Redrawn;
    } else {
        // What moved, where it was and where it is: cleared, and drawn again from every caster
        // reaching into it.
        for (const TexelRect& rect : _moving)
            Gather(_cleared, rect);
        for (const TexelRect& rect : _moved)
            Gather(_cleared, rect);
        for (std::size_t i = 0; i < casters.size(); ++i) {
            bool reaches = !casters[i].settled;
            for (std::size_t r = 0; r < _cleared.size() && !reaches; ++r)
                reaches = _rects[i].Overlaps(_cleared[r]);
            if (reaches)
                _picked.push_back(static_cast<int>(i));
        }
        _lastUpdate = _cleared.empty() ? Update::Kept : Update::Patched;
    }
    for (const TexelRect& rect : _cleared)
        scissor.Join(rect);
    _moved.swap(_moving);
    _castersDrawn = static_cast<int>(_picked.size());
    if (_lastUpdate == Update::Kept)
        return 0;
    const int drawCalls = DrawPicked(_cleared, scissor, casters, unitMeshes);
    glBindFramebuffer(GL_FRAMEBUFFER, frameTarget);
    glViewport(0, 0, width, height);
    return drawCalls;
}

void GlShadowPass::Gather(std::vector<TexelRect>& rects, TexelRect rect)
{
    if (rect.Empty())
        return;
    // Joining may make the rectangle reach others: look again until it meets none.
    for (std::size_t i = 0; i < rects.size();) {
        if (rects[i].Overlaps(rect)) {
            rect.Join(rects[i]);
            rects[i] = rects.back();
            rects.pop_back();
            i = 0;
        } else {
            ++i;
        }
    }
    rects.push_back(rect);
}

int GlShadowPass::DrawPicked(const std::vector<TexelRect>& cleared, const TexelRect& scissor,
    const std::vector<ShadowCaster>& casters, const std::array<MeshData, MeshKindCount>& unitMeshes)
{
    // Closed meshes first, planes after them: the two are culled differently.
    _vertices.clear();
    _indices.clear();
    _runs.clear();
    std::size_t planeRun = 0;
    const glm::mat3 unused(1.0f);
    for (const bool planes : { false, true }) {
        if (planes) {
            StartRun(_vertices, _indices, _runs);
            planeRun = _runs.size() - 1;
        }
        for (const int i : _picked) {
            const ShadowCaster& c = casters[static_cast<std::size_t>(i)];
            if ((c.kind == MeshKind::Plane) == planes)
                AppendMesh(
                    unitMeshes[static_cast<std::size_t>(c.kind)], c.model, unused, nullptr, _vertices, _indices, _runs);
        }
    }
    glBindVertexArray(_vao);
    StreamBuffer(
        GL_ARRAY_BUFFER, _vertexBuffer, _vertexBytes, _vertices.data(), _vertices.size() * sizeof(ShadowVertex));
    StreamBuffer(
        GL_ELEMENT_ARRAY_BUFFER, _indexBuffer, _indexBytes, _indices.data(), _indices.size() * sizeof(std::uint16_t));

    // The whole texture as the viewport, through the matrix the lit pass looks up with, which puts
    // the region in the drawn corner; the scissor keeps every write inside what is redrawn.
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _textureWide, _textureHigh);
    // Only what changed is cleared; the lit pass never looks beyond the drawn corner.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    for (const TexelRect& rect : cleared) {
        glScissor(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glScissor(scissor.x0, scissor.y0, scissor.x1 - scissor.x0, scissor.y1 - scissor.y0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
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
    glUniformMatrix4fv(_lightViewProjectionUniform, 1, GL_FALSE, glm::value_ptr(_lightViewProjection));
    int drawCalls = 0;
    const auto drawRuns = [&](std::size_t first, std::size_t last) {
        for (std::size_t n = first; n < last; ++n) {
            const MeshRun& run = _runs[n];
            if (!run.indexCount)
                continue;
            glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
            VertexAttribute(0, 3, sizeof(ShadowVertex), run.baseVertex * sizeof(ShadowVertex));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_SHORT,
                reinterpret_cast<const void*>(run.firstIndex * sizeof(std::uint16_t)));
            ++drawCalls;
        }
    };
    glEnable(GL_CULL_FACE);
    drawRuns(0, planeRun);
    glDisable(GL_CULL_FACE);
    drawRuns(planeRun, _runs.size());
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    return drawCalls;
}

} // namespace Kiln
