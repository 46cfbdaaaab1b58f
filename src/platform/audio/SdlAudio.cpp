#include "audio/SdlAudio.h"

#include "log/Log.h"

#include <SDL.h>

#include <string>

namespace Kiln {

SdlAudio::SdlAudio()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _description = std::string("no audio (") + SDL_GetError() + ")";
        Log::Info(_description + "; the game plays without sound");
        return;
    }
    _subsystemStarted = true;
    SDL_AudioSpec want {};
    want.freq = SoundClip::SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    // About 12 ms a callback: short enough that a tap is heard with the touch that made it.
    want.samples = 512;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have {};
    // No allowed changes: SDL converts our format to the device's, so the callback always sees
    // what it asked for.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        _description = std::string("no audio device (") + SDL_GetError() + ")";
        Log::Info(_description + "; the game plays without sound");
        return;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    _description
        = std::string("audio: ") + (driver ? driver : "unknown driver") + ", " + std::to_string(have.freq) + " Hz";
    Log::Info(_description);
    SDL_PauseAudioDevice(_device, 0);
}

SdlAudio::~SdlAudio()
{
    // Closing waits for a running callback to return, so the mixer is not used after this.
    if (_device != 0)
        SDL_CloseAudioDevice(_device);
    if (_subsystemStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundId SdlAudio::Add(std::string_view, SoundClip clip)
{
    // The callback reads the clip list; hold it off while the list grows.
    if (_device != 0)
        SDL_LockAudioDevice(_device);
    const SoundId id = _mixer.Add(std::move(clip));
    if (_device != 0)
        SDL_UnlockAudioDevice(_device);
    return id;
}

void SdlAudio::Play(SoundId sound, float gain)
{
    if (_device != 0)
        _mixer.Queue(sound, gain);
}

void SdlAudio::Callback(void* self, std::uint8_t* stream, int bytes)
{
    auto& audio = *static_cast<SdlAudio*>(self);
    const auto frames = static_cast<std::size_t>(bytes) / sizeof(float);
    // SDL hands a byte buffer aligned for the format it was asked for.
    auto* out = reinterpret_cast<float*>(stream);
    audio._mixer.Mix(out, frames);
    std::uint64_t audible = 0;
    for (std::size_t i = 0; i < frames; ++i)
        audible += out[i] != 0.0f ? 1 : 0;
    audio._mixedFrames.fetch_add(frames, std::memory_order_relaxed);
    audio._audibleFrames.fetch_add(audible, std::memory_order_relaxed);
}

} // namespace Kiln
