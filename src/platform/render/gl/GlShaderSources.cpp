/*
 * Holds the GLSL text for lit meshes, their shadow map, particles and UI quads. Mesh vertices work
 * out light, fog and the shadow lookup position, leaving the fragment stage to combine them. The
 * shadow pair fills the depth map that the mesh fragment stage compares against, so both passes
 * must use the same light matrix. Particles and UI quads carry their data on every vertex, and
 * their fragment stages shape the edges through alpha. Varying names and types must agree within
 * each pair, and attribute locations must agree with the vertex arrays.
 */
#include "render/gl/GlShaderSources.h"

namespace Kiln::GlShaderSources {

// Light is worked out per vertex: the light is directional, so on the flat faces the city is built
// of it is the same at every pixel, and on round meshes it varies slowly. A pixel only adds its
// shadow and its fog; software rasterisers run every line of a fragment shader for every pixel,
// whatever its branches say, so nothing else is left there.
const char* const MeshVertex = R"(
// Vertices come in the world already (GlInstances.h).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec2 uFog;
uniform float uShadowStrength; // of the direct light a shadow takes away
// 1 draws the vertex colour as it is: no light, no shadow, no fog (silhouettes). Decided here, per
// vertex, so the pixels of the lit pass pay nothing for it.
uniform float uFlat;
// The colour is vLit + vShadowed * (1 in sunlight, 0 in shadow): what no shadow takes (the
// ambient and the share of the direct light shadows leave), and the share they take.
out vec3 vLit;
out vec3 vShadowed;
out float vAlpha;
out vec3 vShadow;
out float vFog;
void main()
{
    vec4 world = vec4(aPosition, 1.0);
    vec3 n = normalize(aNormal);
    // Faces turned to the sky take a little more of the ambient than walls and undersides.
    vec3 ambient = aColor.rgb * uAmbient * (0.85 + 0.15 * n.y);
    vec3 direct = aColor.rgb * uLightColor * max(dot(n, -uLightDirection), 0.0);
    vLit = ambient + direct * (1.0 - uShadowStrength);
    vShadowed = direct * uShadowStrength;
    vAlpha = aColor.a;
    // The light's projection is orthographic (w = 1), so the map's coordinates interpolate
    // linearly. Looking the shadow up a little off the surface keeps lit faces free of
    // self-shadow speckle.
    vShadow = (uLightViewProjection * vec4(world.xyz + n * uNormalOffset, 1.0)).xyz * 0.5 + 0.5;
    // Fog grows with depth along the view, which is linear in the world position and so exact
    // when interpolated over the largest ground quad; only the clamp is left to each pixel.
    vFog = (dot(world.xyz - uCameraPosition, uCameraForward) - uFog.x) / max(uFog.y - uFog.x, 0.001);
    if (uFlat > 0.5) {
        vLit = aColor.rgb;
        vShadowed = vec3(0.0);
        vShadow = vec3(-1.0); // outside the map: lit, and nothing to take anyway
        vFog = 0.0;
    }
    gl_Position = uViewProjection * world;
}
)";

// The extent test matters because texels beyond the drawn corner are not cleared and may hold old
// depths. With a half extent of 0.25, x = 0.4 gives |0.15| - 0.25 = -0.1 and is looked up, while x
// = 0.6 gives 0.1 and counts as lit. The -1 that flat vertices send always falls outside. Depths
// of 1 or more lie past the light's far plane and are lit too. Fog is clamped here because it
// arrives unbounded; alpha is left unfogged.
const char* const MeshFragment = R"(
uniform vec3 uFogColor;
// Half of the part of the map drawn this frame (which starts at its corner 0, 0).
uniform vec2 uShadowHalfExtent;
uniform sampler2DShadow uShadowMap;
in vec3 vLit;
in vec3 vShadowed;
in float vAlpha;
in vec3 vShadow;
in float vFog;
layout(location = 0) out vec4 fragColor;

void main()
{
    // One filtered tap compares the four nearest texels: a soft edge a texel wide. Outside the
    // map (beyond the shadow distance) everything is lit: 0 < x < extent is |x - half| < half.
    vec3 c = vShadow;
    vec2 outside = abs(c.xy - uShadowHalfExtent) - uShadowHalfExtent;
    float sunlit = max(outside.x, outside.y) < 0.0 && c.z < 1.0 ? texture(uShadowMap, c) : 1.0;
    vec3 rgb = vLit + vShadowed * sunlit;
    fragColor = vec4(mix(rgb, uFogColor, clamp(vFog, 0.0, 1.0)), vAlpha);
}
)";

// The matrix already includes the squeeze into the map's drawn corner. For an extent of 0.5, clip
// x from -1 to 1 becomes -1 to 0, which is texture coordinate 0 to 0.5, exactly where the mesh
// shader looks. Location 0 is the only attribute the shadow pass supplies.
const char* const ShadowVertex = R"(
layout(location = 0) in vec3 aPosition; // world
uniform mat4 uLightViewProjection;
void main()
{
    gl_Position = uLightViewProjection * vec4(aPosition, 1.0);
}
)";

// Nothing to output: the framebuffer has no colour target, and the rasteriser writes depth from
// gl_Position by itself.
const char* const ShadowFragment = R"(
void main() {}
)";

// The quad is spread along the camera's right and up axes, so it faces the view without a rotation
// per particle. The corner also goes on unscaled, which lets the fragment stage measure the disc
// independently of its size. With unit axes and a size of 2, a corner x of 0.5 lies 1 unit from
// the centre, so size is the disc's diameter.
const char* const ParticleVertex = R"(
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

// Doubling the corner's length puts the disc's edge at r = 1. Alpha is full up to 0.55, half at
// 0.775 and zero from 1 on, so a quad corner at (0.5, 0.5), where r is about 1.41, is discarded.
// Discarding also spares those pixels the blend. The colour is not multiplied by alpha.
const char* const ParticleFragment = R"(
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

// Corners run from 0 to 1. A rectangle (10, 20, 30, 60) has centre (20, 40) and half size (10,
// 20), so a shape's quad reaches 11 by 21 pixels from the centre. Only the position is turned;
// vLocal keeps the unrotated offset, so distances are measured along the shape's own axes. Screen
// y = 0 maps to clip -1, the bottom, so y grows upwards and positive angles turn anticlockwise. An
// inverted rectangle is clamped to zero size.
const char* const UiVertex = R"(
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

// Coverage is 0.5 - d, clamped: full half a pixel inside the outline, half on it and zero half a
// pixel outside, which is why UiVertex's one-pixel margin suffices and why 0.5 draws nothing for
// unknown plain shapes. A linear fill of 0.25 on a 40-pixel quad ends 10 pixels from its left
// edge. The two cut-down variants ignore fill, so partly filled quads must go to the full program.
// Ring thickness of 0 means a fifth of the radius: at radius 10 the band covers 8 to 10.
const char* const UiFragment = R"(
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
#ifdef UI_GLYPHS
    // Three programs are made of this source (GlRenderer::DrawUi): UI_GLYPHS for whole glyphs,
    // UI_PLAIN for the plain shapes shown whole (rectangles, circles, rings), and the whole of it
    // for the rest. A software rasteriser runs every branch on every pixel, so text pays for no
    // shape and plain shapes for no texture, arrow, coin or partial fill.
    float alpha = vColor.a * texture(uAtlas, vUv).r;
    if (alpha <= 0.002)
        discard;
    fragColor = vec4(vColor.rgb, alpha);
#else
    int shape = int(vParams.x + 0.5);
    vec2 p = vLocal;
    vec2 h = vHalf;
    float radius = min(h.x, h.y);
    vec4 color = vColor;
    float coverage;
#ifndef UI_PLAIN
    if (shape == 6) {
        coverage = texture(uAtlas, vUv).r;
    } else
#endif
    {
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
        }
#ifdef UI_PLAIN
        else {
            d = 0.5;
        }
#else
        else if (shape == 4) {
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
#endif
        coverage = clamp(0.5 - d, 0.0, 1.0);
    }
#ifndef UI_PLAIN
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
#endif
    float alpha = color.a * coverage;
    if (alpha <= 0.002)
        discard;
    fragColor = vec4(color.rgb, alpha);
#endif
}
)";

} // namespace Kiln::GlShaderSources
