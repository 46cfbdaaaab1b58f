#include "shell/VibrationHandler.h"

#include "core/Context.h"
#include "core/Engine.h"
#include "log/Log.h"
#include "scene/GameObject.h"
#include "scene/SceneManager.h"

#include <algorithm>

namespace Orv::Wardhopper {

namespace {
// The process-wide handler lives in the context, so each test starts without one.
struct VibrationHandlerSlot {
    VibrationHandler* instance = nullptr;
    bool warnedNoEngine = false;
};
} // namespace

VibrationHandler::VibrationHandler()
    : _overrideHapticsType {
        { MyHapticTypes::LightImpact, Kiln::HapticPreset::LightImpact },
        { MyHapticTypes::Selection, Kiln::HapticPreset::Selection },
        { MyHapticTypes::Failure, Kiln::HapticPreset::Failure },
    }
{
    // Each kind is queued at most once, so room for every kind means requests never allocate.
    _addedVibrationPerFrame.reserve(_orderHaptic.size());
}

VibrationHandler::~VibrationHandler()
{
    // A handler that goes with its scene must not be handed out afterwards.
    if (Kiln::Context::HasCurrent()) {
        VibrationHandlerSlot& slot = Kiln::Context::Current().Get<VibrationHandlerSlot>();
        if (slot.instance == this)
            slot.instance = nullptr;
    }
}

VibrationHandler* VibrationHandler::Instance()
{
    Kiln::Context& context = Kiln::Context::Current();
    VibrationHandlerSlot& slot = context.Get<VibrationHandlerSlot>();
    if (slot.instance)
        return slot.instance;
    Kiln::Engine* engine = context.RunningEngine();
    if (!engine) {
        if (!slot.warnedNoEngine)
            Kiln::Log::Warning(
                "[Vibration Handler] not made: no engine runs in this context, so haptic requests are dropped");
        slot.warnedNoEngine = true;
        return nullptr;
    }
    Kiln::SceneManager& scenes = engine->Scenes();
    if (VibrationHandler* found = scenes.FindObjectOfType<VibrationHandler>()) {
        slot.instance = found;
        return found;
    }
    Kiln::GameObject& object = scenes.PersistentScene().CreateObject("[Vibration Handler]");
    object.DontDestroyOnLoad();
    slot.instance = &object.AddComponent<VibrationHandler>();
    return slot.instance;
}

void VibrationHandler::AddVibration(MyHapticTypes hapticTypes)
{
    // Only which kinds were asked for matters, not how often: keeping each kind once bounds the
    // list by the number of kinds, even while the handler is switched off and plays nothing.
    if (std::find(_addedVibrationPerFrame.begin(), _addedVibrationPerFrame.end(), hapticTypes)
        == _addedVibrationPerFrame.end())
        _addedVibrationPerFrame.push_back(hapticTypes);
    _isCanPlayVibro = true;
}

void VibrationHandler::LateUpdate()
{
    TryPlayVibration();
}

void VibrationHandler::TryPlayVibration()
{
    if (!_isCanPlayVibro)
        return;
    _isCanPlayVibro = false;
    PlayVibration(CalculateVibrationTypeByOrder());
}

std::optional<MyHapticTypes> VibrationHandler::CalculateVibrationTypeByOrder() const
{
    for (std::size_t j = _orderHaptic.size(); j-- > 0;)
        for (MyHapticTypes queued : _addedVibrationPerFrame)
            if (queued == _orderHaptic[j])
                return _orderHaptic[j];
    return std::nullopt;
}

void VibrationHandler::PlayVibration(std::optional<MyHapticTypes> hapticType)
{
    if (hapticType == MyHapticTypes::Selection) {
        Kiln::Context::Current().Haptics().Play(Kiln::HapticPreset::Selection);
    } else if (hapticType) {
        auto it = _overrideHapticsType.find(*hapticType);
        if (it != _overrideHapticsType.end())
            Kiln::Context::Current().Haptics().Play(it->second);
    }
    _addedVibrationPerFrame.clear();
}

} // namespace Orv::Wardhopper
