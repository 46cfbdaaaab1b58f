#pragma once
// The shadow pass: a depth map of the shadow casters seen from the scene's directional light,
// over the part of the world the camera sees. The mesh program samples it (Texture) through the
// same light matrix (LightViewProjection). Needs a current GL context from Create to destruction.
//
// The map is kept between frames. It is drawn again in full only when the light's matrix or the
// region drawn changes, or when a settled caster (MeshDraw::settled) comes, goes, or is no longer
// settled; otherwise only the texels under the casters that move, this frame and the last, are
// cleared and drawn again, from the casters that reach into them. With nothing moving the map
// is not drawn at all. A settled caster drawn again where it was leaves the map as it was (the
// same triangles give the same depths), so only what is cleared changes.
#include "render/Bounds.h"
#include "render/PrimitiveMesh.h"
#include "render/gl/GlInstances.h"
#include "render/gl/GlProgram.h"

#include "render/gl/GlApi.h"
#include <glm/mat4x4.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Kiln {

// One mesh the map may hold this frame.
struct ShadowCaster {
    MeshKind kind = MeshKind::Box;
    glm::mat4 model { 1.0f }; // unit mesh to world
    Bounds bounds; // world box around it
    bool settled = false; // has stayed where it is (MeshDraw::settled)
};

class GlShadowPass {
public:
    // Texels per side of the map at most. Only the corner the fitted region needs is drawn, and
    // the texture is only as large as that corner (TextureWide, TextureHigh): 1152 holds the game's
    // view and the fitted box's margin (ShadowVolume::Margin) at about the texel size a 1024 map had
    // for the view alone, along the region's longer side; a portrait view's region is some 780
    // texels across, and the 1152 x 1152 texture it once had left a third of its 2.5 MiB unused.
    static constexpr int MapSize = 1152;
    // World units per texel while the region fits the map: finer than a 2048 map around the whole
    // view once had (0.049), and the map covers only what the camera sees (ShadowVolume).
    static constexpr float Texel = 0.045f;
    // World units in front of the camera whose surfaces receive shadows.
    static constexpr float Distance = 60.0f;

    // What the last Update did to the map.
    enum class Update { Kept, Patched, Redrawn };

    GlShadowPass() = default;
    ~GlShadowPass();
    GlShadowPass(const GlShadowPass&) = delete;
    GlShadowPass& operator=(const GlShadowPass&) = delete;

    // Builds the depth program and the map; false with the reason when the program does not build.
    // A driver without a usable depth target leaves the pass not ready: scenes are then drawn
    // unshadowed rather than not at all.
    bool Create(std::string& error);
    bool IsReady() const { return _ready; }

    // Brings the map up to date with `casters` seen through `lightViewProjection` over the map's
    // lower-left `texelsWide` x `texelsHigh` texels (`texel` world units each), redrawing what
    // changed (see above), then binds `frameTarget` again with a viewport of width x height.
    // Allocates nothing once its lists have grown to the scene. Returns the draw calls issued.
    int Draw(const glm::mat4& lightViewProjection, float texel, int texelsWide, int texelsHigh,
        const std::vector<ShadowCaster>& casters, const std::array<MeshData, MeshKindCount>& unitMeshes,
        GLuint frameTarget, int width, int height);
    // The map holds nothing to keep: the next Draw draws it whole.
    void Forget() { _drawn = false; }

    Update LastUpdate() const { return _lastUpdate; }
    // Casters the last Draw drew into the map: all of them, those reaching into what moved, or none.
    int LastCastersDrawn() const { return _castersDrawn; }

    GLuint Texture() const { return _texture; }
    // Texels of the texture as the last Draw left it: grown, never shrunk, to the drawn corner
    // with room to spare (TextureSideFor), and MapSize at most.
    int TextureWide() const { return _textureWide; }
    int TextureHigh() const { return _textureHigh; }
    // The side a texture gets that must hold `texels` drawn texels: a sixteenth more and a texel
    // beyond (so the filtered lookup at the corner's edge reads a texel past it, as in a larger
    // map), in steps of 64, so a region that breathes by a few texels as the view moves keeps
    // its texture; MapSize at most.
    static int TextureSideFor(int texels);
    // World to the map as the lit pass looks it up, as of the last Draw: x and y in -1..1 over
    // the whole texture (so 0..Extent() once halved and offset), z the depth as drawn.
    const glm::mat4& LightViewProjection() const { return _lightViewProjection; }
    // The part of the texture the last Draw covered, 0..1 on each side.
    const glm::vec2& Extent() const { return _extent; }
    // World units receivers look the map up off their surface, as of the last Draw.
    float NormalOffset() const { return _normalOffset; }

private:
    // Texels [x0, x1) x [y0, y1) of the map; empty when x0 >= x1 or y0 >= y1.
    struct TexelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x0 >= x1 || y0 >= y1; }
        bool Overlaps(const TexelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
        void Join(const TexelRect& o);
    };
    TexelRect TexelsUnder(const Bounds& bounds) const;
    // Adds `rect` to `rects`, joining it with any it overlaps, so the list stays short.
    static void Gather(std::vector<TexelRect>& rects, TexelRect rect);
    // Clears each of `cleared` and draws the casters in `_picked` (indices into `casters`) inside
    // `scissor`: closed meshes in one draw, planes in another. Returns the draw calls issued.
    int DrawPicked(const std::vector<TexelRect>& cleared, const TexelRect& scissor,
        const std::vector<ShadowCaster>& casters, const std::array<MeshData, MeshKindCount>& unitMeshes);

    GlProgram _program;
    GLint _lightViewProjectionUniform = -1;
    // Makes the texture at least `wide` x `high` texels (its contents then undefined); false when
    // the framebuffer is not complete with it.
    bool GrowTexture(int wide, int high);

    GLuint _texture = 0, _framebuffer = 0;
    int _textureWide = 0, _textureHigh = 0;
    GLuint _vao = 0, _vertexBuffer = 0, _indexBuffer = 0;
    std::size_t _vertexBytes = 0, _indexBytes = 0;
    bool _ready = false;
    glm::mat4 _lightViewProjection { 1.0f };
    float _normalOffset = 0.0f;
    glm::vec2 _extent { 1.0f };

    // What the map holds: drawn through which matrix, over how many texels, of which settled casters.
    bool _drawn = false;
    int _drawnWide = 0, _drawnHigh = 0;
    std::uint64_t _settledHash = 0;
    std::vector<TexelRect> _moved, _moving; // under last frame's moving casters, and this frame's
    Update _lastUpdate = Update::Redrawn;
    int _castersDrawn = 0;

    // Per frame, capacity kept: the casters picked for drawing, and their triangles in the world,
    // closed meshes' first.
    std::vector<int> _picked;
    std::vector<ShadowVertex> _vertices;
    std::vector<std::uint16_t> _indices;
    std::vector<MeshRun> _runs;
    std::vector<TexelRect> _rects; // under each caster
    std::vector<TexelRect> _cleared; // what this frame clears and draws again
};

} // namespace Kiln
