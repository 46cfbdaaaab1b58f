#pragma once
// The mix behind a real audio device: clips kept by id, requests queued by the frame loop and
// voices summed by the device's callback thread.
//
// Threads: Queue is called by one thread (the frame loop), Mix by one other (the device's
// callback); between them is a fixed ring of requests, so neither side waits or allocates. Add
// changes the clip list and must not run while Mix does (the SDL back end locks its device).
#include "audio/Audio.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kiln {

class Mixer {
public:
    // Sounds heard at once; a new one takes over the voice that has played longest.
    static constexpr std::size_t MaxVoices = 16;
    // Requests waiting for the next callback; more in one callback's time are dropped.
    static constexpr std::size_t QueueCapacity = 64;
    // Every voice is scaled by this before the sum is clipped, so a few at once stay clean.
    static constexpr float MasterGain = 0.6f;

    Mixer();

    SoundId Add(SoundClip clip);
    std::size_t ClipCount() const { return _clips.size(); }
    // Asks for the clip to start at the next Mix. False (and nothing queued) for an unknown id or
    // a full queue.
    bool Queue(SoundId sound, float gain);
    // Starts the queued clips, then writes `frames` mono samples: the playing voices summed and
    // clipped to -1..1 (silence when nothing plays).
    void Mix(float* out, std::size_t frames);
    // Voices still playing after the last Mix.
    std::size_t ActiveVoices() const { return _activeVoices.load(std::memory_order_relaxed); }

private:
    struct Request {
        SoundId sound = NoSound;
        float gain = 0.0f;
    };
    struct Voice {
        // Into the clip's own buffer, which stays put when the clip list grows.
        const float* samples = nullptr;
        std::size_t length = 0;
        std::size_t position = 0;
        float gain = 0.0f;
    };

    void Start(const Request& request);

    std::vector<SoundClip> _clips;
    std::array<Request, QueueCapacity> _queue {};
    // _head is written only by Queue, _tail only by Mix; both count up and wrap as unsigned.
    std::atomic<std::uint32_t> _head { 0 };
    std::atomic<std::uint32_t> _tail { 0 };
    std::array<Voice, MaxVoices> _voices {};
    std::atomic<std::size_t> _activeVoices { 0 };
};

} // namespace Kiln
