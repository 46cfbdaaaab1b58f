/*
 * Passes play requests from one thread to another through a ring and sums the sounding clips into
 * the output buffer. Queue checks and publishes a request; Mix drains the ring, lets Start give
 * each request a voice, then adds up the voices and moves them on.
 */
#include "audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace Kiln {

Mixer::Mixer()
{
    _clips.reserve(32);
}

SoundId Mixer::Add(SoundClip clip)
{
    _clips.push_back(std::move(clip));
    return static_cast<SoundId>(_clips.size() - 1);
}

bool Mixer::Queue(SoundId sound, float gain)
{
    // A NaN or infinite gain could turn the whole sum into NaN, so it is refused here.
    if (sound < 0 || static_cast<std::size_t>(sound) >= _clips.size() || !std::isfinite(gain))
        return false;
    const std::uint32_t head = _head.load(std::memory_order_relaxed);
    // Unsigned subtraction survives the wrap: head 2 and tail 4294967295 give 3 waiting requests.
    if (head - _tail.load(std::memory_order_acquire) >= QueueCapacity)
        return false;
    _queue[head % QueueCapacity] = { sound, std::max(gain, 0.0f) };
    // Published only after the slot is filled, so Mix cannot read a half-written request.
    _head.store(head + 1, std::memory_order_release);
    return true;
}

void Mixer::Start(const Request& request)
{
    const SoundClip& clip = _clips[static_cast<std::size_t>(request.sound)];
    if (clip.samples.empty())
        return;
    // A finished or unused voice wins; otherwise the one with the most samples played is cut off.
    Voice* chosen = &_voices[0];
    for (Voice& voice : _voices) {
        if (voice.position >= voice.length) {
            chosen = &voice;
            break;
        }
        if (voice.position > chosen->position)
            chosen = &voice;
    }
    *chosen = { clip.samples.data(), clip.samples.size(), 0, request.gain };
}

void Mixer::Mix(float* out, std::size_t frames)
{
    const std::uint32_t head = _head.load(std::memory_order_acquire);
    std::uint32_t tail = _tail.load(std::memory_order_relaxed);
    for (; tail != head; ++tail)
        Start(_queue[tail % QueueCapacity]);
    // Frees the slots only once their requests have been copied into voices.
    _tail.store(tail, std::memory_order_release);

    std::fill(out, out + frames, 0.0f);
    std::size_t active = 0;
    for (Voice& voice : _voices) {
        if (voice.position >= voice.length)
            continue;
        const std::size_t n = std::min(frames, voice.length - voice.position);
        const float gain = voice.gain * MasterGain;
        for (std::size_t i = 0; i < n; ++i)
            out[i] += gain * voice.samples[voice.position + i];
        voice.position += n;
        if (voice.position < voice.length)
            ++active;
    }
    // Three full-scale voices at gain 1 sum to 1.8 and are cut to 1.
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    _activeVoices.store(active, std::memory_order_relaxed);
}

} // namespace Kiln
