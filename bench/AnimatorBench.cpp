// A frame of procedural animation: many figures cross-fading and layering poses every frame.
// Steady frames must allocate nothing.
#include "BenchWorld.h"

#include "animation/Animator.h"
#include "core/Context.h"
#include "core/Engine.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using World = Bench::World;

constexpr int BonesPerFigure = 8;

Kiln::Animator& MakeFigure(Kiln::Scene& scene)
{
    Kiln::GameObject& root = scene.CreateObject("Figure");
    for (int b = 0; b < BonesPerFigure; ++b)
        scene.CreateObject("Bone" + std::to_string(b), &root);
    Kiln::Animator& animator = root.AddComponent<Kiln::Animator>();
    // The state functions below index bones from 0 to BonesPerFigure - 1, so as many must be added
    // here.
    for (int b = 0; b < BonesPerFigure; ++b)
        animator.AddBone("Bone" + std::to_string(b));
    animator.AddState("Idle", 0, [](float t, Kiln::Pose& pose) {
        // The bone index shifts the phase by one radian a bone: at t = 0 bone 0 sits at 0 and bone
        // 1 at about 0.017.
        for (int b = 0; b < BonesPerFigure; ++b)
            pose.Bone(b).position.y = 0.02f * std::sin(t * 2.0f + static_cast<float>(b));
    });
    // Run writes rotations where Idle writes positions, so a fade between them has both kinds of
    // channel to blend.
    animator.AddState("Run", 0, [](float t, Kiln::Pose& pose) {
        for (int b = 0; b < BonesPerFigure; ++b)
            pose.Bone(b).rotation = Kiln::Math::Euler(30.0f * std::sin(t * 10.0f + static_cast<float>(b)), 0.0f, 0.0f);
    });
    // A fixed pose on layer 1 that sets just bones 0 and 1, which Run also rotates on layer 0, so
    // the layers overlap there.
    animator.AddState("Carry", 1, [](float, Kiln::Pose& pose) {
        pose.Bone(0).rotation = Kiln::Math::Euler(-80.0f, 0.0f, 0.0f);
        pose.Bone(1).rotation = Kiln::Math::Euler(-80.0f, 0.0f, 0.0f);
    });
    animator.SetLayerWeight(1, 1.0f);
    return animator;
}

void AnimatorFrame(benchmark::State& state)
{
    World world;
    const int figures = static_cast<int>(state.range(0));
    std::vector<Kiln::Animator*> animators;
    for (int i = 0; i < figures; ++i)
        animators.push_back(&MakeFigure(world.scene));
    // Warm up past the first frames (Start, the first blends) so what follows is steady play.
    for (int i = 0; i < 30; ++i)
        world.engine.Frame(1.0f / 60.0f);

    std::uint64_t frames = 0;
    // Opened after the figures are built and warmed up, so their allocations stay out of the
    // count.
    Bench::AllocationScope allocations;
    // Frame 0 plays Idle, frame 10 Run, frame 20 Idle again. The even indices switch, so a lone
    // figure does too.
    for (auto _ : state) {
        // Every tenth frame half the figures change state, so cross-fades are always running.
        if (frames % 10 == 0)
            for (int i = 0; i < figures; i += 2)
                animators[static_cast<std::size_t>(i)]->Play((frames / 10) % 2 ? "Run" : "Idle");
        world.engine.Frame(1.0f / 60.0f);
        ++frames;
    }
    // An average over the run: 3 allocations in 600 frames show as 0.005, so a rare one still
    // keeps the figure above zero.
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(allocations.Count()) / static_cast<double>(frames ? frames : 1));
    // An item is one figure for one frame, which makes the rates for different figure counts
    // comparable.
    state.SetItemsProcessed(static_cast<std::int64_t>(frames) * figures);
}
BENCHMARK(AnimatorFrame)->Arg(1)->Arg(32)->Arg(128);

} // namespace
