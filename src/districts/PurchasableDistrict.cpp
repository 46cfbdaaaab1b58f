/*
 * Runs a district that is closed off by hedges until it is bought. A carrier entering a hedge's
 * zone brings up the price button, LateUpdate keeps it near the carrier on screen, and leaving the
 * zone hides it. A tap reaches BuyDistrict only while AttachBuy has subscribed it, which happens
 * when the balance covers the price. Buying removes the hedges and the collider for good, and a
 * district loaded as bought starts with both switched off.
 */
#include "districts/PurchasableDistrict.h"

#include "core/Context.h"
#include "districts/SwitchableHedge.h"
#include "economy/MoneyHandler.h"
#include "particles/ParticleEffect.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "shell/MyButton.h"
#include "storage/SettingsBatch.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

#include <algorithm>
#include <string>

namespace Orv::Wardhopper {

namespace {
constexpr Kiln::Color AffordableColor { 1.0f, 1.0f, 1.0f, 1.0f };
constexpr Kiln::Color UnaffordableColor { 0.5f, 0.5f, 0.5f, 1.0f };
// Share of the way from the button's pivot to the carrier where the button's anchor point lies.
constexpr float TowardCarrier = 0.85f;
// The button keeps this many of its own widths and heights from the screen's edges.
constexpr float EdgeMargin = 0.7f;
// Seconds the hedges take to shrink away.
constexpr float HedgeShrinkTime = 0.25f;
} // namespace

void PurchasableDistrict::Awake()
{
    _districtPurchasedPrefsKey = PurchaseKeyOf(Object().Name());
    _purchase.Clear();
    // The bought mark is put in the batch once, ahead of time. BuyDistrict never writes it
    // separately but passes the batch to SubtractMoney together with the price.
    SaveDistrictPurchaseStatus(true, _purchase);

    FitBounds();

    Object().GetComponentsInChildren<SwitchableHedge>(_hedges);
    _isPurchased = LoadDistrictPurchaseStatus();
    if (_isPurchased) {
        // A loaded purchase skips the particles and the shrinking that BuyDistrict plays.
        for (SwitchableHedge* hedge : _hedges)
            hedge->Object().SetActive(false);
        _collider->SetActive(false);
    }
}

void PurchasableDistrict::FitBounds()
{
    _fittedScreen = { static_cast<float>(_camera->ScreenWidth()), static_cast<float>(_camera->ScreenHeight()) };
    // The layout size in canvas units, in pixels: the scale the button pops with is left out.
    const Kiln::UiRect* rect = _buttonImage->Object().GetComponent<Kiln::UiRect>();
    const Kiln::Canvas* canvas = rect ? rect->OwnerCanvas() : nullptr;
    const Kiln::Vector2 size = rect ? rect->Size() * (canvas ? canvas->ScaleFactor() : 1.0f) : Kiln::Vector2 { 0.0f };
    // A button 200 pixels wide on a 1080-pixel screen gives xMin 140 and xMax 940. Without a
    // UiRect the size is zero and the limits are the screen's edges.
    xMin = EdgeMargin * size.x;
    yMin = EdgeMargin * size.y;
    xMax = _fittedScreen.x - xMin;
    yMax = _fittedScreen.y - yMin;
}

void PurchasableDistrict::OnEnable()
{
    if (!_isPurchased)
        SubscribeHedges();
}

void PurchasableDistrict::OnDisable()
{
    if (!_isPurchased)
        UnsubscribeHedges();
}

void PurchasableDistrict::SubscribeHedges()
{
    for (SwitchableHedge* hedge : _hedges) {
        hedge->OnPurchaseZoneEnter.Subscribe(this, &PurchasableDistrict::ShowPurchaseButton);
        hedge->OnPurchaseZoneExit.Subscribe(this, &PurchasableDistrict::HidePurchaseButton);
    }
}

void PurchasableDistrict::UnsubscribeHedges()
{
    for (SwitchableHedge* hedge : _hedges) {
        hedge->OnPurchaseZoneEnter.Unsubscribe(this, &PurchasableDistrict::ShowPurchaseButton);
        hedge->OnPurchaseZoneExit.Unsubscribe(this, &PurchasableDistrict::HidePurchaseButton);
    }
}

void PurchasableDistrict::LateUpdate()
{
    if (_buttonIsShown)
        SetButtonPosition();
}

void PurchasableDistrict::ShowPurchaseButton(Kiln::GameObject* districtInteractorTransform)
{
    _districtInteractorTransform = districtInteractorTransform;
    _buttonText->SetText(std::to_string(_price));
    // Placed before it is switched on, so it does not appear at its previous spot first.
    SetButtonPosition();
    _buttonIsShown = true;
    // A balance equal to the price is enough: only a smaller one greys the button.
    if (MoneyHandler::MoneyData().Value() < _price) {
        _button->SetInteractable(false);
        _buttonText->SetColor(UnaffordableColor);
    } else {
        _button->SetInteractable(true);
        _buttonText->SetColor(AffordableColor);
        // A second hedge or a second carrier shows the button again; one tap must buy once.
        AttachBuy();
    }
    _button->Object().SetActive(true);
    _button->Show(true);
}

void PurchasableDistrict::HidePurchaseButton()
{
    DetachBuy();
    _buttonIsShown = false;
    if (_button->IsShown())
        _button->Show(false);
}

void PurchasableDistrict::SetButtonPosition()
{
    if (!_districtInteractorTransform)
        return;
    // The limits are in pixels, so they are worked out again when the screen changes size.
    if (_fittedScreen.x != static_cast<float>(_camera->ScreenWidth())
        || _fittedScreen.y != static_cast<float>(_camera->ScreenHeight()))
        FitBounds();
    const Kiln::Vector3 pivot = _buttonPivot->Transform().Position();
    // With the pivot at 0 and the carrier at 10 along an axis, the target is at 8.5, close to the
    // carrier but on the pivot's side.
    _target = pivot + TowardCarrier * (_districtInteractorTransform->Transform().Position() - pivot);
    _inScreenPosition = _camera->WorldToScreenPoint(_target);
    // std::clamp needs the lower limit not to exceed the upper one, which holds while 1.4 button
    // widths fit across the screen; the same goes for the height.
    _inScreenPosition.x = std::clamp(_inScreenPosition.x, xMin, xMax);
    _inScreenPosition.y = std::clamp(_inScreenPosition.y, yMin, yMax);
    if (Kiln::UiRect* rect = _button->Object().GetComponent<Kiln::UiRect>())
        rect->SetScreenPosition({ _inScreenPosition.x, _inScreenPosition.y });
}

void PurchasableDistrict::BuyDistrict()
{
    // The balance may have dropped since the button was shown (an upgrade bought meanwhile):
    // such a tap opens nothing and takes nothing, and the button shows it cannot be afforded.
    if (!MoneyHandler::SubtractMoney(_price, _purchase)) {
        // The button stays on screen but no longer buys. The next zone entry runs
        // ShowPurchaseButton, which compares the balance again and can attach the purchase anew.
        DetachBuy();
        _button->SetInteractable(false);
        _buttonText->SetColor(UnaffordableColor);
        return;
    }
    DetachBuy();
    HidePurchaseButton();
    // Must happen here, because once _isPurchased is set OnDisable no longer unsubscribes. It also
    // keeps the shrinking hedges from bringing the button back.
    UnsubscribeHedges();
    for (SwitchableHedge* hedge : _hedges) {
        if (Kiln::ParticleEffect* poof = hedge->PoofHedgeVFX())
            poof->Play();
        hedge->ScaleZeroHedgesAfterTime(HedgeShrinkTime);
    }
    // The way opens at once, while the hedges are still shrinking.
    _collider->SetActive(false);
    _isPurchased = true;
    // Raised last, so listeners find the district already marked as bought and its collider off.
    OnPurchased.Raise();
}

bool PurchasableDistrict::LoadDistrictPurchaseStatus() const
{
    return Kiln::Context::Current().Settings().GetInt(_districtPurchasedPrefsKey, 0) != 0;
}

void PurchasableDistrict::SaveDistrictPurchaseStatus(bool IsPurchased, Kiln::SettingsBatch& batch) const
{
    batch.SetInt(_districtPurchasedPrefsKey, IsPurchased ? 1 : 0);
}

// The flag makes both calls repeatable: attaching twice subscribes once, and BuyDistrict can
// detach and then call HidePurchaseButton, which detaches again, without a second unsubscribe.
void PurchasableDistrict::AttachBuy()
{
    if (_buyAttached)
        return;
    _button->OnClick.Subscribe(this, &PurchasableDistrict::BuyDistrict);
    _buyAttached = true;
}

void PurchasableDistrict::DetachBuy()
{
    if (!_buyAttached)
        return;
    _button->OnClick.Unsubscribe(this, &PurchasableDistrict::BuyDistrict);
    _buyAttached = false;
}

} // namespace Orv::Wardhopper
