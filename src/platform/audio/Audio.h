#pragma once
// Short sounds. A back end keeps the clips it was given and plays them on request; playing never
// fails and never waits: a back end without a device plays nothing.
//
// Clips are added once at start (Add copies nothing later and may take a lock); Play is called
// from the frame loop and neither blocks nor allocates in the back ends that play for real.
#include "audio/SoundClip.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Kiln {

// The index of a clip in the order it was added to its back end; ids of one back end mean
// nothing to another.
using SoundId = std::int32_t;
inline constexpr SoundId NoSound = -1;

class IAudio {
public:
    virtual ~IAudio() = default;
    // Keeps the clip under a name (for logs and tests) and returns its id.
    virtual SoundId Add(std::string_view name, SoundClip clip) = 0;
    // Starts the clip at `gain` (1 = as made) on top of whatever plays. Unknown ids are ignored.
    virtual void Play(SoundId sound, float gain = 1.0f) = 0;
};

// Headless runs: clips get ids and nothing is ever heard.
class NullAudio final : public IAudio {
public:
    SoundId Add(std::string_view, SoundClip) override { return _count++; }
    void Play(SoundId, float) override { }

private:
    SoundId _count = 0;
};

// Remembers every clip and every play, for tests.
class RecordingAudio final : public IAudio {
public:
    struct Played {
        SoundId sound = NoSound;
        float gain = 0.0f;
    };

    SoundId Add(std::string_view name, SoundClip clip) override
    {
        _names.emplace_back(name);
        _clips.push_back(std::move(clip));
        return static_cast<SoundId>(_clips.size() - 1);
    }
    void Play(SoundId sound, float gain) override
    {
        if (sound >= 0 && static_cast<std::size_t>(sound) < _clips.size())
            _played.push_back({ sound, gain });
    }

    const std::vector<Played>& PlayedSounds() const { return _played; }
    // The names of the clips played, in order.
    std::vector<std::string> PlayedNames() const
    {
        std::vector<std::string> names;
        for (const Played& p : _played)
            names.push_back(_names[static_cast<std::size_t>(p.sound)]);
        return names;
    }
    // Id of the clip added under `name`, or NoSound.
    SoundId Find(std::string_view name) const
    {
        for (std::size_t i = 0; i < _names.size(); ++i)
            if (_names[i] == name)
                return static_cast<SoundId>(i);
        return NoSound;
    }
    const SoundClip& Clip(SoundId sound) const { return _clips[static_cast<std::size_t>(sound)]; }
    std::size_t ClipCount() const { return _clips.size(); }
    void Clear() { _played.clear(); }

private:
    std::vector<std::string> _names;
    std::vector<SoundClip> _clips;
    std::vector<Played> _played;
};

} // namespace Kiln
