#pragma once
// AutopilotSight: what the autopilot can see of the game, as a player sees the screen: where the
// paramedic, the ambulance, the lying patients, the hospital's forecourt and the districts are,
// how full the stack and the ambulance are, which buttons are up and where they sit on the
// screen, and the money figure. Every pointer here is to const: looking changes nothing.
//
// Look() builds it from the loaded scenes once the city is built; until then it reports nothing.
#include "math/Math.h"
#include "ui/UiRect.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Kiln {
class Camera;
class CanvasGroup;
class GameObject;
class SceneManager;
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
class DistrictPatientSpawner;
class Hospital;
class Patient;
class PatientPool;
class PatientsStacker;
struct CityLayout;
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

class AutopilotSight {
public:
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

private:
    const CityAssets* _assets = nullptr;
    const Kiln::Camera* _camera = nullptr;
    const Kiln::UiSystem* _ui = nullptr;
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
};

} // namespace Orv::Wardhopper::App
