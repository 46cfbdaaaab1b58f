#pragma once
// What one frame draws, as plain data: the seam between the scene and a back end. Sources
// (mesh renderers, particle effects, canvases) append to it; the GL back end draws meshes, then
// particles, then UI on top, in that order; the headless engine never builds it.
#include "math/Math.h"

#include <cstdint>
#include <vector>

namespace Kiln {

// Unit primitives; their sizes are listed in render/PrimitiveMesh.h (box 1, sphere diameter 1,
// capsule 1 wide and 2 tall, cylinder 1 by 1, plane 1 x 1 facing up, cone and wedge in the box's
// bounds). Each kind used costs a draw per pass, so looks reuse a few kinds many times.
enum class MeshKind : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Cone, Wedge, Count };

struct MeshDraw {
    MeshKind mesh = MeshKind::Box;
    glm::mat4 model { 1.0f }; // unit mesh to world
    Color color;
    bool castShadow = true; // grounds and decals leave this off
    // Drawn where it was for a while (MeshRenderer::SettleFrames frames in a row): a back end may
    // keep what it drew of it, such as its shadow, until it moves or goes.
    bool settled = false;
    // Alpha above 0: where something else hides this (opaque) mesh, it shows through in this flat
    // colour, blended by its alpha, so what the player must not lose stays found behind buildings.
    Color silhouette { 0.0f, 0.0f, 0.0f, 0.0f };
};

struct ParticleDraw {
    Vector3 position { 0.0f }; // world
    float size = 0.1f; // world units, camera-facing square
    Color color;
};

// Screen-space shapes drawn from signed distances in the shader, so no image files are needed.
// Circle, Ring and Coin are the largest circle centred in the quad; Arrow points up (+y) before
// its rotation, a head over a shaft; Glyph is the atlas coverage at uvMin..uvMax tinted by color.
enum class UiShape : std::uint8_t { Rect, RoundedRect, Circle, Ring, Arrow, Coin, Glyph };

struct UiQuad {
    Vector2 min { 0.0f }, max { 0.0f }; // pixels from the bottom-left corner
    // Glyphs: atlas coordinates 0..1 (v = 0 at the atlas's top row) at the quad's min and max
    // corners, interpolated linearly between. An upright glyph therefore has uvMin.y > uvMax.y.
    Vector2 uvMin { 0.0f }, uvMax { 1.0f };
    Color color;
    UiShape shape = UiShape::Rect;
    float fill = 1.0f; // 0..1 of the shape shown
    bool radialFill = false; // fill sweeps clockwise from the top, else left to right
    float cornerRadius = 0.0f; // pixels, rounded rectangles
    float rotation = 0.0f; // radians counter-clockwise about the centre (arrows)
    float thickness = 0.0f; // pixels, width of a ring; 0 gives a fifth of its radius
};

// A single-channel coverage texture that text glyphs sample; uploaded again when version changes.
struct GlyphAtlas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint32_t version = 0;
};

// The scene's one directional light, its ambient and its sky; the render world holds the scene's
// own (RenderWorld::Lighting) and the back end copies it into each frame's list.
struct Lighting {
    Vector3 lightDirection { -0.4f, -1.0f, 0.3f }; // world, towards which light travels
    Color lightColor { 0.66f, 0.63f, 0.58f, 1.0f }; // added to ambient where the light falls square on
    Color ambient { 0.45f, 0.47f, 0.52f, 1.0f };
    Color clearColor { 0.53f, 0.78f, 0.92f, 1.0f }; // the sky, and the colour distant things fade to
};

struct DrawList {
    glm::mat4 view { 1.0f };
    glm::mat4 projection { 1.0f };
    Vector3 cameraPosition { 0.0f };
    // Copied from the render world before the sources run; a source may still change them.
    Vector3 lightDirection = Lighting {}.lightDirection;
    Color lightColor = Lighting {}.lightColor;
    Color ambient = Lighting {}.ambient;
    Color clearColor = Lighting {}.clearColor;
    std::vector<MeshDraw> meshes;
    std::vector<ParticleDraw> particles;
    std::vector<UiQuad> ui;
    // Set by the source that emits glyphs, every frame; the back end resets it before collecting.
    const GlyphAtlas* atlas = nullptr;

    void Clear()
    {
        meshes.clear();
        particles.clear();
        ui.clear();
    }
};

class RenderWorld;

// Anything that puts something on screen registers itself while it runs.
class IDrawSource {
public:
    IDrawSource() = default;
    // A copy is a source of its own: it is not registered where the original is.
    IDrawSource(const IDrawSource&) { }
    IDrawSource& operator=(const IDrawSource&) { return *this; }
    virtual ~IDrawSource() = default;
    virtual void CollectDraws(DrawList& list) = 0;

private:
    friend class RenderWorld;
    // Where the render world keeps this source, so taking it out costs no search; -1 while it is
    // not registered.
    int _drawSlot = -1;
};

} // namespace Kiln
