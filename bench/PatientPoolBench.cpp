// A patient taken from the real game's pool, laid near the paramedic with its collider on, and
// given back, a frame apart: what a district's spawn and despawn cost the physics. Counters:
//   allocs/op  heap allocations of a take, a frame, a return and a frame (Bullet's included): 0
//   touching   pairs touching while the patient lies there (it meets the ground and the reach)
#include "GamePlayer.h"

#include "character/CharacterMovement.h"
#include "patients/Patient.h"
#include "patients/PatientPool.h"
#include "physics/PhysicsWorld.h"
#include "scene/GameObject.h"
#include "scene/SceneManager.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Orv::Wardhopper;

void PooledPatientLaidAndTakenBack(benchmark::State& state)
{
    Bench::GamePlayer player;
    try {
        player.TapToPlay();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    player.Frames(60);
    Kiln::SceneManager& scenes = player.Engine().Scenes();
    auto* pool = scenes.FindObjectOfType<PatientPool>();
    auto* walker = scenes.FindObjectOfType<CharacterMovement>();
    if (!pool || !walker) {
        state.SkipWithError("the game scene has no patient pool or paramedic");
        return;
    }
    // Within the paramedic's reach, as a lying patient is when it is picked up; the paramedic
    // stands still, so no pick-up wait starts from a new touch.
    const Kiln::Vector3 at = walker->Transform().Position() + Kiln::Vector3(1.5f, 0.0f, 0.0f);
    const auto layAndTakeBack = [&] {
        Patient& patient = pool->TakePatient(PatientTypes::CommonPatient);
        patient.Transform().SetPosition(at);
        patient.TurnOnPatientCollider();
        player.Frames(1);
        patient.TurnOffPatientCollider();
        pool->ReturnPatient(patient);
        player.Frames(1);
    };
    // Bullet's pair cache, manifold pool and trees grow to what this needs in the first rounds.
    for (int i = 0; i < 200; ++i)
        layAndTakeBack();

    std::size_t touching = 0;
    Bench::AllocationScope allocations;
    for (auto _ : state) {
        Patient& patient = pool->TakePatient(PatientTypes::CommonPatient);
        patient.Transform().SetPosition(at);
        patient.TurnOnPatientCollider();
        player.Frames(1);
        touching = player.Engine().Physics().TouchingPairCount();
        patient.TurnOffPatientCollider();
        pool->ReturnPatient(patient);
        player.Frames(1);
    }
    Bench::ReportAllocations(state, allocations);
    state.counters["touching"] = static_cast<double>(touching);
}
BENCHMARK(PooledPatientLaidAndTakenBack);

} // namespace
