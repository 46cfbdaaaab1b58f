#pragma once
// UpgradesForPlayer: the upgrade panel's logic. Four characteristics (the paramedic's walking
// speed and carrying capacity, the ambulance's speed and patient capacity) each have a level from
// 0 up to MaxCharacteristicLevel, kept in stored settings ("CharacterSpeedLevel",
// "CharacterCapacityLevel", "AmbulanceSpeedLevel", "AmbulanceCapacityLevel"; 0 when absent).
//
// - On creation the stored levels are added on top of the base values the scene gave the
//   paramedic's movement and stacker, the car and the ambulance (their owners never reset them).
//   Only a damaged store holds a level below 0 or above the maximum (the game never sells one):
//   it is read as 0 or the maximum, with a warning naming the key, and stored so.
// - The panel opens while the paramedic or the ambulance stands in the zone and closes when any
//   of them leaves or the exit button is tapped. Its texts, colours and buttons are refreshed only
//   when it opens and after each purchase.
// - Level n costs BaseUpgradeCost + n x AdditionalCostPerLevel (10, 30, 50, 70 with the defaults;
//   a maxed level shows 90). A characteristic that the balance does not cover, or that is at the
//   maximum, is closed: grey price and coin, button not interactable.
// - A purchase pays from the money store and stores the four levels in the same transaction as
//   the new balance, so after a kill at any moment the stored money and levels agree.
#include "event/Event.h"
#include "scene/Component.h"
#include "storage/SettingsBatch.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Kiln {
class GameObject;
class Image;
class TextLabel;
} // namespace Kiln

namespace Harrowmint {
class MyButton;
}

namespace Orv::Wardhopper {

class Ambulance;
class CarMovement;
class CharacterMovement;
class IUpgradable;
class PatientsStacker;
class UpgradeZone;

class UpgradesForPlayer : public Kiln::Component {
public:
    // Stored-settings keys of the four levels, in the order of the panel's rows.
    static constexpr std::array<std::string_view, 4> LevelKeys { "CharacterSpeedLevel", "CharacterCapacityLevel",
        "AmbulanceSpeedLevel", "AmbulanceCapacityLevel" };

    // After each purchase, with the object that opened the panel (whichever characteristic was
    // bought); null if the panel was never opened.
    Kiln::Event<IUpgradable*> OnCharacteristicUpgraded;
    Kiln::Event<> OnUpgradesWindowOpen;
    Kiln::Event<> OnUpgradesWindowClosed;
    // After an ambulance-capacity purchase, following OnCharacteristicUpgraded.
    Kiln::Event<> OnAmbulansCapacityGrow;

    // Scene data.
    void SetUpgradeZone(UpgradeZone* zone) { _upgradeZone = zone; }
    void SetUpgradePanel(Kiln::GameObject* panel) { _upgradePanel = panel; }
    void SetCharMovement(CharacterMovement* movement) { _charMovement = movement; }
    void SetAmbulanceMovement(CarMovement* movement) { _ambulanceMovement = movement; }
    void SetStacker(PatientsStacker* stacker) { _stacker = stacker; }
    void SetAmbulance(Ambulance* ambulance) { _ambulance = ambulance; }
    // In the order character speed, character capacity, ambulance speed, ambulance capacity.
    void SetCostTexts(Kiln::TextLabel* characterSpeed, Kiln::TextLabel* characterCapacity,
        Kiln::TextLabel* ambulanceSpeed, Kiln::TextLabel* ambulanceCapacity);
    void SetLevelTexts(Kiln::TextLabel* characterSpeed, Kiln::TextLabel* characterCapacity,
        Kiln::TextLabel* ambulanceSpeed, Kiln::TextLabel* ambulanceCapacity);
    void SetButtons(Harrowmint::MyButton* characterSpeed, Harrowmint::MyButton* characterCapacity,
        Harrowmint::MyButton* ambulanceSpeed, Harrowmint::MyButton* ambulanceCapacity);
    void SetExitButton(Harrowmint::MyButton* button) { _exitButton = button; }
    // The coin beside each price, in the same order; at least four.
    void SetMoneyIcons(std::vector<Kiln::Image*> icons) { _moneyIcons = std::move(icons); }
    std::int32_t MaxCharacteristicLevel() const { return _maxCharacteristicLevel; }
    void SetMaxCharacteristicLevel(std::int32_t level) { _maxCharacteristicLevel = level; }
    std::int32_t BaseUpgradeCost() const { return _baseUpgradeCost; }
    void SetBaseUpgradeCost(std::int32_t cost) { _baseUpgradeCost = cost; }
    std::int32_t AdditionalCostPerLevel() const { return _additionalCostPerLevel; }
    void SetAdditionalCostPerLevel(std::int32_t cost) { _additionalCostPerLevel = cost; }
    // World units per second added to the walking speed per level.
    float CharacterSpeedBoostPerLevel() const { return _characterSpeedBoostPerLevel; }
    void SetCharacterSpeedBoostPerLevel(float boost) { _characterSpeedBoostPerLevel = boost; }

    std::int32_t CharacterSpeedLvl() const { return _rows[CharacterSpeed].level; }
    std::int32_t CharacterCapacityLvl() const { return _rows[CharacterCapacity].level; }
    std::int32_t AmbulanceSpeedLvl() const { return _rows[AmbulanceSpeed].level; }
    std::int32_t AmbulanceCapacityLvl() const { return _rows[AmbulanceCapacity].level; }
    IUpgradable* UpgradableObject() const { return _upgradableObject; }

    // Loads the levels, applies them and fills the panel.
    void Awake() override;
    // Zone, the four buy buttons and the exit button, in that order.
    void OnEnable() override;
    void OnDisable() override;

private:
    // The four characteristics, in the order of the panel, of their icons and of their stored
    // keys; every list of four in here follows it.
    enum Characteristic : std::size_t { CharacterSpeed, CharacterCapacity, AmbulanceSpeed, AmbulanceCapacity, Count };
    struct Row {
        const char* prefsKey; // stored-settings key of the level
        const char* label; // level label prefix, one space at its end
        void (UpgradesForPlayer::*buy)(); // the handler of its buy button
        std::int32_t level = 0;
        Kiln::TextLabel* costText = nullptr;
        Kiln::TextLabel* levelText = nullptr;
        Harrowmint::MyButton* button = nullptr;
    };

    void ShowUpgradePanel(IUpgradable& upgadable);
    void HideUpgradePanel();
    // The buy buttons' handlers: one level of their characteristic, if it can be had.
    void UpgradeCharacterSpeed() { Upgrade(CharacterSpeed); }
    void UpgradeCharacterCapacity() { Upgrade(CharacterCapacity); }
    void UpgradeAmbulanceSpeed() { Upgrade(AmbulanceSpeed); }
    void UpgradeAmbulanceCapacity() { Upgrade(AmbulanceCapacity); }
    // Buys a level, applies it to its owner and raises OnCharacteristicUpgraded (and, for the
    // ambulance's capacity, OnAmbulansCapacityGrow after it).
    void Upgrade(Characteristic characteristic);
    // Pays and raises the level when the balance covers its price and it is below the maximum.
    bool TryUpgradeCharacteristic(std::int32_t& charateristicLvl);
    std::int32_t CalculateUpgradePrice(std::int32_t charateristicLvl) const;
    void LoadPlayerUpgrades();
    // The four levels as writes, to be stored with the money that bought the last of them.
    void SavePlayerUpgrades(Kiln::SettingsBatch& batch) const;
    void InitializePlayerStatsInGame();
    void RefreshButtonValues();

    UpgradeZone* _upgradeZone = nullptr;
    Kiln::GameObject* _upgradePanel = nullptr;
    CharacterMovement* _charMovement = nullptr;
    CarMovement* _ambulanceMovement = nullptr;
    PatientsStacker* _stacker = nullptr;
    Ambulance* _ambulance = nullptr;
    std::array<Row, Count> _rows {
        // The keys' texts are literals, so data() ends with a NUL as prefsKey needs.
        Row { LevelKeys[0].data(), "速度 - Lvl ", &UpgradesForPlayer::UpgradeCharacterSpeed },
        Row { LevelKeys[1].data(), "容量 - Lvl ", &UpgradesForPlayer::UpgradeCharacterCapacity },
        Row { LevelKeys[2].data(), "速度 - Lvl ", &UpgradesForPlayer::UpgradeAmbulanceSpeed },
        Row { LevelKeys[3].data(), "容量 - Lvl ", &UpgradesForPlayer::UpgradeAmbulanceCapacity },
    };
    Harrowmint::MyButton* _exitButton = nullptr;
    std::int32_t _maxCharacteristicLevel = 4;
    std::int32_t _baseUpgradeCost = 10;
    std::int32_t _additionalCostPerLevel = 20;
    float _characterSpeedBoostPerLevel = 0.5f;
    std::vector<Kiln::Image*> _moneyIcons;
    const float _ambulanceSpeedBoostPerLevel = 3.0f;
    const std::int32_t _capacityBoostPerLevel = 1;
    IUpgradable* _upgradableObject = nullptr;
    // The writes of a purchase, kept: made with the component, reused by every purchase.
    Kiln::SettingsBatch _purchase;
};

} // namespace Orv::Wardhopper
