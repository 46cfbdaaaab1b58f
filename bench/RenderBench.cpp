// Rendered frames through the GL back end into a hidden offscreen window: draw calls, CPU time and
// heap allocations per frame, for the demo scene and for a city-sized crowd of meshes. Skipped
// when no GL context can be made here.
//
// "Frame" times Engine::Frame with the renderer attached (the CPU side: collecting draws, sorting
// instances, uploading and issuing draws). "Finished" adds glFinish, so a software rasteriser's
// work is counted too. Allocations are counted by the process's operator new; a steady frame
// must show 0. The C heap calls of the whole process, the GL driver's among them, are counted too
// (`driver mallocs/op`) when tools/heap-calls.c is preloaded:
//   LD_PRELOAD=build/ci/tools/libheap-calls.so build/ci/bench/wardhopper_bench --benchmark_filter=RenderCity
#include "AllocationCounter.h"

#include "demo/DemoScene.h"

#include "city/GameScenes.h"
#include "city/layout/CityLayoutSource.h"

#include "core/Context.h"
#include "core/Engine.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "render/RenderWorld.h"
#include "render/gl/GlProgram.h"
#include "render/gl/GlRenderer.h"
#include "render/gl/GlWindow.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <string>

namespace {

struct GlStage {
    Kiln::MemorySettingsStore settings;
    Kiln::NullHaptics haptics;
    Kiln::RecordingLogSink log;
    Kiln::Context context { settings, haptics, log, 42 };
    Kiln::ScopedContext installed { context };
    bool video = false;
    std::unique_ptr<Kiln::GlWindow> window;
    std::unique_ptr<Kiln::GlRenderer> renderer;
    std::unique_ptr<Kiln::Engine> engine;
    std::string error;

    GlStage()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("no SDL video: ") + SDL_GetError();
            return;
        }
        video = true;
        Kiln::GlWindowDef def;
        // The game's portrait screen, so figures compare across runs.
        def.width = 540;
        def.height = 960;
        def.visible = false;
        def.resizable = false;
        def.vsync = false;
        window = Kiln::GlWindow::Create(def, error);
        if (!window)
            return;
        renderer = std::make_unique<Kiln::GlRenderer>();
        if (!renderer->Initialize(error)) {
            renderer.reset();
            return;
        }
        engine = std::make_unique<Kiln::Engine>();
        engine->SetRenderer(renderer.get());
        engine->Render().SetScreenSize(def.width, def.height);
    }

    ~GlStage()
    {
        engine.reset();
        renderer.reset();
        window.reset();
        if (video)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Ready() const { return engine != nullptr; }

    // The shipped city on the play screen as a returning player sees it, after boot, load and the
    // screens fading in (settled well within five seconds).
    void PlayShippedCity()
    {
        context.Get<Orv::Wardhopper::CityLayoutSource>().path = std::string(WH_ASSET_DIR) + "/city.json";
        settings.SetInt("IsTutorialComplete", 1);
        Orv::Wardhopper::RegisterGameScenes(engine->Scenes());
        engine->Scenes().LoadScene(0);
        for (int i = 0; i < 300; ++i)
            engine->Frame(1.0f / 60.0f);
    }
};

// A grid of `count` meshes of four kinds on a ground, seen from above like the game's camera.
void BuildCrowd(Kiln::Scene& scene, int count)
{
    scene.Build([&] {
        Kiln::GameObject& ground = scene.CreateObject("Ground");
        ground.Transform().SetLocalScale({ 120.0f, 1.0f, 120.0f });
        ground.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Plane, Kiln::Color { 0.45f, 0.65f, 0.4f, 1.0f })
            .SetCastShadows(false);
        const Kiln::MeshKind kinds[]
            = { Kiln::MeshKind::Box, Kiln::MeshKind::Sphere, Kiln::MeshKind::Capsule, Kiln::MeshKind::Cylinder };
        for (int i = 0; i < count; ++i) {
            Kiln::GameObject& o = scene.CreateObject("Thing");
            o.Transform().SetLocalPosition(
                { static_cast<float>(i % 20) * 3.0f - 30.0f, 1.0f, static_cast<float>(i / 20) * 3.0f - 20.0f });
            o.AddComponent<Kiln::MeshRenderer>(kinds[i % 4], Kiln::Color { 0.8f, 0.6f, 0.4f, 1.0f });
        }
        Kiln::GameObject& camera = scene.CreateObject("Camera");
        const Kiln::Vector3 eye { 0.0f, 25.0f, -35.0f };
        camera.Transform().SetLocalPosition(eye);
        camera.Transform().SetLocalRotation(Kiln::Math::LookRotation(-eye));
        camera.AddComponent<Kiln::Camera>();
    });
}

// Allocations through the C heap so far, from every thread, when tools/heap-calls.c is preloaded;
// null without it.
using HeapCount = unsigned long long (*)();
HeapCount HeapCallsCounter()
{
    return reinterpret_cast<HeapCount>(dlsym(RTLD_DEFAULT, "HeapCallsAllocations"));
}

void RunFrames(benchmark::State& state, GlStage& stage, bool finish)
{
    // Warm-up: scene load, first glyph rasterising, buffers grown to size.
    for (int i = 0; i < 30; ++i)
        stage.engine->Frame(1.0f / 60.0f);
    glFinish();

    const HeapCount heap = HeapCallsCounter();
    const std::uint64_t heapStart = heap ? heap() : 0;
    Bench::AllocationScope allocations;
    for (auto _ : state) {
        stage.engine->Frame(1.0f / 60.0f);
        if (finish)
            glFinish();
    }
    state.counters["allocs/op"]
        = benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
    if (heap) {
        // Finished, so the drawing threads' share of the last frames is in.
        glFinish();
        state.counters["driver mallocs/op"]
            = benchmark::Counter(static_cast<double>(heap() - heapStart), benchmark::Counter::kAvgIterations);
    }
    state.counters["draws"] = stage.renderer->LastFrameDrawCalls();
    state.counters["meshes"] = static_cast<double>(stage.renderer->LastDrawList().meshes.size());
    state.counters["drawn"] = stage.renderer->LastFrameMeshesDrawn();
    state.counters["triangles"] = stage.renderer->LastFrameTrianglesDrawn();
    state.counters["casters"] = stage.renderer->LastFrameShadowCasters();
    state.counters["casters drawn"] = stage.renderer->LastFrameShadowCastersDrawn();
    state.counters["ui quads"] = static_cast<double>(stage.renderer->LastDrawList().ui.size());
}

void DemoFrame(benchmark::State& state, bool finish)
{
    GlStage stage;
    if (!stage.Ready()) {
        state.SkipWithError(("no GL context: " + stage.error).c_str());
        return;
    }
    Orv::Wardhopper::App::RegisterDemoScene(stage.engine->Scenes());
    stage.engine->Scenes().LoadScene(0);
    RunFrames(state, stage, finish);
}

// The whole shipped city as a returning player sees it on the play screen: every model, the
// markers and the counter. Its draw count is the figure the city's looks are held to (40).
void CityFrame(benchmark::State& state, bool finish)
{
    GlStage stage;
    if (!stage.Ready()) {
        state.SkipWithError(("no GL context: " + stage.error).c_str());
        return;
    }
    stage.PlayShippedCity();
    RunFrames(state, stage, finish);
}

// The least a frame's pixels can cost: one triangle over the whole frame, its colour shaded from
// the pixel's position, depth tested, into a frame of the renderer's own formats. The same as
// tools/empty-gl-context.c --triangle draws.
class ShadedTriangle {
public:
    bool Build(std::string& error)
    {
        const char* vertex = R"(
void main()
{
    vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
    gl_Position = vec4(corners[gl_VertexID], 0.5, 1.0);
}
)";
        const char* fragment = R"(
uniform vec2 uSize;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(gl_FragCoord.xy / uSize, 0.5, 1.0); }
)";
        if (!_program.Build("triangle", vertex, fragment, error))
            return false;
        _size = _program.Uniform("uSize");
        glGenVertexArrays(1, &_vao);
        glGenFramebuffers(1, &_framebuffer);
        glGenRenderbuffers(2, _renderbuffers);
        return true;
    }

    ~ShadedTriangle()
    {
        glDeleteVertexArrays(1, &_vao);
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteRenderbuffers(2, _renderbuffers);
    }

    // Milliseconds to draw the triangle once over a width x height frame and finish, the clear
    // before it not counted.
    double Draw(int width, int height)
    {
        if (width != _width || height != _height) {
            glBindRenderbuffer(GL_RENDERBUFFER, _renderbuffers[0]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
            glBindRenderbuffer(GL_RENDERBUFFER, _renderbuffers[1]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _renderbuffers[0]);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _renderbuffers[1]);
            _width = width;
            _height = height;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        glViewport(0, 0, width, height);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        const auto start = std::chrono::steady_clock::now();
        glUseProgram(_program.Id());
        glUniform2f(_size, static_cast<float>(width), static_cast<float>(height));
        glBindVertexArray(_vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindVertexArray(0);
        return ms;
    }

private:
    Kiln::GlProgram _program;
    GLint _size = -1;
    GLuint _vao = 0, _framebuffer = 0;
    GLuint _renderbuffers[2] = { 0, 0 };
    int _width = 0, _height = 0;
};

// The lit pass (meshes in view, opaque and translucent) over the shipped city against one shaded
// triangle, each at the game's 540x960 and at 1080x1920, in the same context and the same run.
// What a pass costs per megapixel is read two ways: its time over the frame's megapixels at each
// size (`lit/triangle 540x960`, `lit/triangle 1080x1920`), and the growth of its time from the small
// frame to the large one over the megapixels added (`lit/triangle`), the cost of the pixels without
// what a draw costs whatever its size. Each is held to 3.
void BM_LitPassBesideShadedTriangle(benchmark::State& state)
{
    GlStage stage;
    if (!stage.Ready()) {
        state.SkipWithError(("no GL context: " + stage.error).c_str());
        return;
    }
    ShadedTriangle triangle;
    if (!triangle.Build(stage.error)) {
        state.SkipWithError(("the triangle's program: " + stage.error).c_str());
        return;
    }
    stage.PlayShippedCity();

    struct Size {
        int width, height;
        double lit = 0.0, triangle = 0.0; // ms summed over the iterations
        // The quickest of the iterations: on a machine shared with other work, the figure least
        // moved by it.
        double bestLit = 1e9, bestTriangle = 1e9;
        double shaded = 0.0; // opaque fragments shaded per pixel, the last frame
        double ui = 0.0; // ms of the UI pass summed over the iterations
    };
    Size sizes[] = { { 540, 960 }, { 1080, 1920 } };
    stage.renderer->SetOffscreen(true);
    stage.renderer->SetPassTiming(true);
    const auto litFrame = [&](Size& size) {
        stage.engine->Render().SetScreenSize(size.width, size.height);
        stage.engine->Frame(1.0f / 60.0f);
        const Kiln::GlRenderer::PassTimes& passes = stage.renderer->LastFramePassTimes();
        size.shaded = passes.opaqueShaded;
        size.ui += passes.ui;
        return passes.opaque + passes.translucent;
    };
    // Each size once, so targets are made and the camera has the aspect before timing.
    for (Size& size : sizes) {
        litFrame(size);
        triangle.Draw(size.width, size.height);
        size.ui = 0.0;
    }

    for (auto _ : state)
        for (Size& size : sizes) {
            const double lit = litFrame(size);
            const double tri = triangle.Draw(size.width, size.height);
            size.lit += lit;
            size.triangle += tri;
            size.bestLit = std::min(size.bestLit, lit);
            size.bestTriangle = std::min(size.bestTriangle, tri);
        }

    const double n = static_cast<double>(state.iterations());
    const auto megapixels = [](const Size& size) { return size.width * size.height / 1e6; };
    const double added = megapixels(sizes[1]) - megapixels(sizes[0]);
    const double litPerMp = (sizes[1].lit - sizes[0].lit) / n / added;
    const double trianglePerMp = (sizes[1].triangle - sizes[0].triangle) / n / added;
    state.counters["lit ms 540x960"] = sizes[0].lit / n;
    state.counters["lit ms 1080x1920"] = sizes[1].lit / n;
    // The UI drawn over the city (beside the lit pass, not in it).
    state.counters["ui ms 540x960"] = sizes[0].ui / n;
    state.counters["ui ms 1080x1920"] = sizes[1].ui / n;
    state.counters["triangle ms 540x960"] = sizes[0].triangle / n;
    state.counters["triangle ms 1080x1920"] = sizes[1].triangle / n;
    state.counters["lit ms/MP"] = litPerMp;
    state.counters["triangle ms/MP"] = trianglePerMp;
    state.counters["lit/triangle"] = trianglePerMp > 0.0 ? litPerMp / trianglePerMp : 0.0;
    for (const Size& size : sizes)
        state.counters["lit/triangle " + std::to_string(size.width) + "x" + std::to_string(size.height)]
            = size.triangle > 0.0 ? size.lit / size.triangle : 0.0;
    // The same from the quickest iteration of each.
    const double bestLitPerMp = (sizes[1].bestLit - sizes[0].bestLit) / added;
    const double bestTrianglePerMp = (sizes[1].bestTriangle - sizes[0].bestTriangle) / added;
    state.counters["best lit/triangle"] = bestTrianglePerMp > 0.0 ? bestLitPerMp / bestTrianglePerMp : 0.0;
    state.counters["best lit/triangle 540x960"]
        = sizes[0].bestTriangle > 0.0 ? sizes[0].bestLit / sizes[0].bestTriangle : 0.0;
    state.counters["drawn"] = stage.renderer->LastFrameMeshesDrawn();
    state.counters["shaded/pixel"] = sizes[0].shaded;
}

void CrowdFrame(benchmark::State& state, bool finish)
{
    GlStage stage;
    if (!stage.Ready()) {
        state.SkipWithError(("no GL context: " + stage.error).c_str());
        return;
    }
    BuildCrowd(stage.engine->Scenes().CreateScene("crowd"), static_cast<int>(state.range(0)));
    RunFrames(state, stage, finish);
}

// The scene's side of a rendered frame without any GL: every mesh renderer handing in its draw.
// What the frames above cost beyond this is the GL back end and the driver.
void BM_CollectCrowdDraws(benchmark::State& state)
{
    Kiln::MemorySettingsStore settings;
    Kiln::NullHaptics haptics;
    Kiln::RecordingLogSink log;
    Kiln::Context context { settings, haptics, log, 42 };
    Kiln::ScopedContext installed { context };
    Kiln::Engine engine;
    BuildCrowd(engine.Scenes().CreateScene("crowd"), static_cast<int>(state.range(0)));
    Kiln::DrawList list;
    engine.Render().Collect(list);
    Bench::AllocationScope allocations;
    for (auto _ : state) {
        list.Clear();
        engine.Render().Collect(list);
        benchmark::DoNotOptimize(list.meshes.data());
    }
    state.counters["allocs/op"]
        = benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
}

void BM_RenderDemoFrame(benchmark::State& state)
{
    DemoFrame(state, false);
}
void BM_RenderDemoFrameFinished(benchmark::State& state)
{
    DemoFrame(state, true);
}
void BM_RenderCrowdFrame(benchmark::State& state)
{
    CrowdFrame(state, false);
}
void BM_RenderCrowdFrameFinished(benchmark::State& state)
{
    CrowdFrame(state, true);
}

void BM_RenderCityFrame(benchmark::State& state)
{
    CityFrame(state, false);
}
void BM_RenderCityFrameFinished(benchmark::State& state)
{
    CityFrame(state, true);
}

BENCHMARK(BM_RenderCityFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderCityFrameFinished)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LitPassBesideShadedTriangle)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CollectCrowdDraws)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderDemoFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderDemoFrameFinished)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderCrowdFrame)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderCrowdFrameFinished)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
