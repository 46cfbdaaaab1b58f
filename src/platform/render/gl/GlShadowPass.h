#pragma once
// The shadow pass: a depth map of the shadow casters seen from the scene's directional light,
// over the part of the world the camera sees. The mesh program samples it (Texture) through the
// same light matrix (LightViewProjection). Needs a current GL context from Create to destruction.
#include "render/gl/GlInstances.h"
#include "render/gl/GlProgram.h"

#include "render/gl/GlApi.h"
#include <glm/mat4x4.hpp>

#include <array>
#include <string>

namespace Kiln {

struct GlMesh;

class GlShadowPass {
public:
    // Texels per side of the map texture. Only the corner the fitted region needs is drawn.
    static constexpr int MapSize = 1024;
    // World units per texel while the region fits the map: finer than a 2048 map around the whole
    // view once had (0.049), and the map covers only what the camera sees (ShadowVolume).
    static constexpr float Texel = 0.045f;
    // World units in front of the camera whose surfaces receive shadows.
    static constexpr float Distance = 60.0f;

    GlShadowPass() = default;
    ~GlShadowPass();
    GlShadowPass(const GlShadowPass&) = delete;
    GlShadowPass& operator=(const GlShadowPass&) = delete;

    // Builds the depth program and the map; false with the reason when the program does not build.
    // A driver without a usable depth target leaves the pass not ready: scenes are then drawn
    // unshadowed rather than not at all.
    bool Create(std::string& error);
    bool IsReady() const { return _ready; }

    // Draws the casters of `batches` (instances in `instanceBuffer`) into the map's lower-left
    // `texelsWide` x `texelsHigh` texels through `lightViewProjection`, then binds `frameTarget`
    // again with a viewport of width x height. `texel` is the world units a texel covers.
    // Returns the draw calls issued.
    int Draw(const glm::mat4& lightViewProjection, float texel, int texelsWide, int texelsHigh,
        const std::array<GlMesh, MeshKindCount>& meshes, GLuint instanceBuffer, const MeshBatches& batches,
        GLuint frameTarget, int width, int height);

    GLuint Texture() const { return _texture; }
    // World to the map as the lit pass looks it up, as of the last Draw: x and y in -1..1 over
    // the whole texture (so 0..Extent() once halved and offset), z the depth as drawn.
    const glm::mat4& LightViewProjection() const { return _lightViewProjection; }
    // The part of the texture the last Draw covered, 0..1 on each side.
    const glm::vec2& Extent() const { return _extent; }
    // World units receivers look the map up off their surface, as of the last Draw.
    float NormalOffset() const { return _normalOffset; }

private:
    GlProgram _program;
    GLint _lightViewProjectionUniform = -1;
    GLuint _texture = 0, _framebuffer = 0;
    bool _ready = false;
    glm::mat4 _lightViewProjection { 1.0f };
    float _normalOffset = 0.0f;
    glm::vec2 _extent { 1.0f };
};

} // namespace Kiln
