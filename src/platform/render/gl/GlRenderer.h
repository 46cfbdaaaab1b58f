#pragma once
// GlRenderer: draws the render world with OpenGL (desktop 3.3 core or ES 3.0, see GlProgram.h).
//
// Each frame, in Engine::Frame's render phase: the draw list is cleared (its vectors keep their
// capacity, so a steady frame allocates nothing) and filled by the draw sources; then
//   0. meshes outside the camera's view are culled (by their boxes, render/Frustum.h), and the
//      shadow map is fitted to what the camera sees (render/ShadowVolume.h);
//   1. a shadow map from the scene's directional light, of the casters whose shadow can fall in view,
//      kept from the frame before where nothing in it moved (GlShadowPass.h);
//   2. meshes in view, written out into the world as one vertex buffer (GlInstances.h): opaque
//      ones in one draw, near to far (grounds last); then, when an opaque mesh in view has a
//      silhouette (MeshDraw::silhouette) and another mesh's box could hide it, those meshes'
//      silhouettes in one draw where what is drawn hides them, and the meshes themselves in
//      another; then translucent ones (alpha < 1)
//      blended in the order of the draw list;
//   3. particles as camera-facing soft discs, alpha blended, depth tested but not written;
//   4. UI quads on top in screen pixels, in the order they were added, one draw (four vertices a
//      quad, not instanced: see GlInstances.h).
// Without a main camera only the clear colour and the UI are drawn.
//
// Needs a current GL context from construction to destruction (see GlWindow.h); the window
// swaps buffers after Engine::Frame.
#include "render/DrawList.h"
#include "render/RenderBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kiln {

class GlRenderer final : public IRenderBackend {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and uploads the meshes; false with the reason when the context cannot
    // run them. Render does nothing until this has succeeded.
    bool Initialize(std::string& error);
    bool IsInitialized() const { return _initialized; }

    void Render(Engine& engine) override;

    // The widest and tallest frame, in pixels, the current context can draw (its viewport and
    // renderbuffer limits); 0 when the driver does not say. Needs a current GL context.
    static int MaxFrameSide();

    // glDraw* calls issued by the last Render.
    int LastFrameDrawCalls() const { return _drawCalls; }
    // What the last Render was given to draw (culled meshes included).
    const DrawList& LastDrawList() const { return _list; }
    // Meshes of the last Render inside the camera's view, drawn in the lit pass.
    int LastFrameMeshesDrawn() const { return _meshesDrawn; }
    // Triangles the last frame gave the lit pass (those facing the camera: GlInstances.h AppendFacing).
    int LastFrameTrianglesDrawn() const { return _trianglesDrawn; }
    // Meshes the last Render held in the shadow map: those whose shadow can fall in view.
    int LastFrameShadowCasters() const { return _shadowCasters; }
    // Of those, how many the last Render drew: the map is kept while nothing in it moves, and
    // patched where something does (GlShadowPass.h).
    int LastFrameShadowCastersDrawn() const { return _shadowCastersDrawn; }

    // Wall time of each pass of the last Render, in milliseconds, while pass timing is on. Each
    // pass is finished (glFinish) before the clock is read again, so the drawing a software
    // rasteriser does for a pass is counted in that pass. Off by default: finishing between passes
    // stalls a GPU, and splits a software rasteriser's frame into more flushes than it would make.
    struct PassTimes {
        double clear = 0.0; // clearing the frame
        double prepare = 0.0; // culling, sorting and uploading the meshes' instances (CPU)
        double shadow = 0.0; // the shadow map
        double opaque = 0.0; // meshes in view with alpha 1: the lit pass over the scene
        double translucent = 0.0; // meshes in view blended over it
        double particles = 0.0;
        double ui = 0.0;
        // Fragments of the opaque meshes that passed the depth test (were shaded), per pixel of the
        // frame: 1 when nothing is shaded twice. Desktop GL only (GL ES cannot count them): 0 there.
        double opaqueShaded = 0.0;
    };
    bool PassTiming() const { return _passTiming; }
    void SetPassTiming(bool on) { _passTiming = on; }
    const PassTimes& LastFramePassTimes() const { return _passTimes; }

    // A shadow map costs one extra pass per mesh kind; phones with weak GPUs may turn it off.
    bool ShadowsEnabled() const { return _shadowsEnabled; }
    void SetShadowsEnabled(bool enabled) { _shadowsEnabled = enabled; }

    // Offscreen: frames go to a framebuffer of the renderer's own, the screen's size, instead of
    // the window. Screenshots use it, so a hidden window on any driver still gives the frame.
    bool Offscreen() const { return _offscreen; }
    void SetOffscreen(bool offscreen) { _offscreen = offscreen; }

    // The last rendered frame (the offscreen target, or the window's back buffer: call before
    // swapping), RGBA, rows from the top, alpha forced opaque. Sizes the vector to width * height * 4.
    void ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

private:
    // The GL objects (GlResources, GlShadowPass, GlFrameTarget) and per-frame scratch, kept out of
    // this header so callers need no GL headers.
    struct Gpu;

    void SortMeshes();
    void UploadMeshes();
    void DrawShadowMap();
    void DrawMeshes();
    void DrawParticles();
    void DrawUi();
    // With pass timing on: finishes what GL was given and adds the time since the last lap to `pass`.
    void Lap(double& pass);
    // The framebuffer this frame draws into: 0 (the window) or the offscreen target, resized.
    unsigned int FrameTarget();

    std::unique_ptr<Gpu> _gpu;
    DrawList _list;
    bool _initialized = false;
    bool _shadowsEnabled = true;
    bool _offscreen = false;
    bool _passTiming = false;
    PassTimes _passTimes;
    bool _hasCamera = false;
    int _width = 0, _height = 0;
    int _drawCalls = 0;
    int _meshesDrawn = 0;
    int _trianglesDrawn = 0;
    int _shadowCasters = 0;
    int _shadowCastersDrawn = 0;
};

} // namespace Kiln
