/*
 * Sells four upgrades, speed and capacity for the character and the ambulance, from a panel that
 * opens while a visitor is in the upgrade zone. Saved levels are loaded on waking and turned into
 * boosts on top of the stats already set. A click then goes through one shared purchase step that
 * checks price and level cap, pays and stores the levels with the new balance; after that the
 * click handler adds one boost to the live stat and raises the upgrade event. Prices, labels and
 * button states are redrawn from the levels and the balance.
 */
#include "economy/UpgradesForPlayer.h"

#include "ambulance/Ambulance.h"
#include "ambulance/CarMovement.h"
#include "character/CharacterMovement.h"
#include "core/Context.h"
#include "economy/MoneyHandler.h"
#include "economy/UpgradeZone.h"
#include "patients/PatientsStacker.h"
#include "scene/GameObject.h"
#include "shell/MyButton.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Orv::Wardhopper {

namespace {
constexpr Kiln::Color ClosedColor { 0.5f, 0.5f, 0.5f, 1.0f };
constexpr Kiln::Color OpenColor { 1.0f, 1.0f, 1.0f, 1.0f };
constexpr const char* SpeedLabel = "速度 - Lvl ";
constexpr const char* CapacityLabel = "容量 - Lvl ";
} // namespace

void UpgradesForPlayer::SetCostTexts(Kiln::TextLabel* characterSpeed, Kiln::TextLabel* characterCapacity,
    Kiln::TextLabel* ambulanceSpeed, Kiln::TextLabel* ambulanceCapacity)
{
    _characterSpeedLvlCostText = characterSpeed;
    _characterCapacityLvlCostText = characterCapacity;
    _ambulanceSpeedLvlCostText = ambulanceSpeed;
    _ambulanceCapacityLvlCostText = ambulanceCapacity;
}

void UpgradesForPlayer::SetLevelTexts(Kiln::TextLabel* characterSpeed, Kiln::TextLabel* characterCapacity,
    Kiln::TextLabel* ambulanceSpeed, Kiln::TextLabel* ambulanceCapacity)
{
    _characterSpeedLvlText = characterSpeed;
    _characterCapacityLvlText = characterCapacity;
    _ambulanceSpeedLvlText = ambulanceSpeed;
    _ambulanceCapacityLvlText = ambulanceCapacity;
}

void UpgradesForPlayer::SetButtons(Harrowmint::MyButton* characterSpeed, Harrowmint::MyButton* characterCapacity,
    Harrowmint::MyButton* ambulanceSpeed, Harrowmint::MyButton* ambulanceCapacity)
{
    _characterSpeedLvlButton = characterSpeed;
    _characterCapacityLvlButton = characterCapacity;
    _ambulanceSpeedLvlButton = ambulanceSpeed;
    _ambulanceCapacityLvlButton = ambulanceCapacity;
}

// The order matters: both the boosts and the button texts are worked out from the loaded levels,
// which would otherwise not yet hold the stored values.
void UpgradesForPlayer::Awake()
{
    LoadPlayerUpgrades();
    InitializePlayerStatsInGame();
    RefreshButtonValues();
}

// The subscriptions here must match the removals in OnDisable one for one. Leaving the zone and
// pressing the exit button share a handler, so both close the panel the same way.
void UpgradesForPlayer::OnEnable()
{
    _upgradeZone->OnUpgradeZoneEnter.Subscribe(this, &UpgradesForPlayer::ShowUpgradePanel);
    _upgradeZone->OnUpgradeZoneExit.Subscribe(this, &UpgradesForPlayer::HideUpgradePanel);
    _characterSpeedLvlButton->OnClick.Subscribe(this, &UpgradesForPlayer::UpgradeCharacterSpeed);
    _characterCapacityLvlButton->OnClick.Subscribe(this, &UpgradesForPlayer::UpgradeCharacterCapacity);
    _ambulanceSpeedLvlButton->OnClick.Subscribe(this, &UpgradesForPlayer::UpgradeAmbulanceSpeed);
    _ambulanceCapacityLvlButton->OnClick.Subscribe(this, &UpgradesForPlayer::UpgradeAmbulanceCapacity);
    _exitButton->OnClick.Subscribe(this, &UpgradesForPlayer::HideUpgradePanel);
}

void UpgradesForPlayer::OnDisable()
{
    _upgradeZone->OnUpgradeZoneEnter.Unsubscribe(this, &UpgradesForPlayer::ShowUpgradePanel);
    _upgradeZone->OnUpgradeZoneExit.Unsubscribe(this, &UpgradesForPlayer::HideUpgradePanel);
    _characterSpeedLvlButton->OnClick.Unsubscribe(this, &UpgradesForPlayer::UpgradeCharacterSpeed);
    _characterCapacityLvlButton->OnClick.Unsubscribe(this, &UpgradesForPlayer::UpgradeCharacterCapacity);
    _ambulanceSpeedLvlButton->OnClick.Unsubscribe(this, &UpgradesForPlayer::UpgradeAmbulanceSpeed);
    _ambulanceCapacityLvlButton->OnClick.Unsubscribe(this, &UpgradesForPlayer::UpgradeAmbulanceCapacity);
    _exitButton->OnClick.Unsubscribe(this, &UpgradesForPlayer::HideUpgradePanel);
}

void UpgradesForPlayer::ShowUpgradePanel(IUpgradable& upgadable)
{
    OnUpgradesWindowOpen.Raise();
    // Remembered so that a later upgrade event can name the visitor that opened the panel. Hiding
    // the panel does not clear it.
    _upgradableObject = &upgadable;
    _upgradePanel->SetActive(true);
    // The balance may have changed while the panel was closed, so prices and buttons are brought
    // up to date on opening.
    RefreshButtonValues();
}

void UpgradesForPlayer::HideUpgradePanel()
{
    OnUpgradesWindowClosed.Raise();
    _upgradePanel->SetActive(false);
}

void UpgradesForPlayer::UpgradeCharacterSpeed()
{
    if (!TryUpgradeCharacteristic(_characterSpeedLvl))
        return;
    // Adds a single step, since the earlier levels are already in the live speed. The result
    // matches what InitializePlayerStatsInGame builds from the stored level at the next start.
    _charMovement->SetSpeed(_charMovement->Speed() + _characterSpeedBoostPerLevel);
    OnCharacteristicUpgraded.Raise(_upgradableObject);
}

void UpgradesForPlayer::UpgradeCharacterCapacity()
{
    if (!TryUpgradeCharacteristic(_characterCapacityLvl))
        return;
    _stacker->SetCharacterCapacity(_stacker->CharacterCapacity() + _capacityBoostPerLevel);
    OnCharacteristicUpgraded.Raise(_upgradableObject);
}

void UpgradesForPlayer::UpgradeAmbulanceSpeed()
{
    if (!TryUpgradeCharacteristic(_ambulanceSpeedLvl))
        return;
    // Top speed and acceleration grow by the same amount, here and at start-up; a change to one
    // place needs the same change in the other.
    _ambulanceMovement->SetMaxSpeed(_ambulanceMovement->MaxSpeed() + _ambulanceSpeedBoostPerLevel);
    _ambulanceMovement->SetAcceleration(_ambulanceMovement->Acceleration() + _ambulanceSpeedBoostPerLevel);
    OnCharacteristicUpgraded.Raise(_upgradableObject);
}

void UpgradesForPlayer::UpgradeAmbulanceCapacity()
{
    if (!TryUpgradeCharacteristic(_ambulanceCapacityLvl))
        return;
    _ambulance->SetPatientsCapacity(_ambulance->PatientsCapacity() + _capacityBoostPerLevel);
    OnCharacteristicUpgraded.Raise(_upgradableObject);
    // Raised in addition to the general upgrade event, after the new capacity is in place, so a
    // listener reads the larger value.
    OnAmbulansCapacityGrow.Raise();
}

// Takes the level by reference so one routine serves all four characteristics. On true, the level
// is already raised, paid for and stored, and the caller still has to apply the boost. On false,
// the level is as it was.
bool UpgradesForPlayer::TryUpgradeCharacteristic(std::int32_t& charateristicLvl)
{
    // The price comes from the level before the purchase, which is also the one shown on the
    // button.
    const std::int32_t price = CalculateUpgradePrice(charateristicLvl);
    // Checking here makes an unaffordable click end quietly; reaching SubtractMoney without enough
    // money would raise OnNotEnoughMoney.
    if (price > MoneyHandler::MoneyData().Value())
        return false;
    if (charateristicLvl >= _maxCharacteristicLevel)
        return false;
    // The level is raised before the payment so that the levels written with the new balance
    // hold it; a payment refused after all takes it back.
    ++charateristicLvl;
    Kiln::SettingsBatch levels;
    // The batch takes all four levels, not just the raised one, so it must be filled after the
    // increment.
    SavePlayerUpgrades(levels);
    if (!MoneyHandler::SubtractMoney(price, levels)) {
        --charateristicLvl;
        return false;
    }
    // Runs after the payment, so the next price is compared with the reduced balance.
    RefreshButtonValues();
    return true;
}

// The price grows linearly from the base cost at level 0. With a base of 100 and 50 more per
// level, going from level 3 to 4 costs 100 + 3 x 50 = 250.
std::int32_t UpgradesForPlayer::CalculateUpgradePrice(std::int32_t charateristicLvl) const
{
    // Only a damaged store holds a level whose price leaves 32 bits; it then costs the most an
    // int holds (or, below zero, nothing) rather than wrapping.
    const std::int64_t price = static_cast<std::int64_t>(_baseUpgradeCost)
        + static_cast<std::int64_t>(charateristicLvl) * _additionalCostPerLevel;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(price, 0, std::numeric_limits<std::int32_t>::max()));
}

// A key with nothing stored reads as level 0, which adds no boost and costs the base price.
void UpgradesForPlayer::LoadPlayerUpgrades()
{
    const Kiln::ISettingsStore& settings = Kiln::Context::Current().Settings();
    _characterSpeedLvl = settings.GetInt(_charSpeedPrefsKey, 0);
    _characterCapacityLvl = settings.GetInt(_charCapacityPrefsKey, 0);
    _ambulanceSpeedLvl = settings.GetInt(_ambulanceSpeedPrefsKey, 0);
    _ambulanceCapacityLvl = settings.GetInt(_ambulanceCapacityPrefsKey, 0);
}

// Only fills the batch; the levels reach stored settings when the batch is applied with the
// payment.
void UpgradesForPlayer::SavePlayerUpgrades(Kiln::SettingsBatch& batch) const
{
    batch.SetInt(_charSpeedPrefsKey, _characterSpeedLvl)
        .SetInt(_charCapacityPrefsKey, _characterCapacityLvl)
        .SetInt(_ambulanceSpeedPrefsKey, _ambulanceSpeedLvl)
        .SetInt(_ambulanceCapacityPrefsKey, _ambulanceCapacityLvl);
}

// Adds level x boost to the current stats, so it must run once per set of starting values; a
// second call would add the boosts again. A speed of 5 with a boost of 0.5 at level 3 becomes 6.5.
void UpgradesForPlayer::InitializePlayerStatsInGame()
{
    _charMovement->SetSpeed(
        _charMovement->Speed() + _characterSpeedBoostPerLevel * static_cast<float>(_characterSpeedLvl));
    const float carBoost = _ambulanceSpeedBoostPerLevel * static_cast<float>(_ambulanceSpeedLvl);
    _ambulanceMovement->SetAcceleration(_ambulanceMovement->Acceleration() + carBoost);
    _ambulanceMovement->SetMaxSpeed(_ambulanceMovement->MaxSpeed() + carBoost);
    _stacker->SetCharacterCapacity(_stacker->CharacterCapacity() + _characterCapacityLvl * _capacityBoostPerLevel);
    _ambulance->SetPatientsCapacity(_ambulance->PatientsCapacity() + _ambulanceCapacityLvl * _capacityBoostPerLevel);
}

void UpgradesForPlayer::RefreshButtonValues()
{
    struct Row {
        std::int32_t level;
        const char* label;
        Kiln::TextLabel* cost;
        Kiln::TextLabel* levelText;
        Harrowmint::MyButton* button;
    };
    // The row order is also the order of _moneyIcons, which is matched by index: character speed,
    // character capacity, ambulance speed, ambulance capacity. Reordering one without the other
    // would tint the wrong icons.
    const Row rows[] = {
        { _characterSpeedLvl, SpeedLabel, _characterSpeedLvlCostText, _characterSpeedLvlText,
            _characterSpeedLvlButton },
        { _characterCapacityLvl, CapacityLabel, _characterCapacityLvlCostText, _characterCapacityLvlText,
            _characterCapacityLvlButton },
        { _ambulanceSpeedLvl, SpeedLabel, _ambulanceSpeedLvlCostText, _ambulanceSpeedLvlText,
            _ambulanceSpeedLvlButton },
        { _ambulanceCapacityLvl, CapacityLabel, _ambulanceCapacityLvlCostText, _ambulanceCapacityLvlText,
            _ambulanceCapacityLvlButton },
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        const std::int32_t price = CalculateUpgradePrice(row.level);
        // Written at the highest level too, where the button is closed whatever the balance.
        row.cost->SetText(std::to_string(price));
        row.levelText->SetText(row.label + std::to_string(row.level));
        // A maxed characteristic looks like one the player cannot afford.
        const bool closed = MoneyHandler::MoneyData().Value() < price || row.level >= _maxCharacteristicLevel;
        const Kiln::Color& color = closed ? ClosedColor : OpenColor;
        row.cost->SetColor(color);
        // Closed is the same test TryUpgradeCharacteristic makes, so a button that can be pressed
        // stands for a purchase that passes its checks at this balance.
        row.button->SetInteractable(!closed);
        // Icons are optional: a list shorter than the rows or a null entry skips the tint and
        // leaves the rest of the row updated.
        if (i < _moneyIcons.size() && _moneyIcons[i])
            _moneyIcons[i]->SetColor(color);
    }
}

} // namespace Orv::Wardhopper
