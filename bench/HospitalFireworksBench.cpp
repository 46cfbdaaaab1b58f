// A hospital level-up in the game scene with its whole show: the level-up burst, the sound and
// the fireworks switched on over the hospital, bursting for their time and falling out of the
// sky. One operation is one level-up and the four seconds that follow; once the
// fireworks have been seen once, a show allocates nothing.
#include "BenchWorld.h"

#include "city/CityLayoutSource.h"
#include "city/GameScenes.h"
#include "city/HospitalFireworks.h"
#include "economy/Hospital.h"
#include "particles/ParticleEffect.h"

#include <string>

namespace {

void HospitalLevelUpWithFireworks(benchmark::State& state)
{
    Bench::World world;
    world.context.Get<Orv::Wardhopper::CityLayoutSource>().path = std::string(WH_ASSET_DIR) + "/city.json";
    world.settings.SetInt("IsTutorialComplete", 1);
    Orv::Wardhopper::RegisterGameScenes(world.engine.Scenes());
    world.engine.Scenes().LoadScene(0);
    for (int i = 0; i < 300; ++i)
        world.engine.Frame(1.0f / 60.0f);

    auto* hospital = world.engine.Scenes().FindObjectOfType<Orv::Wardhopper::Hospital>();
    auto* show = world.engine.Scenes().FindObjectOfType<Orv::Wardhopper::HospitalFireworks>();
    if (!hospital || !show || !show->Fireworks()) {
        state.SkipWithError("the game scene has no hospital fireworks");
        return;
    }
    // The level-up as the hospital announces it; its own writes to stored settings are the
    // store's cost, not the show's.
    auto levelUp = [&] {
        hospital->OnLevelUP.Raise();
        for (int i = 0; i < 240; ++i)
            world.engine.Frame(1.0f / 60.0f);
    };
    levelUp();

    Bench::AllocationScope allocations;
    for (auto _ : state)
        levelUp();
    Bench::ReportAllocations(state, allocations);
    if (show->Fireworks()->IsAlive())
        state.SkipWithError("the fireworks were still in the air after the show");
}
BENCHMARK(HospitalLevelUpWithFireworks);

} // namespace
