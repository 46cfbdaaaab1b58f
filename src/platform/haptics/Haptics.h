#pragma once
// Short haptic pulses. Playing never fails: a back end that cannot vibrate does nothing.
#include <vector>

namespace Kiln {

enum class HapticPreset { LightImpact, Selection, Failure };

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Play(HapticPreset preset) = 0;
};

class NullHaptics final : public IHaptics {
public:
    void Play(HapticPreset) override {}
};

// Remembers every pulse, for tests.
class RecordingHaptics final : public IHaptics {
public:
    void Play(HapticPreset preset) override { _played.push_back(preset); }
    const std::vector<HapticPreset>& Played() const { return _played; }
    void Clear() { _played.clear(); }

private:
    std::vector<HapticPreset> _played;
};

} // namespace Kiln
