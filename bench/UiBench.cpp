// A steady UI frame: input poll and pointer dispatch with a finger held on a button, then the
// UI's draw collection (images and laid-out text). Steady frames must allocate nothing; a change
// of label text may (it rasterises), which the second benchmark shows apart.
#include "BenchWorld.h"

#include "core/Context.h"
#include "core/Engine.h"
#include "input/Input.h"
#include "render/DrawList.h"
#include "render/RenderWorld.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct UiWorld : Bench::World {
    Kiln::DrawList list;
    Kiln::TextLabel* counter = nullptr;
    int clicks = 0;

    // A screen's worth of UI: panels of buttons with labels, markers and a money counter.
    explicit UiWorld(int panels)
    {
        engine.Render().SetScreenSize(1080, 1920);
        Kiln::GameObject& root = scene.CreateObject("Canvas");
        root.AddComponent<Kiln::Canvas>();
        for (int p = 0; p < panels; ++p) {
            Kiln::GameObject& panel = scene.CreateObject("Panel", &root);
            panel.AddComponent<Kiln::CanvasGroup>().SetAlpha(0.9f);
            panel.AddComponent<Kiln::UiRect>().SetSize({ 1000.0f, 200.0f });
            panel.AddComponent<Kiln::Image>().SetShape(Kiln::UiShape::RoundedRect);
            for (int b = 0; b < 4; ++b) {
                Kiln::GameObject& button = scene.CreateObject("Button", &panel);
                Kiln::UiRect& rect = button.AddComponent<Kiln::UiRect>();
                rect.SetSize({ 200.0f, 150.0f });
                rect.SetAnchoredPosition({ -375.0f + 250.0f * static_cast<float>(b), 0.0f });
                button.AddComponent<Kiln::Image>();
                button.AddComponent<Kiln::Button>().OnClick.Subscribe([this] { ++clicks; });
                Kiln::GameObject& label = scene.CreateObject("Label", &button);
                label.AddComponent<Kiln::UiRect>().SetStretch();
                label.AddComponent<Kiln::TextLabel>().SetText("速度 - Lvl " + std::to_string(b));
            }
        }
        Kiln::GameObject& money = scene.CreateObject("Money", &root);
        money.AddComponent<Kiln::UiRect>().SetSize({ 400.0f, 100.0f });
        counter = &money.AddComponent<Kiln::TextLabel>();
        counter->SetText("0");
        list.ui.reserve(4096);
    }

    void Frame()
    {
        engine.Frame(1.0f / 60.0f);
        list.Clear();
        engine.Render().Collect(list);
    }
};

void SteadyUiFrame(benchmark::State& state)
{
    UiWorld world(static_cast<int>(state.range(0)));
    // The finger rests on the middle of the screen, on a button, so every frame hit-tests it.
    world.engine.Input().InjectBegin(0, { 665.0f, 960.0f });
    for (int i = 0; i < 3; ++i)
        world.Frame();

    Bench::AllocationScope allocations;
    for (auto _ : state) {
        world.Frame();
        benchmark::DoNotOptimize(world.list.ui.data());
    }
    Bench::ReportAllocations(state, allocations);
    state.counters["quads"] = double(world.list.ui.size());
}
BENCHMARK(SteadyUiFrame)->Arg(1)->Arg(8);

// A tap on a button each iteration: press frame and release frame, with the click.
void TapFrames(benchmark::State& state)
{
    UiWorld world(4);
    for (int i = 0; i < 3; ++i)
        world.Frame();
    Bench::AllocationScope allocations;
    for (auto _ : state) {
        world.engine.Input().InjectBegin(0, { 665.0f, 960.0f });
        world.Frame();
        world.engine.Input().InjectEnd(0, { 665.0f, 960.0f });
        world.Frame();
    }
    Bench::ReportAllocations(state, allocations);
    state.counters["clicks"] = double(world.clicks);
}
BENCHMARK(TapFrames);

// The money counter changing every frame: digits already in the atlas, so layout only.
void CounterTextChangeFrame(benchmark::State& state)
{
    UiWorld world(4);
    const std::string digits[] = { "1234", "5678", "9012", "3456" };
    for (const std::string& d : digits) {
        world.counter->SetText(d);
        world.Frame();
    }
    int i = 0;
    Bench::AllocationScope allocations;
    for (auto _ : state) {
        world.counter->SetText(digits[i++ & 3]);
        world.Frame();
    }
    Bench::ReportAllocations(state, allocations);
}
BENCHMARK(CounterTextChangeFrame);

} // namespace
