#pragma once
// MoneyView: a money counter with a coin icon. It jumps to every new balance with a pop of the
// icon (to 1.35 in 0.2 s, out-quint, back to 1 in 0.3 s) and flashes its label red (0.3 s there,
// 0.3 s back to the label's authored colour) when a payment is refused for want of money. A new pop
// or flash kills the running one of its kind where it is; the two are independent.
// Reads the balance on creation and again whenever it is switched on (a panel opened again shows
// the balance held now); follows the money store only while enabled; never changes it.
#include "math/Math.h"
#include "scene/Component.h"
#include "tween/SequenceHandle.h"

namespace Kiln {
class GameObject;
class TextLabel;
} // namespace Kiln

namespace Orv::Wardhopper {

class MoneyView : public Kiln::Component {
public:
    static constexpr float PopScale = 1.35f;
    static constexpr float PopUpTime = 0.2f;
    static constexpr float PopDownTime = 0.3f;
    static constexpr float FlashTime = 0.3f;

    int CurrentMoneyView() const { return _currentMoneyView; }
    bool IsFlashing() const { return _notEnoughMoneySequence.IsPlaying(); }
    bool IsPopping() const { return _addCoinSequence.IsPlaying(); }

    // Scene data.
    void SetViewMoneyText(Kiln::TextLabel* text) { viewMoneyText = text; }
    void SetCoinIcon(Kiln::GameObject* icon) { coinIcon = icon; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshMoneyView(int value);
    void ShowWarning();
    void ShowMoney();

    Kiln::TextLabel* viewMoneyText = nullptr;
    Kiln::GameObject* coinIcon = nullptr;
    int _currentMoneyView = 0;
    Kiln::Color _startColor;
    Kiln::SequenceHandle _addCoinSequence;
    Kiln::SequenceHandle _notEnoughMoneySequence;
};

} // namespace Orv::Wardhopper
