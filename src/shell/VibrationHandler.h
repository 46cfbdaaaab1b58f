#pragma once
// Collects the haptic requests of a frame and plays at most one pulse, the most important kind
// asked for, after the frame's updates (LateUpdate, which also comes after routines and tweens).
//
// One per process: Instance() takes the one already made, else one found in the loaded scenes,
// else makes "[Vibration Handler]" in the persistent scene, so it survives scene loads.
#include "haptics/Haptics.h"
#include "scene/Component.h"
#include "shell/MyHapticTypes.h"

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

namespace Orv::Wardhopper {

class VibrationHandler : public Kiln::Component {
public:
    VibrationHandler();
    ~VibrationHandler() override;

    // The process-wide handler. Null only when no engine runs in the current context, since then
    // there is no scene to hold one (and no frame that would play the pulse).
    static VibrationHandler* Instance();

    // Queues a request for this frame's pulse. A request made after this frame's LateUpdate of
    // the handler waits for the next frame.
    void AddVibration(MyHapticTypes hapticTypes);
    // Kinds waiting for the next pulse, each counted once.
    std::size_t PendingCount() const { return _addedVibrationPerFrame.size(); }

    void LateUpdate() override;

private:
    void TryPlayVibration();
    // The queued kind that stands latest in _orderHaptic; none if nothing queued is known there.
    std::optional<MyHapticTypes> CalculateVibrationTypeByOrder() const;
    void PlayVibration(std::optional<MyHapticTypes> hapticType);

    std::vector<MyHapticTypes> _addedVibrationPerFrame;
    bool _isCanPlayVibro = false;
    std::map<MyHapticTypes, Kiln::HapticPreset> _overrideHapticsType;
    // Lowest priority first.
    std::array<MyHapticTypes, 3> _orderHaptic { MyHapticTypes::LightImpact, MyHapticTypes::Selection,
        MyHapticTypes::Failure };
};

} // namespace Orv::Wardhopper
