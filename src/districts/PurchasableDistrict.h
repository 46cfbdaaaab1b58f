#pragma once
// PurchasableDistrict: a district closed off by hedges and an invisible blocking object until it
// is bought. A carrier in any hedge's volume brings up a button with the price beside it on
// screen; a tap pays the price, puffs the hedges away, removes the blocker and stores the
// purchase under "<district object name>_PurchaseKey" (1 bought; absent or 0 locked), in the
// same transaction as the new balance. A district bought earlier starts open, hedges and blocker
// switched off.
//
// - Affordability is decided when the button is shown; money arriving while it is up does not
//   change it. A tap checks the balance again: one the balance no longer covers opens nothing
//   and takes nothing (the money store reports it short) and greys the button.
// - The purchase handler is attached to the button at most once however often the button is
//   shown; hiding and buying each detach it.
// - Leaving any one hedge's volume hides the button.
// - The bounds of the button's position are worked out on creation and again whenever the screen
//   has changed size since, so after a resize the button keeps its margins on the new screen.
#include "event/Event.h"
#include "math/Math.h"
#include "scene/Component.h"
#include "storage/SettingsBatch.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Kiln {
class Camera;
class GameObject;
class Image;
class TextLabel;
} // namespace Kiln

namespace Harrowmint {
class MyButton;
}

namespace Orv::Wardhopper {

class SwitchableHedge;

class PurchasableDistrict : public Kiln::Component {
public:
    // At the end of a purchase made by a tap, once the district is open and stored as bought.
    Kiln::Event<> OnPurchased;

    // The stored-settings key of the purchase of the district whose object is named `objectName`.
    static std::string PurchaseKeyOf(std::string_view objectName) { return std::string(objectName) + "_PurchaseKey"; }

    // Scene data.
    void SetButton(Harrowmint::MyButton* button) { _button = button; }
    void SetButtonImage(Kiln::Image* image) { _buttonImage = image; }
    void SetButtonText(Kiln::TextLabel* text) { _buttonText = text; }
    void SetCamera(Kiln::Camera* camera) { _camera = camera; }
    std::int32_t Price() const { return _price; }
    void SetPrice(std::int32_t price) { _price = price; }
    void SetButtonPivot(Kiln::GameObject* pivot) { _buttonPivot = pivot; }
    void SetCollider(Kiln::GameObject* blocker) { _collider = blocker; }

    bool IsPurchased() const { return _isPurchased; }
    bool ButtonIsShown() const { return _buttonIsShown; }
    const std::vector<SwitchableHedge*>& Hedges() const { return _hedges; }
    const std::string& DistrictPurchasedPrefsKey() const { return _districtPurchasedPrefsKey; }
    // The bounds of the button's screen position, pixels, for the screen of the last placement.
    float XMin() const { return xMin; }
    float YMin() const { return yMin; }
    float XMax() const { return xMax; }
    float YMax() const { return yMax; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // While the button is shown it follows the carrier, after every frame's updates.
    void LateUpdate() override;

private:
    void ShowPurchaseButton(Kiln::GameObject* districtInteractorTransform);
    void HidePurchaseButton();
    void SetButtonPosition();
    void FitBounds();
    void BuyDistrict();
    bool LoadDistrictPurchaseStatus() const;
    // Puts 1 or 0 under the district's key into `batch`, which the purchase stores together with
    // the balance it paid from.
    void SaveDistrictPurchaseStatus(bool IsPurchased, Kiln::SettingsBatch& batch) const;
    void AttachBuy();
    void DetachBuy();
    void SubscribeHedges();
    void UnsubscribeHedges();

    Harrowmint::MyButton* _button = nullptr;
    Kiln::Image* _buttonImage = nullptr;
    Kiln::TextLabel* _buttonText = nullptr;
    Kiln::Camera* _camera = nullptr;
    std::int32_t _price = 0;
    Kiln::GameObject* _buttonPivot = nullptr;
    Kiln::GameObject* _collider = nullptr;
    bool _isPurchased = false;
    Kiln::GameObject* _districtInteractorTransform = nullptr;
    Kiln::Vector3 _inScreenPosition { 0.0f };
    Kiln::Vector3 _target { 0.0f };
    std::vector<SwitchableHedge*> _hedges;
    bool _buttonIsShown = false;
    std::string _districtPurchasedPrefsKey;
    // What buying writes beside the balance, made with the component: a tap allocates nothing.
    Kiln::SettingsBatch _purchase;
    float xMin = 0.0f;
    float yMin = 0.0f;
    float xMax = 0.0f;
    float yMax = 0.0f;
    // The screen in pixels the bounds were worked out for.
    Kiln::Vector2 _fittedScreen { 0.0f };
    // Whether BuyDistrict is on the button's OnClick now.
    bool _buyAttached = false;
};

} // namespace Orv::Wardhopper
