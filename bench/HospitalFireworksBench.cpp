// A hospital level-up in the game scene with its whole show: the level-up burst, the sound and
// the fireworks switched on over the hospital, bursting for their time and falling out of the
// sky. One operation is one level-up and the four seconds that follow; once the
// fireworks have been seen once, a show allocates nothing.
#include "GamePlayer.h"

#include "economy/Hospital.h"
#include "feedback/HospitalFireworks.h"
#include "particles/ParticleEffect.h"

namespace {

void HospitalLevelUpWithFireworks(benchmark::State& state)
{
    Bench::GamePlayer player;
    Kiln::Engine& engine = player.Engine();
    player.Frames(300);

    auto* hospital = engine.Scenes().FindObjectOfType<Orv::Wardhopper::Hospital>();
    auto* show = engine.Scenes().FindObjectOfType<Orv::Wardhopper::HospitalFireworks>();
    if (!hospital || !show || !show->Fireworks()) {
        state.SkipWithError("the game scene has no hospital fireworks");
        return;
    }
    // The level-up as the hospital announces it; its own writes to stored settings are the
    // store's cost, not the show's.
    auto levelUp = [&] {
        hospital->OnLevelUP.Raise();
        player.Frames(240);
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
