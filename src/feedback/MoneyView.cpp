/*
 * Shows the money balance on a label and animates changes to it. Store events drive it: a changed
 * value is kept in a shown copy, written to the label and popped on the icon, and a refused
 * payment runs a colour flash that leaves the number alone. The shown copy also lets enabling
 * detect a balance that moved while nothing was subscribed.
 */
#include "feedback/MoneyView.h"

#include "core/Engine.h"
#include "economy/MoneyHandler.h"
#include "feedback/MoneyText.h"
#include "scene/GameObject.h"
#include "scene/Transform.h"
#include "ui/TextLabel.h"
#include "ui/UiTweens.h"

namespace Orv::Wardhopper {

void MoneyView::Awake()
{
    _currentMoneyView = MoneyHandler::MoneyData().Value();
    ShowMoney();
    // Taken before any flash can run, since each flash ends on this colour; read mid-flash, it
    // would make a reddish tint permanent.
    _startColor = viewMoneyText->Color();
}

void MoneyView::OnEnable()
{
    // Switched off, the view heard nothing: a panel opened again must show the balance held now,
    // not the one of its last opening. Caught up without a pop: nothing was just earned.
    if (viewMoneyText && MoneyHandler::MoneyData().Value() != _currentMoneyView) {
        _currentMoneyView = MoneyHandler::MoneyData().Value();
        ShowMoney();
    }
    MoneyHandler::OnValueChanged().Subscribe(this, &MoneyView::RefreshMoneyView);
    MoneyHandler::OnNotEnoughMoney().Subscribe(this, &MoneyView::ShowWarning);
}

void MoneyView::OnDisable()
{
    MoneyHandler::OnValueChanged().Unsubscribe(this, &MoneyView::RefreshMoneyView);
    MoneyHandler::OnNotEnoughMoney().Unsubscribe(this, &MoneyView::ShowWarning);
}

void MoneyView::RefreshMoneyView(int value)
{
    _currentMoneyView = value;
    _addCoinSequence.Kill();
    Kiln::Transform& icon = coinIcon->Transform();
    // A killed pop leaves the icon part-grown, say at 1.2, so it is reset for each pop to start
    // from 1.
    icon.SetLocalScale({ 1.0f, 1.0f, 1.0f });
    _addCoinSequence = Kiln::Tweens::Sequence(Engine().Tweens())
                           .Append(Kiln::Tweens::Scale(icon, PopScale, PopUpTime).SetEase(Kiln::Ease::OutQuint))
                           .Append(Kiln::Tweens::Scale(icon, 1.0f, PopDownTime));
    ShowMoney();
}

void MoneyView::ShowWarning()
{
    // The label keeps whatever tint the killed flash had reached; the new one starts there and
    // still ends on the stored colour.
    _notEnoughMoneySequence.Kill();
    _notEnoughMoneySequence = Kiln::Tweens::Sequence(Engine().Tweens())
                                  .Append(Kiln::Tweens::ColorTo(*viewMoneyText, { 1.0f, 0.0f, 0.0f, 1.0f }, FlashTime))
                                  .Append(Kiln::Tweens::ColorTo(*viewMoneyText, _startColor, FlashTime));
}

void MoneyView::ShowMoney()
{
    SetMoneyText(*viewMoneyText, _currentMoneyView);
}

} // namespace Orv::Wardhopper
