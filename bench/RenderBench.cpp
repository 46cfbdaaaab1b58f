// Rendered frames through the GL back end into a hidden offscreen window: draw calls, CPU time and
// heap allocations per frame, for the demo scene and for a city-sized crowd of meshes. Skipped
// when no GL context can be made here.
//
// "Frame" times Engine::Frame with the renderer attached (the CPU side: collecting draws, sorting
// instances, uploading and issuing draws). "Finished" adds glFinish, so a software rasteriser's
// work is counted too. Allocations are counted by the process's operator new; a steady frame
// must show 0.
#include "AllocationCounter.h"

#include "demo/DemoScene.h"

#include "city/GameScenes.h"
#include "city/layout/CityLayoutSource.h"

#include "core/Context.h"
#include "core/Engine.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "render/RenderWorld.h"
#include "render/gl/GlRenderer.h"
#include "render/gl/GlWindow.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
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

void RunFrames(benchmark::State& state, GlStage& stage, bool finish)
{
    // Warm-up: scene load, first glyph rasterising, buffers grown to size.
    for (int i = 0; i < 30; ++i)
        stage.engine->Frame(1.0f / 60.0f);
    glFinish();

    Bench::AllocationScope allocations;
    for (auto _ : state) {
        stage.engine->Frame(1.0f / 60.0f);
        if (finish)
            glFinish();
    }
    state.counters["allocs/op"]
        = benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
    state.counters["draws"] = stage.renderer->LastFrameDrawCalls();
    state.counters["meshes"] = static_cast<double>(stage.renderer->LastDrawList().meshes.size());
    state.counters["drawn"] = stage.renderer->LastFrameMeshesDrawn();
    state.counters["casters"] = stage.renderer->LastFrameShadowCasters();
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
    stage.context.Get<Orv::Wardhopper::CityLayoutSource>().path = std::string(WH_ASSET_DIR) + "/city.json";
    stage.settings.SetInt("IsTutorialComplete", 1);
    Orv::Wardhopper::RegisterGameScenes(stage.engine->Scenes());
    stage.engine->Scenes().LoadScene(0);
    // Boot, load and the screens fading in, settled well within five seconds.
    for (int i = 0; i < 300; ++i)
        stage.engine->Frame(1.0f / 60.0f);
    RunFrames(state, stage, finish);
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
BENCHMARK(BM_CollectCrowdDraws)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderDemoFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderDemoFrameFinished)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderCrowdFrame)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderCrowdFrameFinished)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
