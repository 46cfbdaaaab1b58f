#pragma once
// AutopilotSight: what the autopilot can see of the game, as a player sees the screen: where the
// paramedic, the ambulance, the lying patients, the hospital's forecourt and the districts are,
// how full the stack and the ambulance are, which buttons are up and where they sit on the
// screen, and the money figure. Every pointer here is to const: looking changes nothing.
//
// Look() builds it from the loaded scenes once the city is built; until then it reports nothing.
#include "math/Math.h"
#include "ui/UiRect.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Kiln {
class Camera;
class CanvasGroup;
class GameObject;
class SceneManager;
class TextLabel;
class UiGraphic;
class UiSystem;
} // namespace Kiln

namespace Harrowmint {
class GameWindow;
class MyButton;
} // namespace Harrowmint

namespace Orv::Wardhopper {
class Ambulance;
class CameraManager;
class CityAssets;
class PurchasableDistrict;
class UpgradesForPlayer;
class DistrictPatientSpawner;
class Hospital;
class Patient;
class PatientPool;
class PatientsStacker;
struct CityLayout;
struct LayoutBox;
} // namespace Orv::Wardhopper

namespace Orv::Wardhopper::App {

struct AutopilotDistrict {
    const DistrictPatientSpawner* spawner = nullptr;
    Kiln::Vector2 entrance { 0.0f }; // world (x, z) of the entrance volume's centre
    Kiln::Vector2 spawnVolume { 0.0f }; // where a carrier makes the district put its patients out
    Kiln::Vector2 exit { 0.0f };
    Kiln::Vector2 center { 0.0f }; // the middle of its spawn points
    std::int32_t value = 0; // money for one of its patients before the hospital's multipliers
    std::int32_t spawnAmount = 1; // patients it puts out at a time
};

// A district sold behind hedges: what it costs and where a carrier brings up its price button.
struct AutopilotLock {
    int district = 0; // index among the districts
    std::int32_t price = 0;
    Kiln::Vector2 stand { 0.0f }; // world (x, z): just outside the first hedge, on the road side
};

class AutopilotSight {
public:
    // The rows of the upgrade panel.
    static constexpr int UpgradeRows = 4;

    // The sight of the loaded city, or nothing while there is no city yet.
    static std::optional<AutopilotSight> Look(const Kiln::SceneManager& scenes);

    const CityLayout& Layout() const;
    // Screen size in pixels.
    Kiln::Vector2 Screen() const;

    // Whether a finger going down at `pixels` would land on a UI element (and so not steer).
    bool IsOverUi(Kiln::Vector2 pixels) const;

    // The "TAP TO PLAY" button while it can be tapped, else nothing.
    std::optional<Kiln::Vector2> TapToPlay() const;
    // The enter and exit buttons' centres on the screen while they are offered.
    std::optional<Kiln::Vector2> EnterButton() const;
    std::optional<Kiln::Vector2> ExitButton() const;

    // Walking or driving: the paramedic is on the screen only while it walks.
    bool IsWalking() const;
    Kiln::Vector2 Paramedic() const; // world (x, z)
    Kiln::Vector2 Car() const;
    Kiln::Vector2 CarForward() const; // unit, world (x, z)
    // The car's footprint, for walking round it.
    Kiln::Vector2 CarHalfSize() const;
    float CarTurn() const; // degrees about y
    // The back door's hand-over zone, world (x, z).
    Kiln::Vector2 BackDoor() const;

    // The patients on the paramedic's back and how many it can carry.
    int Stacked() const;
    int StackCapacity() const;
    // Patients are flying from the stack into the ambulance.
    bool IsHandingOver() const;
    // The pick-up circle is filling.
    bool IsPickingUp() const;
    int Loaded() const;
    int AmbulanceCapacity() const;
    // The ambulance stands at the hospital while its patients walk in.
    bool IsTransferring() const;

    // The centre of the hospital's drive-in forecourt, world (x, z), and its half size.
    Kiln::Vector2 Forecourt() const { return _forecourt; }
    Kiln::Vector2 ForecourtHalfSize() const { return _forecourtHalf; }

    std::span<const AutopilotDistrict> Districts() const { return _districts; }
    // Every patient lying on the ground, world (x, z), with the index of the district it lies in
    // (-1: none, like the first run's guided patient).
    void LyingPatients(std::vector<std::pair<Kiln::Vector2, int>>& out) const;

    // The camera has left the player to show something (the first run's guided flights).
    bool IsCameraFlying() const;

    int Money() const;
    int HospitalLevel() const;

    // Districts for sale, still locked or bought.
    std::span<const AutopilotLock> Locks() const { return _locks; }
    // Whether its hedges still stand.
    bool IsLocked(int district) const;
    // The blocking boxes of a district still locked, for walking and driving round.
    std::span<const LayoutBox> Blockers(int district) const;
    // The lock's price button while it can be tapped.
    std::optional<Kiln::Vector2> PriceButton(const AutopilotLock& lock) const;

    // The upgrade zone, when the city has one: world (x, z) of its centre, and its half size.
    bool HasUpgradeZone() const { return _upgradePanel != nullptr; }
    Kiln::Vector2 UpgradeZone() const { return _upgradeZone; }
    Kiln::Vector2 UpgradeZoneHalfSize() const { return _upgradeZoneHalf; }
    bool IsUpgradePanelOpen() const;
    // Row `row`'s price and level as the panel last showed them (-1 when unreadable), and the
    // level beyond which a row sells no more.
    int UpgradePrice(int row) const;
    int UpgradeLevel(int row) const;
    int MaxUpgradeLevel() const;
    // A row's buy button while the panel is open and it takes taps; the panel's exit button.
    std::optional<Kiln::Vector2> UpgradeButton(int row) const;
    std::optional<Kiln::Vector2> UpgradePanelExit() const;

private:
    std::optional<Kiln::Vector2> Offered(const Harrowmint::MyButton* button) const;

    const CityAssets* _assets = nullptr;
    const Kiln::Camera* _camera = nullptr;
    const Kiln::UiSystem* _ui = nullptr;
    mutable std::vector<Kiln::UiGraphic*> _hits; // scratch of the hit tests
    const Harrowmint::GameWindow* _window = nullptr;
    const Kiln::CanvasGroup* _windowGroup = nullptr;
    const Harrowmint::MyButton* _tapToPlay = nullptr;
    const Harrowmint::MyButton* _enter = nullptr;
    const Harrowmint::MyButton* _exit = nullptr;
    const Kiln::GameObject* _paramedic = nullptr;
    const PatientsStacker* _stacker = nullptr;
    const Kiln::GameObject* _pickUpCircle = nullptr;
    const Kiln::GameObject* _car = nullptr;
    const Ambulance* _ambulance = nullptr;
    const Kiln::GameObject* _backDoor = nullptr;
    const Hospital* _hospital = nullptr;
    const PatientPool* _pool = nullptr;
    const Kiln::SceneManager* _scenes = nullptr;
    // Every patient made so far; looked up again when the pool has made more.
    mutable std::vector<const Patient*> _everyPatient;
    const CameraManager* _cameraRig = nullptr;
    Kiln::Vector2 _carHalf { 1.2f, 2.5f };
    Kiln::Vector2 _forecourt { 0.0f };
    Kiln::Vector2 _forecourtHalf { 0.0f };
    std::vector<AutopilotDistrict> _districts;
    std::vector<AutopilotLock> _locks;
    std::vector<const PurchasableDistrict*> _lockOf; // per district; null when never sold
    std::vector<const Harrowmint::MyButton*> _priceButtonOf; // per district
    const UpgradesForPlayer* _upgrades = nullptr;
    const Kiln::GameObject* _upgradePanel = nullptr;
    std::array<const Kiln::TextLabel*, UpgradeRows> _upgradeCosts {};
    std::array<const Kiln::TextLabel*, UpgradeRows> _upgradeLevels {};
    std::array<const Harrowmint::MyButton*, UpgradeRows> _upgradeButtons {};
    const Harrowmint::MyButton* _upgradeExit = nullptr;
    Kiln::Vector2 _upgradeZone { 0.0f };
    Kiln::Vector2 _upgradeZoneHalf { 0.0f };
};

} // namespace Orv::Wardhopper::App
