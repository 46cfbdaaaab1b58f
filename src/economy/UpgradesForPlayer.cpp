/*
 * Sells levels of four stats and keeps the stored levels, the live stats and the panel's labels in
 * step. Awake loads the levels, adds their boosts to the scene's base stats and fills the rows.
 * From then on a zone event opens the panel, and a button click goes through Upgrade, which pays
 * and stores first and only then adds one step to the live stat. All of this works on the _rows
 * table, indexed by Characteristic. Apart from the money icons, the scene references must be set
 * before Awake and OnEnable run, since both dereference them.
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
#include "storage/StoredIntRange.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace Orv::Wardhopper {

namespace {
constexpr Kiln::Color ClosedColor { 0.5f, 0.5f, 0.5f, 1.0f };
constexpr Kiln::Color OpenColor { 1.0f, 1.0f, 1.0f, 1.0f };
// A purchase writes the balance and the four levels; the longest key is the balance's.
constexpr std::size_t PurchaseWrites = 5;
constexpr std::size_t PurchaseKeyBytes = 32;

// A capacity grown by `level` steps. Levels are at most the maximum, but a scene may set a maximum
// as large as an int holds: the sum stops at the top rather than wrapping to a capacity below 0,
// which would carry no one.
std::int32_t GrownCapacity(std::int32_t base, std::int32_t level, std::int32_t perLevel)
{
    // Widened to 64 bits before multiplying, so the product of two ints cannot overflow. Base 3 at
    // level 2 with 1 per level gives 5.
    const std::int64_t grown = base + static_cast<std::int64_t>(level) * perLevel;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        grown, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
} // namespace

void UpgradesForPlayer::SetCostTexts(Kiln::TextLabel* characterSpeed, Kiln::TextLabel* characterCapacity,
    Kiln::TextLabel* ambulanceSpeed, Kiln::TextLabel* ambulanceCapacity)
{
    // The order must match Characteristic, because the index alone picks the row.
    Kiln::TextLabel* const texts[] = { characterSpeed, characterCapacity, ambulanceSpeed, ambulanceCapacity };
    for (std::size_t i = 0; i < Count; ++i)
        _rows[i].costText = texts[i];
}

void UpgradesForPlayer::SetLevelTexts(Kiln::TextLabel* characterSpeed, Kiln::TextLabel* characterCapacity,
    Kiln::TextLabel* ambulanceSpeed, Kiln::TextLabel* ambulanceCapacity)
{
    Kiln::TextLabel* const texts[] = { characterSpeed, characterCapacity, ambulanceSpeed, ambulanceCapacity };
    for (std::size_t i = 0; i < Count; ++i)
        _rows[i].levelText = texts[i];
}

void UpgradesForPlayer::SetButtons(Harrowmint::MyButton* characterSpeed, Harrowmint::MyButton* characterCapacity,
    Harrowmint::MyButton* ambulanceSpeed, Harrowmint::MyButton* ambulanceCapacity)
{
    Harrowmint::MyButton* const buttons[] = { characterSpeed, characterCapacity, ambulanceSpeed, ambulanceCapacity };
    for (std::size_t i = 0; i < Count; ++i)
        _rows[i].button = buttons[i];
}

void UpgradesForPlayer::Awake()
{
    _purchase.Reserve(PurchaseWrites, PurchaseKeyBytes);
    LoadPlayerUpgrades();
    // Needs the levels loaded just before, and must run only once: it adds to whatever the owners
    // hold now, so a second run would add the boosts again.
    InitializePlayerStatsInGame();
    RefreshButtonValues();
}

void UpgradesForPlayer::OnEnable()
{
    _upgradeZone->OnUpgradeZoneEnter.Subscribe(this, &UpgradesForPlayer::ShowUpgradePanel);
    _upgradeZone->OnUpgradeZoneExit.Subscribe(this, &UpgradesForPlayer::HideUpgradePanel);
    for (const Row& row : _rows)
        row.button->OnClick.Subscribe(this, row.buy);
    _exitButton->OnClick.Subscribe(this, &UpgradesForPlayer::HideUpgradePanel);
}

void UpgradesForPlayer::OnDisable()
{
    _upgradeZone->OnUpgradeZoneEnter.Unsubscribe(this, &UpgradesForPlayer::ShowUpgradePanel);
    _upgradeZone->OnUpgradeZoneExit.Unsubscribe(this, &UpgradesForPlayer::HideUpgradePanel);
    // Removes the same button and handler pairs that OnEnable added, so the buttons must not be
    // replaced in between.
    for (const Row& row : _rows)
        row.button->OnClick.Unsubscribe(this, row.buy);
    _exitButton->OnClick.Unsubscribe(this, &UpgradesForPlayer::HideUpgradePanel);
}

void UpgradesForPlayer::ShowUpgradePanel(IUpgradable& upgadable)
{
    // Raised before the visitor is stored and the panel is active, so a listener still sees the
    // previous UpgradableObject().
    OnUpgradesWindowOpen.Raise();
    // A second visitor entering while the panel is open replaces the first, and later purchases
    // report the newer one.
    _upgradableObject = &upgadable;
    _upgradePanel->SetActive(true);
    RefreshButtonValues();
}

// Serves both the zone's exit and the exit button, so walking out after tapping the button raises
// the closed event again. The stored visitor is kept.
void UpgradesForPlayer::HideUpgradePanel()
{
    OnUpgradesWindowClosed.Raise();
    _upgradePanel->SetActive(false);
}

void UpgradesForPlayer::Upgrade(Characteristic characteristic)
{
    // The row is read before the switch, so Count, which has no row, must not be passed.
    if (!TryUpgradeCharacteristic(_rows[characteristic].level))
        return;
    // Each case adds a single step, so the live stat matches what Awake will compute next time.
    // With a base speed of 5 and 0.5 per level, going from level 2 to 3 turns 6 into 6.5, and the
    // next load gives 5 + 3 x 0.5 = 6.5.
    switch (characteristic) {
    case CharacterSpeed:
        _charMovement->SetSpeed(_charMovement->Speed() + _characterSpeedBoostPerLevel);
        break;
    case CharacterCapacity:
        _stacker->SetCharacterCapacity(_stacker->CharacterCapacity() + _capacityBoostPerLevel);
        break;
    case AmbulanceSpeed:
        _ambulanceMovement->SetMaxSpeed(_ambulanceMovement->MaxSpeed() + _ambulanceSpeedBoostPerLevel);
        _ambulanceMovement->SetAcceleration(_ambulanceMovement->Acceleration() + _ambulanceSpeedBoostPerLevel);
        break;
    case AmbulanceCapacity:
        _ambulance->SetPatientsCapacity(_ambulance->PatientsCapacity() + _capacityBoostPerLevel);
        break;
    case Count:
        return;
    }
    // Comes after the payment, the panel refresh and the stat change, so listeners read the new
    // values.
    OnCharacteristicUpgraded.Raise(_upgradableObject);
    if (characteristic == AmbulanceCapacity)
        OnAmbulansCapacityGrow.Raise();
}

// The argument must refer to a level inside _rows: SavePlayerUpgrades reads the levels from there
// and has to see the raised one.
bool UpgradesForPlayer::TryUpgradeCharacteristic(std::int32_t& charateristicLvl)
{
    // Taken from the level before the raise: with the defaults, going from 0 to 1 costs 10, while
    // the raised level would give 30.
    const std::int32_t price = CalculateUpgradePrice(charateristicLvl);
    // Checked here as well as on the button, because the balance can change after the last
    // refresh.
    if (price > MoneyHandler::MoneyData().Value())
        return false;
    // The price alone does not stop a maxed level: at level 4 it is still 90, which the balance
    // may cover.
    if (charateristicLvl >= _maxCharacteristicLevel)
        return false;
    // The level is raised before the payment so that the levels written with the new balance
    // hold it; a payment refused after all takes it back.
    ++charateristicLvl;
    // The batch is reused, so the writes of the previous purchase are dropped first.
    _purchase.Clear();
    SavePlayerUpgrades(_purchase);
    // The money events are raised inside this call, when the level is already raised but the live
    // stat is not.
    if (!MoneyHandler::SubtractMoney(price, _purchase)) {
        --charateristicLvl;
        return false;
    }
    // Refreshes all rows, since the smaller balance can close the others too.
    RefreshButtonValues();
    return true;
}

std::int32_t UpgradesForPlayer::CalculateUpgradePrice(std::int32_t charateristicLvl) const
{
    // Only a damaged store holds a level whose price leaves 32 bits; it then costs the most an
    // int holds (or, below zero, nothing) rather than wrapping.
    const std::int64_t price = static_cast<std::int64_t>(_baseUpgradeCost)
        + static_cast<std::int64_t>(charateristicLvl) * _additionalCostPerLevel;
    // The lower bound also matters to the payment, as SubtractMoney throws on a negative amount.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(price, 0, std::numeric_limits<std::int32_t>::max()));
}

void UpgradesForPlayer::LoadPlayerUpgrades()
{
    Kiln::ISettingsStore& settings = Kiln::Context::Current().Settings();
    // The upper bound is the maximum set at this moment, so the scene must set it before Awake.
    // With a maximum of 4, a stored 7 is read as 4.
    for (Row& row : _rows)
        row.level = Kiln::GetIntInRange(settings, row.prefsKey, 0, { 0, _maxCharacteristicLevel });
}

void UpgradesForPlayer::SavePlayerUpgrades(Kiln::SettingsBatch& batch) const
{
    for (const Row& row : _rows)
        batch.SetInt(row.prefsKey, row.level);
}

void UpgradesForPlayer::InitializePlayerStatsInGame()
{
    const std::int32_t characterSpeed = _rows[CharacterSpeed].level;
    const std::int32_t ambulanceSpeed = _rows[AmbulanceSpeed].level;
    _charMovement->SetSpeed(_charMovement->Speed() + _characterSpeedBoostPerLevel * static_cast<float>(characterSpeed));
    // One level feeds two stats: level 2 adds 3 x 2 = 6 to both acceleration and top speed.
    const float carBoost = _ambulanceSpeedBoostPerLevel * static_cast<float>(ambulanceSpeed);
    _ambulanceMovement->SetAcceleration(_ambulanceMovement->Acceleration() + carBoost);
    _ambulanceMovement->SetMaxSpeed(_ambulanceMovement->MaxSpeed() + carBoost);
    _stacker->SetCharacterCapacity(
        GrownCapacity(_stacker->CharacterCapacity(), _rows[CharacterCapacity].level, _capacityBoostPerLevel));
    _ambulance->SetPatientsCapacity(
        GrownCapacity(_ambulance->PatientsCapacity(), _rows[AmbulanceCapacity].level, _capacityBoostPerLevel));
}

void UpgradesForPlayer::RefreshButtonValues()
{
    for (std::size_t i = 0; i < Count; ++i) {
        const Row& row = _rows[i];
        const std::int32_t price = CalculateUpgradePrice(row.level);
        row.costText->SetText(std::to_string(price));
        row.levelText->SetText(row.label + std::to_string(row.level));
        // A maxed characteristic looks like one the player cannot afford.
        const bool closed = MoneyHandler::MoneyData().Value() < price || row.level >= _maxCharacteristicLevel;
        // Closed on the same two conditions on which TryUpgradeCharacteristic refuses; a balance
        // equal to the price leaves the row open.
        const Kiln::Color& color = closed ? ClosedColor : OpenColor;
        row.costText->SetColor(color);
        row.button->SetInteractable(!closed);
        // Icons are optional here: a short list or a null entry only skips the tint.
        if (i < _moneyIcons.size() && _moneyIcons[i])
            _moneyIcons[i]->SetColor(color);
    }
}

} // namespace Orv::Wardhopper
