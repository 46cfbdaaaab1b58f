#pragma once
// Sound through SDL: opens the default output device (mono float samples at the clips' rate; SDL
// converts to what the device wants) and mixes the queued clips in the device's callback.
//
// No device is not an error: the constructor then writes one log line and Play does nothing
// from then on. Make it after a Kiln::Context is installed (for that line); it starts and stops
// SDL's audio subsystem itself.
#include "audio/Audio.h"
#include "audio/Mixer.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace Kiln {

class SdlAudio final : public IAudio {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Whether a device was opened and is playing.
    bool IsOpen() const { return _device != 0; }
    // The device's name as SDL reports its driver, or why there is none.
    const std::string& Describe() const { return _description; }

    SoundId Add(std::string_view name, SoundClip clip) override;
    void Play(SoundId sound, float gain) override;

    // Samples the callback has written so far, and how many of them were not silent.
    std::uint64_t MixedFrames() const { return _mixedFrames.load(std::memory_order_relaxed); }
    std::uint64_t AudibleFrames() const { return _audibleFrames.load(std::memory_order_relaxed); }

private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    Mixer _mixer;
    std::uint32_t _device = 0;
    bool _subsystemStarted = false;
    std::string _description;
    std::atomic<std::uint64_t> _mixedFrames { 0 };
    std::atomic<std::uint64_t> _audibleFrames { 0 };
};

} // namespace Kiln
