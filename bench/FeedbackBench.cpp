// The game's play screen at its busiest: every district's patients marked (the 15 markers made in
// advance and more), the ambulance and hospital markers and the full-stack marker shown, and gains
// flying into the counter in overlapping bursts of 15 coins. Once the coins and bursts have been
// seen, a frame allocates nothing.
#include "BenchWorld.h"

#include "city/GameScenes.h"
#include "city/layout/CityLayoutSource.h"
#include "districts/DistrictPatientSpawner.h"
#include "economy/MoneyHandler.h"
#include "event/Event.h"
#include "feedback/MarkersSpawner.h"
#include "patients/PatientsStacker.h"
#include "render/Camera.h"
#include "scene/GameObject.h"

#include <string>

namespace {

void FeedbackFrameWithMarkersAndFlyingCoins(benchmark::State& state)
{
    Bench::World world;
    world.context.Get<Orv::Wardhopper::CityLayoutSource>().path = std::string(WH_ASSET_DIR) + "/city.json";
    Orv::Wardhopper::RegisterGameScenes(world.engine.Scenes());
    world.engine.Scenes().LoadScene(0);
    for (int i = 0; i < 300; ++i)
        world.engine.Frame(1.0f / 60.0f);

    Kiln::SceneManager& scenes = world.engine.Scenes();
    auto* spawner = scenes.FindObjectOfType<Orv::Wardhopper::MarkersSpawner>();
    auto* stacker = scenes.FindObjectOfType<Orv::Wardhopper::PatientsStacker>();
    auto* camera = scenes.FindObjectOfType<Kiln::Camera>();
    if (!spawner || !stacker || !camera) {
        state.SkipWithError("the game scene has no markers, paramedic or camera");
        return;
    }
    for (Orv::Wardhopper::DistrictPatientSpawner* district :
        Orv::Wardhopper::DistrictPatientSpawner::AllPatientSpawners())
        district->TrySpawnPatients(true);
    spawner->CreateHospitalMarker(true);
    stacker->CharacterMaxCapacityReached.Raise(stacker->Object().FindChild("MaxCapacityAnchor"), camera);

    // A gain every half second; each burst flies about a second, so two are always in the air. The
    // gain is announced as the money store announces it: its own write to stored settings is the
    // store's cost (the benchmarks' in-memory store copies the key), not the counter's.
    std::uint64_t frame = 0;
    auto step = [&] {
        if (frame++ % 30 == 0)
            Orv::Wardhopper::MoneyHandler::OnValueAdded().Raise(1000);
        world.engine.Frame(1.0f / 60.0f);
    };
    for (int i = 0; i < 600; ++i)
        step();

    Bench::AllocationScope allocations;
    for (auto _ : state)
        step();
    Bench::ReportAllocations(state, allocations);
}
BENCHMARK(FeedbackFrameWithMarkersAndFlyingCoins);

} // namespace
