/*
 * Renders one frame through OpenGL from a list of plain draw records that is rebuilt each frame.
 * Initialize must succeed first, with a GL context current, or Render returns without drawing.
 * Render fills the list from the render world, picks the framebuffer and clears it, then runs the
 * passes in a fixed order: sort and upload meshes, shadow map, meshes, particles, UI. The passes
 * share the Gpu struct: the range tables and instance buffer made by the first two steps feed both
 * the shadow and the mesh pass. ReadPixels afterwards copies back whichever framebuffer that frame
 * used.
 */
#include "render/GlRenderer.h"

#include "core/Engine.h"
#include "render/Camera.h"
#include "render/GlProgram.h"
#include "render/PrimitiveMesh.h"
#include "render/RenderWorld.h"
#include "scene/Transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace Kiln {
namespace {

// Side of the square shadow map in texels. A light box 100 world units wide gives texels of 100 /
// 2048, about 0.049 units, so a larger ShadowDistance costs sharpness.
constexpr int ShadowMapSize = 2048;
// World units in front of the camera whose surfaces receive shadows.
constexpr float ShadowDistance = 60.0f;
// How far beyond that region, towards the light, casters are still caught (tall buildings).
constexpr float ShadowCasterReach = 40.0f;
// Distance fog towards the clear colour, so the far edge of the city fades instead of cutting off.
constexpr float FogStart = 90.0f;
// Surfaces at this distance or beyond are pure fog colour. The ramp is linear from FogStart, so
// one at 155 units is (155 - 90) / 130 = half faded.
constexpr float FogEnd = 220.0f;

// Sizes the per-kind tables and bounds the loops over kinds, so Count has to stay the last
// enumerator of MeshKind.
constexpr int KindCount = static_cast<int>(MeshKind::Count);
// Instances of one kind are kept in this order, so casters and all opaque ones are each one range.
enum Group { OpaqueCaster = 0, OpaqueOnly = 1, Translucent = 2, GroupCount = 3 };

// One mesh instance as the vertex shaders read it: model feeds locations 2 to 5, color 6 and
// normal 7 to 9. BindInstances derives its offsets from this layout, so a change here needs
// matching changes there and in the shaders.
struct MeshInstance {
    float model[16];
    float color[4];
    float normal[9]; // inverse transpose of the model's upper 3x3, columns
};
// 16 + 4 + 9 floats, 116 bytes. The size serves as the attribute stride, and the check fails the
// build if padding or an extra field appears.
static_assert(sizeof(MeshInstance) == 29 * sizeof(float));

// One UI quad as the UI vertex shader reads it, with the fields at locations 1 to 5 in this order.
struct UiInstance {
    float rect[4]; // min.xy, max.xy in pixels
    float uv[4]; // uvMin, uvMax
    float color[4];
    // The shape number travels as a float and the fragment shader rounds it back with int(x +
    // 0.5).
    float params[4]; // shape, fill, radial (0/1), corner radius
    float extra[2]; // rotation, ring thickness
};
static_assert(sizeof(UiInstance) == 18 * sizeof(float));

// Particles are uploaded as they stand in the draw list.
static_assert(offsetof(ParticleDraw, position) == 0 && offsetof(ParticleDraw, size) == 12
    && offsetof(ParticleDraw, color) == 16 && sizeof(ParticleDraw) == 32);

// Locations 0 and 1 advance per vertex, 2 to 9 per instance. Normals use their own matrix because
// the model matrix would tilt them under uneven scale. The shadow position is computed per vertex
// from a point pushed along the normal, while gl_Position uses the unmoved point.
const char* const MeshVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec4 vShadow;
void main()
{
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    vNormal = n;
    vWorld = world.xyz;
    vColor = aColor;
    // Looking the shadow up a little off the surface keeps lit faces free of self-shadow speckle.
    vShadow = uLightViewProjection * vec4(world.xyz + n * uNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Sunlit returns 1 (fully lit) outside the shadow map's box or when the strength is 0, so surfaces
// past the shadowed region stay bright. Faces turned away from the light skip the lookup, having
// no direct light to lose. The ambient factor is 1.0 for a face pointing up, 0.85 for a wall and
// 0.7 for an underside. Fog is mixed in last, over the lit colour, and leaves alpha alone.
const char* const MeshFragmentShader = R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec4 vShadow;
layout(location = 0) out vec4 fragColor;

float Sunlit()
{
    vec3 c = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (uShadowStrength <= 0.0 || c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0)
        return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    // Four filtered taps on a rotated grid: a soft edge about three texels wide.
    float sum = texture(uShadowMap, vec3(c.xy + vec2(-1.5, -0.5) * texel, c.z));
    sum += texture(uShadowMap, vec3(c.xy + vec2(0.5, -1.5) * texel, c.z));
    sum += texture(uShadowMap, vec3(c.xy + vec2(1.5, 0.5) * texel, c.z));
    sum += texture(uShadowMap, vec3(c.xy + vec2(-0.5, 1.5) * texel, c.z));
    return mix(1.0, sum * 0.25, uShadowStrength);
}

void main()
{
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    float direct = diffuse > 0.0 ? diffuse * Sunlit() : 0.0;
    // Faces turned to the sky take a little more of the ambient than walls and undersides.
    vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
    vec3 rgb = vColor.rgb * (ambient + uLightColor * direct);
    float distance = length(vWorld - uCameraPosition);
    float fog = clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(rgb, uFogColor, fog), vColor.a);
}
)";

// Uses the same locations for position and model columns as the mesh shader, so one vertex array
// and one BindInstances call layout serve both programs. The normal and colour attributes are
// simply not read here.
const char* const ShadowVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main()
{
    gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// Empty because the pass has no colour output; the depth written by rasterization is the whole
// result.
const char* const ShadowFragmentShader = R"(
void main() {}
)";

// aCentreSize takes position and size in one vec4, which works because size directly follows
// position in ParticleDraw. Corners run from -0.5 to 0.5, so size is the full side of the square,
// not its half.
const char* const ParticleVertexShader = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main()
{
    vec3 world = aCentreSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCentreSize.w;
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// r is 1 at the middle of each side and about 1.41 in the corners, so the square shows as a disc:
// solid out to r = 0.55, then fading to nothing at 1.
const char* const ParticleFragmentShader = R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main()
{
    float r = length(vCorner) * 2.0;
    float alpha = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (alpha <= 0.002)
        discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

// Builds the quad around its centre in pixels, turns it, then maps 0..uScreenSize to -1..1. For
// min (10, 10) and max (30, 20) the centre is (20, 15), the half size (10, 5), and with the margin
// local runs from (-11, -6) to (11, 6). vLocal is passed on before the rotation, so the fragment
// shader measures distances in the shape's own upright frame.
const char* const UiVertexShader = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aRect;
layout(location = 2) in vec4 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec2 aExtra;
uniform vec2 uScreenSize;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
flat out vec2 vHalf;
flat out vec4 vParams;
flat out float vThickness;
void main()
{
    vec2 halfSize = max((aRect.zw - aRect.xy) * 0.5, vec2(0.0));
    vec2 centre = (aRect.xy + aRect.zw) * 0.5;
    // Shapes get a pixel of margin for their soft edge; glyphs must not sample their neighbours.
    float pad = aParams.x > 5.5 ? 0.0 : 1.0;
    vec2 local = (aCorner * 2.0 - 1.0) * (halfSize + pad);
    float c = cos(aExtra.x);
    float s = sin(aExtra.x);
    vec2 turned = vec2(c * local.x - s * local.y, s * local.x + c * local.y);
    gl_Position = vec4((centre + turned) / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
    vLocal = local;
    vUv = mix(aUv.xy, aUv.zw, aCorner);
    vColor = aColor;
    vHalf = halfSize;
    vParams = aParams;
    vThickness = aExtra.y;
}
)";

// Each shape but the glyph yields a distance d, and coverage 0.5 - d turns it into a one-pixel
// soft edge: half covered on the outline, full half a pixel inside. The branch numbers follow the
// order of UiShape, with the last else serving Coin. Fill then cuts the coverage: a linear 0.25 on
// a quad 100 pixels wide keeps the left 25 pixels, a radial 0.25 keeps the quarter from the top
// round to the right.
const char* const UiFragmentShader = R"(
uniform sampler2D uAtlas;
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
flat in vec2 vHalf;
flat in vec4 vParams;
flat in float vThickness;
layout(location = 0) out vec4 fragColor;

const float TwoPi = 6.28318530718;

float Box(vec2 p, vec2 b)
{
    vec2 d = abs(p) - b;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}

// Isosceles triangle with its apex at the origin and its base centred at (0, q.y), half as wide as q.x.
float Triangle(vec2 p, vec2 q)
{
    p.x = abs(p.x);
    vec2 a = p - q * clamp(dot(p, q) / dot(q, q), 0.0, 1.0);
    vec2 b = p - q * vec2(clamp(p.x / q.x, 0.0, 1.0), 1.0);
    float s = -sign(q.y);
    vec2 d = min(vec2(dot(a, a), s * (p.x * q.y - p.y * q.x)), vec2(dot(b, b), s * (p.y - q.y)));
    return -sqrt(d.x) * sign(d.y);
}

void main()
{
    int shape = int(vParams.x + 0.5);
    vec2 p = vLocal;
    vec2 h = vHalf;
    float radius = min(h.x, h.y);
    vec4 color = vColor;
    float coverage;
    if (shape == 6) {
        coverage = texture(uAtlas, vUv).r;
    } else {
        // Signed distance in pixels, negative inside.
        float d;
        if (shape == 0) {
            d = Box(p, h);
        } else if (shape == 1) {
            float r = clamp(vParams.w, 0.0, radius);
            d = Box(p, h - r) - r;
        } else if (shape == 2) {
            d = length(p) - radius;
        } else if (shape == 3) {
            float t = vThickness > 0.0 ? min(vThickness, radius) : radius * 0.2;
            d = abs(length(p) - (radius - t * 0.5)) - t * 0.5;
        } else if (shape == 4) {
            // Head over the upper 55 percent, a shaft a third as wide below it.
            float headHeight = 2.0 * h.y * 0.55;
            float head = Triangle(p - vec2(0.0, h.y), vec2(h.x, -headHeight));
            float shaftTop = h.y - headHeight;
            float shaft = Box(p - vec2(0.0, (shaftTop - h.y) * 0.5), vec2(h.x * 0.35, (shaftTop + h.y) * 0.5));
            d = min(head, shaft);
        } else {
            float r = length(p);
            d = r - radius;
            // A darker rim and an embossed inner ring, lit from the top-left.
            float shade = r > radius * 0.8 ? 0.78 : (r > radius * 0.62 && r < radius * 0.7 ? 0.86 : 1.0);
            float glow = clamp(1.0 - length(p / max(radius, 1.0) - vec2(-0.3, 0.35)) * 1.6, 0.0, 1.0);
            color.rgb = min(color.rgb * shade + glow * 0.22, vec3(1.0));
        }
        coverage = clamp(0.5 - d, 0.0, 1.0);
    }
    float fill = vParams.y;
    if (fill <= 0.0) {
        coverage = 0.0;
    } else if (fill < 1.0) {
        if (vParams.z > 0.5) {
            // 0 at the top, growing clockwise; the edge is softened over a pixel of arc.
            float angle = atan(p.x, p.y);
            if (angle < 0.0)
                angle += TwoPi;
            coverage *= clamp((fill * TwoPi - angle) * max(length(p), 1.0) + 0.5, 0.0, 1.0);
        } else {
            coverage *= clamp(fill * 2.0 * h.x - (p.x + h.x) + 0.5, 0.0, 1.0);
        }
    }
    float alpha = color.a * coverage;
    if (alpha <= 0.002)
        discard;
    fragColor = vec4(color.rgb, alpha);
}
)";

void CopyMatrix(float* out, const glm::mat4& m)
{
    // glm stores matrices column by column, the order in which the shaders take the four model
    // columns.
    std::copy_n(glm::value_ptr(m), 16, out);
}

// Grows a streaming buffer to hold `bytes` and replaces its contents; the old storage is orphaned
// so the driver need not wait for last frame's draws.
void Stream(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes)
{
    // The buffer stays bound to target on return. Its name does not change, so attribute pointers
    // already recorded in a vertex array remain valid.
    glBindBuffer(target, buffer);
    // Growth at least doubles, to avoid a slightly larger size each frame: with 1000 held, a need
    // of 1100 gives 2000, and a need of 5000 gives 5000. The capacity never shrinks.
    if (bytes > capacity)
        capacity = std::max(bytes, capacity * 2);
    // Runs even when the capacity is unchanged, since the fresh allocation is what detaches the
    // old storage from draws still in flight.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes)
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Records the pointer in the bound vertex array against the buffer now bound to GL_ARRAY_BUFFER,
// so both must be bound before the call. The divisor of 1 moves the attribute on once per instance
// instead of once per vertex.
void InstanceAttribute(GLuint location, GLint size, GLsizei stride, std::size_t offset)
{
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, 1);
}

// Translucency is decided first, so a see-through mesh casts no shadow even with castShadow set.
// The threshold just under 1 keeps colours that miss full alpha by rounding in the opaque groups.
Group GroupOf(const MeshDraw& draw)
{
    if (draw.color.a < 0.999f)
        return Translucent;
    return draw.castShadow ? OpaqueCaster : OpaqueOnly;
}

} // namespace

// Holds the GL objects and the scratch data kept between frames. It owns the GL names and deletes
// them in its destructor, so it must be destroyed while the context is still current.
struct GlRenderer::Gpu {
    // Static geometry of one primitive kind, filled once in Initialize. The vertex array remembers
    // the index buffer, so draws bind just the vao.
    struct Mesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };
    std::array<Mesh, KindCount> meshes {};

    GlProgram meshProgram, shadowProgram, particleProgram, uiProgram;
    // Initialize fills this by position, so the order of these members must match the order of the
    // Uniform calls there; a swap would compile and send values to the wrong uniforms.
    struct {
        GLint viewProjection, lightViewProjection, normalOffset, lightDirection, lightColor, ambient, cameraPosition,
            fogColor, fog, shadowStrength, shadowMap;
    } mesh {};
    // GL ignores uniform calls on location -1, so the default is inert until Initialize looks the
    // location up.
    GLint shadowLightViewProjection = -1;
    struct {
        GLint viewProjection, cameraRight, cameraUp;
    } particle {};
    GLint uiScreenSize = -1, uiAtlas = -1;

    // One buffer holds the instances of all kinds; the ranges in first and count say which part
    // belongs to which draw.
    GLuint meshInstances = 0;
    // Allocated capacity in bytes as maintained by Stream, not the amount used this frame.
    std::size_t meshInstanceBytes = 0;

    GLuint shadowTexture = 0, shadowFramebuffer = 0;
    // False when the driver rejects the depth framebuffer; both the shadow pass and the shadow
    // strength depend on it.
    bool shadowReady = false;
    // Written by DrawShadowMap and read by DrawMeshes. When the shadow pass is skipped it keeps an
    // older value, which has no effect because the shadow strength is then 0.
    glm::mat4 lightViewProjection { 1.0f };
    float normalOffset = 0.0f;

    GLuint particleVao = 0, particleCorners = 0, particleInstances = 0;
    std::size_t particleBytes = 0;

    GLuint uiVao = 0, uiCorners = 0, uiInstances = 0;
    std::size_t uiBytes = 0;

    GLuint atlasTexture = 0;

    // The offscreen target, made on first use and remade when the screen size changes.
    GLuint target = 0, targetColor = 0, targetDepth = 0;
    // The size the renderbuffers were last allocated with, compared with the screen size each
    // frame.
    int targetWidth = 0, targetHeight = 0;
    // Zero means the window. DrawShadowMap returns to this framebuffer after its own pass, and
    // ReadPixels reads from it.
    GLuint frameTarget = 0; // what this frame draws into
    // Not owned and compared by address only; together with the version it tells whether the
    // texture already holds this atlas.
    const GlyphAtlas* atlasSource = nullptr;
    std::uint32_t atlasVersion = 0;
    // Starts at 0 by 0 although the texture begins as one texel, so the first real atlas always
    // allocates storage.
    int atlasWidth = 0, atlasHeight = 0;

    // Per frame, capacity kept between frames.
    std::vector<MeshInstance> instances;
    // Start and length of each kind and group's range in instances. They are rebuilt by SortMeshes
    // and stay valid for the rest of the frame.
    std::array<std::array<int, GroupCount>, KindCount> first {};
    std::array<std::array<int, GroupCount>, KindCount> count {};
    std::vector<UiInstance> ui;

    // Copied from the camera in Render, because the list carries the projection matrix but not the
    // plane distances that the shadow fit needs.
    float cameraNear = 0.3f, cameraFar = 1000.0f;

    // GL ignores the name 0 in delete calls, so this also works when Initialize stopped partway
    // and some objects were never made.
    ~Gpu()
    {
        for (Mesh& m : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vertices);
            glDeleteBuffers(1, &m.indices);
        }
        const GLuint buffers[] = { meshInstances, particleCorners, particleInstances, uiCorners, uiInstances };
        glDeleteBuffers(5, buffers);
        const GLuint arrays[] = { particleVao, uiVao };
        glDeleteVertexArrays(2, arrays);
        const GLuint textures[] = { shadowTexture, atlasTexture };
        glDeleteTextures(2, textures);
        glDeleteFramebuffers(1, &shadowFramebuffer);
        glDeleteFramebuffers(1, &target);
        const GLuint renderbuffers[] = { targetColor, targetDepth };
        glDeleteRenderbuffers(2, renderbuffers);
    }
};

GlRenderer::GlRenderer() = default;

// Defined in this file because destroying the owned Gpu needs its complete type.
GlRenderer::~GlRenderer() = default;

// Returns false with a message in error and leaves no Gpu behind if a program does not build or GL
// reports an error. Calling it again replaces the earlier objects with new ones.
bool GlRenderer::Initialize(std::string& error)
{
    _initialized = false;
    _gpu = std::make_unique<Gpu>();
    Gpu& g = *_gpu;
    // The chain stops at the first program that fails, so error describes that one.
    if (!g.meshProgram.Build("mesh", MeshVertexShader, MeshFragmentShader, error)
        || !g.shadowProgram.Build("shadow", ShadowVertexShader, ShadowFragmentShader, error)
        || !g.particleProgram.Build("particle", ParticleVertexShader, ParticleFragmentShader, error)
        || !g.uiProgram.Build("ui", UiVertexShader, UiFragmentShader, error)) {
        _gpu.reset();
        return false;
    }

    const GlProgram& mp = g.meshProgram;
    // Listed in the declaration order of the mesh struct in Gpu.
    g.mesh = { mp.Uniform("uViewProjection"), mp.Uniform("uLightViewProjection"), mp.Uniform("uNormalOffset"),
        mp.Uniform("uLightDirection"), mp.Uniform("uLightColor"), mp.Uniform("uAmbient"), mp.Uniform("uCameraPosition"),
        mp.Uniform("uFogColor"), mp.Uniform("uFog"), mp.Uniform("uShadowStrength"), mp.Uniform("uShadowMap") };
    g.shadowLightViewProjection = g.shadowProgram.Uniform("uLightViewProjection");
    g.particle = { g.particleProgram.Uniform("uViewProjection"), g.particleProgram.Uniform("uCameraRight"),
        g.particleProgram.Uniform("uCameraUp") };
    g.uiScreenSize = g.uiProgram.Uniform("uScreenSize");
    g.uiAtlas = g.uiProgram.Uniform("uAtlas");

    // Unit meshes, one vertex array each; the instance attributes are pointed per draw.
    glGenBuffers(1, &g.meshInstances);
    for (int k = 0; k < KindCount; ++k) {
        // The CPU copy lives for one turn of the loop; glBufferData copies it into the buffers
        // before it goes.
        const MeshData data = BuildPrimitiveMesh(static_cast<MeshKind>(k));
        Gpu::Mesh& m = g.meshes[static_cast<std::size_t>(k)];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertices);
        glGenBuffers(1, &m.indices);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
            data.vertices.data(), GL_STATIC_DRAW);
        // Locations 0 and 1 keep the default divisor of 0 and so advance per vertex.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
            reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(
            1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        // The index buffer binding is part of the vertex array's state, so this has to happen
        // while m.vao is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        // The 16-bit index size must agree with GL_UNSIGNED_SHORT in the draw calls.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
            data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
    }

    // Shadow map: a depth texture compared in the sampler (hardware filtering of the comparison).
    glGenTextures(1, &g.shadowTexture);
    glBindTexture(GL_TEXTURE_2D, g.shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowMapSize, ShadowMapSize, 0, GL_DEPTH_COMPONENT,
        GL_UNSIGNED_INT, nullptr);
    // With comparison on, linear filtering blends the results of neighbouring comparisons rather
    // than the depths, which gives each tap a soft result.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Required by sampler2DShadow. With GL_LEQUAL a lookup gives 1 where the point is no farther
    // from the light than the stored depth, meaning lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &g.shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, g.shadowTexture, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has no colour attachment, so drawing and reading colour are both switched
    // off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    // Without a usable depth target the scene is drawn unshadowed rather than not at all.
    g.shadowReady = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Particles: a centred unit square per instance.
    const float particleCorners[] = { -0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f };
    // The corners go bottom-left, bottom-right, top-left, top-right, the order a four-vertex
    // triangle strip needs.
    glGenVertexArrays(1, &g.particleVao);
    glGenBuffers(1, &g.particleCorners);
    glGenBuffers(1, &g.particleInstances);
    glBindVertexArray(g.particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.particleCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(particleCorners), particleCorners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, g.particleInstances);
    // Four floats from position onwards: x, y, z and then size.
    InstanceAttribute(1, 4, sizeof(ParticleDraw), offsetof(ParticleDraw, position));
    InstanceAttribute(2, 4, sizeof(ParticleDraw), offsetof(ParticleDraw, color));

    // UI: a 0..1 square per instance, placed by its rectangle.
    const float uiCorners[] = { 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f };
    // Set up once like the particle array. Its pointers start at offset 0 for good, since the UI
    // buffer is drawn whole and not in ranges.
    glGenVertexArrays(1, &g.uiVao);
    glGenBuffers(1, &g.uiCorners);
    glGenBuffers(1, &g.uiInstances);
    glBindVertexArray(g.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(uiCorners), uiCorners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiInstances);
    InstanceAttribute(1, 4, sizeof(UiInstance), offsetof(UiInstance, rect));
    InstanceAttribute(2, 4, sizeof(UiInstance), offsetof(UiInstance, uv));
    InstanceAttribute(3, 4, sizeof(UiInstance), offsetof(UiInstance, color));
    InstanceAttribute(4, 4, sizeof(UiInstance), offsetof(UiInstance, params));
    InstanceAttribute(5, 2, sizeof(UiInstance), offsetof(UiInstance, extra));
    glBindVertexArray(0);

    // The glyph atlas starts as one empty texel so the sampler is always valid.
    glGenTextures(1, &g.atlasTexture);
    glBindTexture(GL_TEXTURE_2D, g.atlasTexture);
    const std::uint8_t blank = 0;
    // Atlas rows are one byte per texel. The default alignment of 4 would make GL expect padding
    // after rows whose width is not a multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    // Starting capacities to avoid early reallocation; they are not limits.
    g.instances.reserve(1024);
    g.ui.reserve(512);
    _list.meshes.reserve(1024);
    _list.particles.reserve(1024);
    _list.ui.reserve(512);

    // GL keeps an error until it is read, so this one check covers all the setup calls above, and
    // also an error left unread from before them.
    const GLenum glError = glGetError();
    if (glError != GL_NO_ERROR) {
        error = "GL error " + std::to_string(glError) + " while setting up the renderer";
        _gpu.reset();
        return false;
    }
    _initialized = true;
    return true;
}

void GlRenderer::Render(Engine& engine)
{
    // Reset ahead of the early return, so the count is 0 rather than stale when nothing is drawn.
    _drawCalls = 0;
    if (!_initialized)
        return;
    Gpu& g = *_gpu;
    RenderWorld& world = engine.Render();

    // Gather: camera first (sources may read the view, e.g. for billboards), then every source.
    _list.Clear();
    _list.atlas = nullptr;
    // At least one pixel, because the UI shader divides by the screen size and the offscreen
    // target needs a real extent.
    _width = std::max(world.ScreenWidth(), 1);
    _height = std::max(world.ScreenHeight(), 1);
    const Camera* camera = world.MainCamera();
    _hasCamera = camera != nullptr;
    // Without a camera the view fields keep their previous values and the mesh and particle passes
    // are skipped, but the clear and the UI still happen.
    if (camera) {
        _list.view = camera->ViewMatrix();
        _list.projection = camera->ProjectionMatrix();
        _list.cameraPosition = camera->Transform().Position();
        g.cameraNear = camera->NearClipPlane();
        g.cameraFar = camera->FarClipPlane();
    }
    const Lighting& lighting = world.Lighting();
    // Copied before Collect so that a source can override the lighting for this frame without
    // touching the render world's own.
    _list.lightDirection = lighting.lightDirection;
    _list.lightColor = lighting.lightColor;
    _list.ambient = lighting.ambient;
    _list.clearColor = lighting.clearColor;
    world.Collect(_list);

    // Must follow the assignment of _width and _height, which size the offscreen target.
    g.frameTarget = FrameTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, g.frameTarget);
    glViewport(0, 0, _width, _height);
    // glClear obeys the depth mask, so the depth buffer would keep its old contents if writing
    // were off here.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClearColor(_list.clearColor.r, _list.clearColor.g, _list.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (_hasCamera) {
        // This order is fixed: the upload needs the sorted instances, and the mesh pass needs the
        // light matrix and depth map from the shadow pass.
        SortMeshes();
        UploadMeshInstances();
        DrawShadowMap();
        DrawMeshes();
        DrawParticles();
    }
    DrawUi();
    glBindVertexArray(0);
}

// A counting sort in two passes over the list: count each kind and group, turn the counts into
// start positions, then write each instance to its place. Draws of the same kind and group keep
// their list order.
void GlRenderer::SortMeshes()
{
    Gpu& g = *_gpu;
    for (auto& groups : g.count)
        groups.fill(0);
    for (const MeshDraw& draw : _list.meshes) {
        // Values outside the real kinds, Count included, are skipped here and in the second pass.
        // Both passes must skip the same draws, or the ranges would not match what is written.
        const auto kind = static_cast<std::size_t>(draw.mesh);
        if (kind < static_cast<std::size_t>(KindCount))
            ++g.count[kind][GroupOf(draw)];
    }
    int next = 0;
    for (int k = 0; k < KindCount; ++k)
        for (int group = 0; group < GroupCount; ++group) {
            // With two casting boxes, one plain opaque and one translucent, the box ranges start
            // at 0, 2 and 3, and the next kind starts at 4.
            g.first[static_cast<std::size_t>(k)][static_cast<std::size_t>(group)] = next;
            next += g.count[static_cast<std::size_t>(k)][static_cast<std::size_t>(group)];
        }
    g.instances.resize(static_cast<std::size_t>(next));

    // Scatter into place; `cursor` walks each range from its start.
    std::array<std::array<int, GroupCount>, KindCount> cursor = g.first;
    for (const MeshDraw& draw : _list.meshes) {
        const auto kind = static_cast<std::size_t>(draw.mesh);
        if (kind >= static_cast<std::size_t>(KindCount))
            continue;
        // The cursor moves on after each write, so the next draw of this kind and group lands in
        // the following slot.
        MeshInstance& out = g.instances[static_cast<std::size_t>(cursor[kind][GroupOf(draw)]++)];
        CopyMatrix(out.model, draw.model);
        out.color[0] = draw.color.r;
        out.color[1] = draw.color.g;
        out.color[2] = draw.color.b;
        out.color[3] = draw.color.a;
        // Drops the translation, which must not affect directions. For a scale of (2, 1, 1) the
        // inverse transpose is (0.5, 1, 1), keeping normals square to the stretched surface.
        const glm::mat3 linear(draw.model);
        // A zero scale has no inverse; such a mesh is invisible anyway, any normal will do.
        const glm::mat3 normal
            = std::abs(glm::determinant(linear)) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear;
        std::copy_n(glm::value_ptr(normal), 9, out.normal);
    }
}

// Runs after SortMeshes and once per frame; the shadow and mesh passes both draw from this upload.
void GlRenderer::UploadMeshInstances()
{
    Gpu& g = *_gpu;
    Stream(GL_ARRAY_BUFFER, g.meshInstances, g.meshInstanceBytes, g.instances.data(),
        g.instances.size() * sizeof(MeshInstance));
}

namespace {

// Points a mesh's instance attributes at `first` in the shared instance buffer (GL ES 3.0 has no
// base-instance draw, so the offset goes into the pointers).
void BindInstances(GLuint buffer, int first)
{
    // The mesh's vertex array must be bound already, since the pointers are stored in it. Each
    // draw sets them again, as the shadow, opaque and translucent draws start at different
    // instances; first = 10 gives a base of 10 * 116 = 1160 bytes.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(MeshInstance);
    // A mat4 attribute is fed as four vec4 columns at consecutive locations, 16 bytes apart; the
    // normal columns below are 12 bytes apart.
    for (GLuint column = 0; column < 4; ++column)
        InstanceAttribute(
            2 + column, 4, sizeof(MeshInstance), base + offsetof(MeshInstance, model) + column * 4 * sizeof(float));
    InstanceAttribute(6, 4, sizeof(MeshInstance), base + offsetof(MeshInstance, color));
    for (GLuint column = 0; column < 3; ++column)
        InstanceAttribute(
            7 + column, 3, sizeof(MeshInstance), base + offsetof(MeshInstance, normal) + column * 3 * sizeof(float));
}

} // namespace

// Fits an orthographic light box around the near part of the view, then draws the casting
// instances into the depth texture. It leaves the matrix and normal offset in Gpu for DrawMeshes
// and puts the frame's framebuffer and viewport back.
void GlRenderer::DrawShadowMap()
{
    Gpu& g = *_gpu;
    int casters = 0;
    for (const auto& groups : g.count)
        casters += groups[OpaqueCaster];
    // The map is not cleared on this path. DrawMeshes makes the same test and sets the strength to
    // 0, so old contents are not used.
    if (!_shadowsEnabled || !g.shadowReady || casters == 0)
        return;

    // The light's box holds a sphere around the stretch of view frustum that receives shadows, so
    // it keeps its size as the camera turns; its origin is snapped to whole texels so edges do not
    // crawl as the camera moves.
    const glm::mat4 inverseViewProjection = glm::inverse(_list.projection * _list.view);
    // With planes at 0.3 and 1000 this is 60, with a far plane at 40 it is 40. The inner max keeps
    // the upper bound at or above the lower one, which std::clamp requires.
    const float receiveFar
        = std::clamp(ShadowDistance, g.cameraNear * 2.0f, std::max(g.cameraFar, g.cameraNear * 2.0f));
    std::array<Vector3, 8> corners {};
    int n = 0;
    for (float x : { -1.0f, 1.0f })
        for (float y : { -1.0f, 1.0f }) {
            // The corners are unprojected from clip depths -1 and 1, the OpenGL range that the
            // camera's projection uses; the division by w undoes the perspective.
            const glm::vec4 nearH = inverseViewProjection * glm::vec4(x, y, -1.0f, 1.0f);
            const glm::vec4 farH = inverseViewProjection * glm::vec4(x, y, 1.0f, 1.0f);
            const Vector3 nearPoint = Vector3(nearH) / nearH.w;
            const Vector3 farPoint = Vector3(farH) / farH.w;
            // The second corner lies on the same ray, cut short at receiveFar: with a far plane at
            // 1000 it is 60 / 1000 = 0.06 of the way from the eye to the far corner.
            corners[static_cast<std::size_t>(n++)] = nearPoint;
            // Depth grows linearly along a ray from the eye.
            corners[static_cast<std::size_t>(n++)]
                = _list.cameraPosition + (farPoint - _list.cameraPosition) * (receiveFar / g.cameraFar);
        }
    Vector3 centre(0.0f);
    for (const Vector3& c : corners)
        centre += c;
    centre /= static_cast<float>(corners.size());
    float radius = 0.0f;
    for (const Vector3& c : corners)
        radius = std::max(radius, glm::length(c - centre));
    // Rounded up to a whole unit so that tiny float differences between frames do not change the
    // box and with it the texel size, which the snapping below relies on.
    radius = std::ceil(radius);

    Vector3 direction = _list.lightDirection;
    // A zero light direction cannot be normalized, so it falls back to straight down. DrawMeshes
    // uses the same fallback, keeping shading and shadows in agreement.
    direction = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vector3(0.0f, -1.0f, 0.0f);
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // light uses the forward axis instead.
    const Vector3 up = std::abs(direction.y) > 0.99f ? Math::Forward : Math::Up;
    // For a radius of 50 the eye sits 90 units back from the centre and the depth is 140: 40 units
    // for casters in front of the sphere, then the sphere's full 100.
    const float depth = 2.0f * radius + ShadowCasterReach;
    const glm::mat4 lightView = glm::lookAtLH(centre - direction * (radius + ShadowCasterReach), centre, up);
    // The NO form gives depth from -1 to 1, which the fragment shader's * 0.5 + 0.5 turns into the
    // texture's 0..1.
    glm::mat4 lightProjection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, depth);
    glm::vec4 origin = lightProjection * lightView * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const float halfSize = ShadowMapSize * 0.5f;
    // One clip unit spans 1024 texels. An origin x of 0.3002 is 307.4 texels and snaps to 307, or
    // 0.2998, so the whole projection shifts by about -0.0004.
    const glm::vec2 snapped = glm::round(glm::vec2(origin) * halfSize) / halfSize;
    // An orthographic projection leaves w at 1, so adding to the translation column moves
    // everything by exactly this much in clip space.
    lightProjection[3][0] += snapped.x - origin.x;
    lightProjection[3][1] += snapped.y - origin.y;
    g.lightViewProjection = lightProjection * lightView;
    // One and a half texels in world units: a radius of 50 gives 100 / 2048 * 1.5, about 0.073.
    g.normalOffset = 2.0f * radius / ShadowMapSize * 1.5f;

    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFramebuffer);
    glViewport(0, 0, ShadowMapSize, ShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides cast, so open planes and thin boxes still throw a shadow; the offset keeps the
    // lit faces from shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, by an amount that grows with the slope of the
    // surface.
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(g.shadowProgram.Id());
    glUniformMatrix4fv(g.shadowLightViewProjection, 1, GL_FALSE, glm::value_ptr(g.lightViewProjection));
    for (std::size_t k = 0; k < static_cast<std::size_t>(KindCount); ++k) {
        const int count = g.count[k][OpaqueCaster];
        if (!count)
            continue;
        glBindVertexArray(g.meshes[k].vao);
        // The range covers OpaqueCaster alone, leaving out opaque non-casters and translucent
        // meshes of the same kind.
        BindInstances(g.meshInstances, g.first[k][OpaqueCaster]);
        glDrawElementsInstanced(GL_TRIANGLES, g.meshes[k].indexCount, GL_UNSIGNED_SHORT, nullptr, count);
        ++_drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The later passes assume the frame's own framebuffer and full viewport, so both are restored
    // here.
    glBindFramebuffer(GL_FRAMEBUFFER, g.frameTarget);
    glViewport(0, 0, _width, _height);
}

// Draws the opaque ranges with depth writing, then the translucent ones blended over them. It uses
// the tables from SortMeshes and the light matrix from DrawShadowMap.
void GlRenderer::DrawMeshes()
{
    Gpu& g = *_gpu;
    if (g.instances.empty())
        return;
    int casters = 0;
    for (const auto& groups : g.count)
        casters += groups[OpaqueCaster];
    // The same conditions under which DrawShadowMap ran; the two must stay in step or an outdated
    // map would be sampled.
    const bool shadowed = _shadowsEnabled && g.shadowReady && casters > 0;

    const glm::mat4 viewProjection = _list.projection * _list.view;
    Vector3 light = _list.lightDirection;
    light = glm::length(light) > 1e-6f ? glm::normalize(light) : Vector3(0.0f, -1.0f, 0.0f);

    glUseProgram(g.meshProgram.Id());
    glUniformMatrix4fv(g.mesh.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(g.mesh.lightViewProjection, 1, GL_FALSE, glm::value_ptr(g.lightViewProjection));
    glUniform1f(g.mesh.normalOffset, g.normalOffset);
    glUniform3f(g.mesh.lightDirection, light.x, light.y, light.z);
    glUniform3f(g.mesh.lightColor, _list.lightColor.r, _list.lightColor.g, _list.lightColor.b);
    glUniform3f(g.mesh.ambient, _list.ambient.r, _list.ambient.g, _list.ambient.b);
    glUniform3f(g.mesh.cameraPosition, _list.cameraPosition.x, _list.cameraPosition.y, _list.cameraPosition.z);
    // Fog shares the clear colour, so distant meshes melt into the background.
    glUniform3f(g.mesh.fogColor, _list.clearColor.r, _list.clearColor.g, _list.clearColor.b);
    glUniform2f(g.mesh.fog, FogStart, FogEnd);
    // A fully shadowed point keeps 1 - 0.62 = 0.38 of its direct light, and ambient is not
    // reduced.
    glUniform1f(g.mesh.shadowStrength, shadowed ? 0.62f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.shadowTexture);
    glUniform1i(g.mesh.shadowMap, 0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Left-handed world seen through a view that keeps its handedness: outward faces (wound so
    // cross(b - a, c - a) points out) come out clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    // Draws one contiguous range of a kind's instances. Empty ranges return early and do not add
    // to the draw call count.
    const auto drawRange = [&](std::size_t k, int first, int count) {
        if (!count)
            return;
        glBindVertexArray(g.meshes[k].vao);
        BindInstances(g.meshInstances, first);
        glDrawElementsInstanced(GL_TRIANGLES, g.meshes[k].indexCount, GL_UNSIGNED_SHORT, nullptr, count);
        ++_drawCalls;
    };
    // Opaque: casters and the rest of a kind are adjacent, one draw.
    for (std::size_t k = 0; k < static_cast<std::size_t>(KindCount); ++k)
        drawRange(k, g.first[k][OpaqueCaster], g.count[k][OpaqueCaster] + g.count[k][OpaqueOnly]);

    // Translucent over the opaque scene, without hiding one another.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it accumulates coverage: 0.5 over an opaque 1 gives 0.5 +
    // 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent meshes are still tested against the opaque depth but do not write their own.
    // They blend in kind order, then in list order.
    glDepthMask(GL_FALSE);
    for (std::size_t k = 0; k < static_cast<std::size_t>(KindCount); ++k)
        drawRange(k, g.first[k][Translucent], g.count[k][Translucent]);
    // Writing is turned back on because later depth clears depend on the mask.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

void GlRenderer::DrawParticles()
{
    Gpu& g = *_gpu;
    if (_list.particles.empty())
        return;
    // Sent without conversion, which the layout assertions on ParticleDraw make possible.
    Stream(GL_ARRAY_BUFFER, g.particleInstances, g.particleBytes, _list.particles.data(),
        _list.particles.size() * sizeof(ParticleDraw));

    // The camera's right and up in world space face every quad towards it.
    const glm::mat4 cameraToWorld = glm::inverse(_list.view);
    // The first two columns of the inverse view are the camera's x and y axes in world space.
    const Vector3 right = glm::normalize(Vector3(cameraToWorld[0]));
    const Vector3 up = glm::normalize(Vector3(cameraToWorld[1]));
    const glm::mat4 viewProjection = _list.projection * _list.view;

    glUseProgram(g.particleProgram.Id());
    glUniformMatrix4fv(g.particle.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(g.particle.cameraRight, right.x, right.y, right.z);
    glUniform3f(g.particle.cameraUp, up.x, up.y, up.z);
    glEnable(GL_DEPTH_TEST);
    // Particles are hidden by nearer opaque meshes but never hide each other.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(g.particleVao);
    // Four strip vertices per instance, one instance per particle, so all particles cost one draw
    // call.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(_list.particles.size()));
    ++_drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::UploadAtlas()
{
    Gpu& g = *_gpu;
    const GlyphAtlas* atlas = _list.atlas;
    // GL would read width * height bytes from the pointer, so an atlas with fewer pixels is
    // refused. On this path the texture keeps what it had.
    if (!atlas || atlas->width <= 0 || atlas->height <= 0
        || atlas->pixels.size() < static_cast<std::size_t>(atlas->width) * static_cast<std::size_t>(atlas->height))
        return;
    // A source that changes the pixels must also change the version, or the new glyphs are not
    // uploaded.
    if (atlas == g.atlasSource && atlas->version == g.atlasVersion)
        return;
    glBindTexture(GL_TEXTURE_2D, g.atlasTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // New storage is made when the size differs; otherwise the texels are replaced within the
    // existing texture.
    if (atlas->width != g.atlasWidth || atlas->height != g.atlasHeight)
        glTexImage2D(
            GL_TEXTURE_2D, 0, GL_R8, atlas->width, atlas->height, 0, GL_RED, GL_UNSIGNED_BYTE, atlas->pixels.data());
    else
        glTexSubImage2D(
            GL_TEXTURE_2D, 0, 0, 0, atlas->width, atlas->height, GL_RED, GL_UNSIGNED_BYTE, atlas->pixels.data());
    g.atlasSource = atlas;
    g.atlasVersion = atlas->version;
    g.atlasWidth = atlas->width;
    g.atlasHeight = atlas->height;
}

// Draws the quads in one instanced call in list order, so later quads cover earlier ones.
void GlRenderer::DrawUi()
{
    Gpu& g = *_gpu;
    if (_list.ui.empty())
        return;
    UploadAtlas();
    g.ui.resize(_list.ui.size());
    for (std::size_t i = 0; i < _list.ui.size(); ++i) {
        const UiQuad& q = _list.ui[i];
        UiInstance& out = g.ui[i];
        // A NaN fill becomes 0 and hides the shape, since comparisons with NaN in the shader are
        // not dependable. Other values pass unclamped: the shader treats 0 or less as hidden and 1
        // or more as whole.
        out = UiInstance { { q.min.x, q.min.y, q.max.x, q.max.y }, { q.uvMin.x, q.uvMin.y, q.uvMax.x, q.uvMax.y },
            { q.color.r, q.color.g, q.color.b, q.color.a },
            { static_cast<float>(q.shape), std::isnan(q.fill) ? 0.0f : q.fill, q.radialFill ? 1.0f : 0.0f,
                q.cornerRadius },
            { q.rotation, q.thickness } };
    }
    Stream(GL_ARRAY_BUFFER, g.uiInstances, g.uiBytes, g.ui.data(), g.ui.size() * sizeof(UiInstance));

    glUseProgram(g.uiProgram.Id());
    glUniform2f(g.uiScreenSize, static_cast<float>(_width), static_cast<float>(_height));
    glActiveTexture(GL_TEXTURE0);
    // Bound here in any case, because UploadAtlas may return without binding and unit 0 may still
    // hold the shadow map.
    glBindTexture(GL_TEXTURE_2D, g.atlasTexture);
    glUniform1i(g.uiAtlas, 0);
    // UI ignores scene depth; its order comes from the list alone.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(g.uiVao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(g.ui.size()));
    ++_drawCalls;
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// Returns the framebuffer for this frame: 0 for the window, or the offscreen one, created on first
// use. Expects _width and _height to be current.
unsigned int GlRenderer::FrameTarget()
{
    Gpu& g = *_gpu;
    if (!_offscreen)
        return 0;
    if (g.target && g.targetWidth == _width && g.targetHeight == _height)
        return g.target;
    // The names are made once; on a resize the same renderbuffers just receive new storage below.
    if (!g.target) {
        glGenFramebuffers(1, &g.target);
        glGenRenderbuffers(1, &g.targetColor);
        glGenRenderbuffers(1, &g.targetDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, g.targetColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
    glBindRenderbuffer(GL_RENDERBUFFER, g.targetDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _width, _height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, g.target);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.targetColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.targetDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    g.targetWidth = _width;
    g.targetHeight = _height;
    // A driver that cannot make it still has the window to draw into.
    if (!complete) {
        // Turned off for good rather than for one frame, so later frames go to the window without
        // trying again.
        _offscreen = false;
        return 0;
    }
    return g.target;
}

// Returns the last rendered frame as tightly packed RGBA, top row first, resizing rgba to fit. If
// the renderer is not initialized, the sizes are still set but no pixels are read.
void GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const
{
    width = _width;
    height = _height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(row * static_cast<std::size_t>(height));
    if (!_initialized || rgba.empty())
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, _gpu->frameTarget);
    // The offscreen framebuffer is read from its colour attachment, the window from its back
    // buffer, whose contents are undefined after a buffer swap; read before swapping.
    glReadBuffer(_gpu->frameTarget ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows run from the bottom; images run from the top.
    for (int y = 0; y < height / 2; ++y) {
        // Swaps rows from both ends towards the middle: with 5 rows, 0 trades with 4 and 1 with 3,
        // and row 2 stays put.
        auto top = rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y));
        auto bottom = rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y));
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(row), bottom);
    }
    // Starts at the first alpha byte and steps a pixel at a time, making the image opaque whatever
    // alpha the framebuffer held.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
}

} // namespace Kiln
