// The audio device's callback at its busiest: every voice playing and new sounds queued as fast
// as the game could ask, one 512-sample buffer per operation (about 12 ms of sound). It must
// allocate nothing: it runs on the device's thread, where a lock inside the allocator would be
// heard as a click.
#include "BenchWorld.h"

#include "audio/Mixer.h"
#include "audio/Synth.h"

#include <array>
#include <vector>

namespace {

void AudioMixOfEveryVoice(benchmark::State& state)
{
    Kiln::Mixer mixer;
    Kiln::SynthLayer layer;
    layer.startHz = 300.0f;
    layer.endHz = 900.0f;
    layer.duration = 0.3f;
    const Kiln::SoundId sound = mixer.Add(Kiln::Synthesize(std::array { layer }));
    std::vector<float> buffer(512);
    for (std::size_t i = 0; i < Kiln::Mixer::MaxVoices; ++i)
        mixer.Queue(sound, 1.0f);
    mixer.Mix(buffer.data(), buffer.size());

    Bench::AllocationScope allocations;
    for (auto _ : state) {
        mixer.Queue(sound, 0.8f);
        mixer.Queue(sound, 0.5f);
        mixer.Mix(buffer.data(), buffer.size());
        benchmark::DoNotOptimize(buffer.data());
    }
    Bench::ReportAllocations(state, allocations);
    state.counters["voices"] = static_cast<double>(mixer.ActiveVoices());
}
BENCHMARK(AudioMixOfEveryVoice);

} // namespace
