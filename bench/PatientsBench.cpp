// Steady frames of the carrying loop allocate nothing: a frame of a running pick-up wait (the
// indicator follows the patient and refills) and a frame in which haptic requests are collected
// and one pulse is played. Nor does a patient changing hands: its carrier's silhouette put on
// and taken off.
#include "BenchWorld.h"

#include "city/models/MeshPiece.h"
#include "city/models/ParamedicBuilder.h"
#include "city/models/PatientTemplate.h"
#include "core/Context.h"
#include "core/Engine.h"
#include "patients/IDistrictInteractor.h"
#include "patients/Patient.h"
#include "patients/PatientsStacker.h"
#include "render/Camera.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"
#include "shell/MyVibration.h"
#include "ui/Canvas.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Orv::Wardhopper;

using World = Bench::World;

// Stands in for the ambulance the paramedic is built with: it offers its own object as the
// receiving point and always reports room, so a full ambulance can't be what stops a wait from
// starting.
struct RoomyAmbulance final : Kiln::Component, IDistrictInteractor {
    Kiln::GameObject* ReceivingPoint() const override { return &Object(); }
    bool CanÑontainMorePatients() const override { return true; }
};

void HapticRequestsFrame(benchmark::State& state)
{
    World world;
    const int requests = static_cast<int>(state.range(0));
    // Three request-and-frame rounds run before any counting, so storage made on first use stays
    // out of the figure.
    for (int i = 0; i < 3; ++i) {
        MyVibration::Haptic(MyHapticTypes::Failure);
        world.engine.Frame(1.0f / 60.0f);
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        Bench::AllocationScope scope;
        // All requests land before the one frame that handles them. The kinds cycle through values
        // 0, 1, 2: eight requests give 0, 1, 2, 0, 1, 2, 0, 1, while a single request is always
        // kind 0.
        for (int i = 0; i < requests; ++i)
            MyVibration::Haptic(static_cast<MyHapticTypes>(i % 3));
        world.engine.Frame(1.0f / 60.0f);
        allocations += scope.Count();
    }
    // The sum is divided by the iterations, so one stray allocation in 1000 frames still shows, as
    // 0.001.
    state.counters["allocs/frame"]
        = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(HapticRequestsFrame)->Arg(1)->Arg(8);

void PickUpWaitFrame(benchmark::State& state)
{
    World world;
    Kiln::Template patientTemplate = MakePatientTemplate("Patient");
    // Filled in by the build lambda and read after it, to check that the wait is running.
    PatientsStacker* stacker = nullptr;
    world.scene.Build([&] {
        Kiln::Scene& s = world.scene;
        Kiln::GameObject& cameraObject = s.CreateObject("Camera");
        cameraObject.Transform().SetPosition({ 0.0f, 12.0f, -8.0f });
        cameraObject.Transform().SetRotation(Kiln::Math::Euler(50.0f, 0.0f, 0.0f));
        Kiln::Camera& camera = cameraObject.AddComponent<Kiln::Camera>();
        Kiln::GameObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Kiln::Canvas>();
        RoomyAmbulance& ambulance = s.CreateObject("Ambulance").AddComponent<RoomyAmbulance>();
        ParamedicTuning tuning;
        // Room for exactly the one patient made below.
        tuning.baseCapacity = 1;
        // Long enough that the wait never ends while measured.
        tuning.stackWaitTime = 1.0e9f;
        // No ground in this world: the paramedic floats where it was made.
        tuning.useGravity = false;
        // The ambulance, camera and canvas are passed by address, so they are created first.
        stacker = BuildParamedic(s, { &ambulance, &camera, &canvas }, tuning).stacker;
    });
    Kiln::GameObject& patient = world.scene.Instantiate(patientTemplate);
    patient.Transform().SetPosition({ 0.8f, 0.0f, 0.0f });
    // Ten frames, a sixth of a second of game time, let the paramedic notice the patient 0.8 along
    // x and begin waiting before anything is counted.
    for (int i = 0; i < 10; ++i)
        world.engine.Frame(1.0f / 60.0f);
    // Without a running wait the figure would describe an idle frame. No return is needed: once
    // the state is skipped, the range-for below runs no iterations.
    if (!stacker->IsWaiting())
        state.SkipWithError("the pick-up wait did not start");
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        Bench::AllocationScope scope;
        world.engine.Frame(1.0f / 60.0f);
        allocations += scope.Count();
    }
    state.counters["allocs/frame"]
        = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(PickUpWaitFrame);

void CarrierSilhouetteFlip(benchmark::State& state)
{
    World world;
    Kiln::Template patientTemplate = MakePatientTemplate("Patient");
    Kiln::GameObject& patient = world.scene.Instantiate(patientTemplate);
    // Taken from a default tuning, so the bench follows the paramedic's default colour if that
    // changes.
    const Kiln::Color carrier = ParamedicTuning {}.silhouetteColor;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        Bench::AllocationScope scope;
        // Marking and clearing form one flip, so each iteration leaves the patient without a
        // silhouette, ready for the next.
        MarkSilhouette(patient, carrier);
        MarkSilhouette(patient, NoSilhouette);
        allocations += scope.Count();
    }
    state.counters["allocs/flip"]
        = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(CarrierSilhouetteFlip);

} // namespace
