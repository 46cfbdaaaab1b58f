/*
 * Takes a snapshot of the loaded city and answers questions about it in ground coordinates and
 * screen points. Look() runs first: it stores const pointers into the scene and copies what the
 * layout fixes, such as district positions, prices and places to stand. The other methods then
 * read the live objects through those pointers, so their answers follow the game without another
 * Look(). The methods that return a place to tap go through Offered(), which tests that a tap
 * there would reach the button. District indices mean the same in the district list, the locks and
 * the per-district vectors.
 */
#include "autopilot/AutopilotSight.h"

#include "ambulance/Ambulance.h"
#include "character/CameraManager.h"
#include "city/CityAssets.h"
#include "core/Engine.h"
#include "districts/DistrictPatientSpawner.h"
#include "districts/PurchasableDistrict.h"
#include "economy/Hospital.h"
#include "economy/MoneyHandler.h"
#include "economy/UpgradesForPlayer.h"
#include "patients/AmbulanceRecieveZone.h"
#include "patients/Patient.h"
#include "patients/PatientPool.h"
#include "patients/PatientsStacker.h"
#include "physics/BoxCollider.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/SceneManager.h"
#include "shell/GameWindow.h"
#include "shell/MyButton.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/UiGraphic.h"
#include "ui/UiSystem.h"

#include <glm/geometric.hpp>

#include <charconv>
#include <cmath>
#include <string_view>

namespace Orv::Wardhopper::App {
namespace {

// Drops the height. In the result, y holds the world z, so later code that reads .y of a ground
// vector means depth, not height.
Kiln::Vector2 Ground(const Kiln::Vector3& p)
{
    return { p.x, p.z };
}

// Climbs the parent chain, so the root itself counts as within and a null object gives false.
bool IsWithin(const Kiln::GameObject* object, const Kiln::GameObject& root)
{
    for (; object; object = object->Parent())
        if (object == &root)
            return true;
    return false;
}

} // namespace

// A button is offered while its object is on, it has popped in all the way and it takes clicks.
// A finger goes where the button shows on top: its centre, or another point of it when something
// drawn over it (another button come up there) would take the tap.
std::optional<Kiln::Vector2> AutopilotSight::Offered(const Harrowmint::MyButton* button) const
{
    // The scale test rejects a button still popping in: at 0.9 it is not offered yet, at 0.95 it
    // is.
    if (!button || !button->Object().ActiveInHierarchy() || !button->Interactable()
        || button->Object().Transform().LocalScale().x < 0.95f)
        return std::nullopt;
    const Kiln::UiRect* rect = button->Object().GetComponent<Kiln::UiRect>();
    if (!rect)
        return std::nullopt;
    const Kiln::ScreenRect area = rect->ScreenRectangle();
    // Fractions of the button's rectangle, tried in order, so the centre wins whenever it is free.
    // For a rectangle from (100, 200) of size (200, 80) the first point is (200, 240) and the
    // second (150, 240).
    static constexpr Kiln::Vector2 Points[] = { { 0.5f, 0.5f }, { 0.25f, 0.5f }, { 0.75f, 0.5f }, { 0.5f, 0.25f },
        { 0.5f, 0.75f }, { 0.2f, 0.2f }, { 0.8f, 0.2f }, { 0.2f, 0.8f }, { 0.8f, 0.8f } };
    for (const Kiln::Vector2 at : Points) {
        const Kiln::Vector2 point = area.min + area.Size() * at;
        _ui->RaycastAll(point, _hits);
        // Only the front hit is looked at, since that is the element taken to receive the tap. It
        // may be a label or image below the button in the hierarchy, hence the climb through the
        // parents instead of a plain comparison.
        if (!_hits.empty() && IsWithin(&_hits.front()->Object(), button->Object()))
            return point;
    }
    // Every point is covered by something else, which callers see as the same answer as a button
    // that is not up.
    return std::nullopt;
}

namespace {

// The last whole number written on a label ("速度 - Lvl 2" reads 2, "30" reads 30), or -1.
int NumberOn(const Kiln::TextLabel* label)
{
    if (!label)
        return -1;
    const std::string_view text = label->Text();
    std::size_t end = text.size();
    // Scans backwards past trailing text to the last digit, then on to the start of that run. In
    // "Lvl 12 max" end stops after the 2 and begin before the 1, giving 12.
    while (end > 0 && (text[end - 1] < '0' || text[end - 1] > '9'))
        --end;
    std::size_t begin = end;
    while (begin > 0 && text[begin - 1] >= '0' && text[begin - 1] <= '9')
        --begin;
    int value = -1;
    // A label without digits leaves begin equal to end, and a number too large for int makes
    // from_chars report an error; both read as -1.
    if (begin == end || std::from_chars(text.data() + begin, text.data() + end, value).ec != std::errc())
        return -1;
    return value;
}

} // namespace

// Gives nothing until the city has both its root and its camera rig, so a caller can simply try
// again later. Parts tested for null here are optional, and the methods that use them have an
// answer for their absence.
std::optional<AutopilotSight> AutopilotSight::Look(const Kiln::SceneManager& scenes)
{
    const CityAssets* assets = scenes.FindObjectOfType<CityAssets>();
    if (!assets || !assets->City().root || !assets->City().cameraRig)
        return std::nullopt;
    const CityParts& city = assets->City();
    AutopilotSight sight;
    sight._assets = assets;
    sight._window = scenes.FindObjectOfType<Harrowmint::GameWindow>(true);
    if (sight._window) {
        sight._windowGroup = sight._window->WindowCanvasGroup();
        sight._tapToPlay = sight._window->TapToPlayButton();
    }
    sight._camera = city.paramedic.camera;
    sight._ui = &scenes.Engine().Ui();
    sight._hits.reserve(16);
    sight._enter = city.carInteraction.enterCarButton;
    sight._exit = city.carInteraction.exitCarButton;
    sight._paramedic = city.paramedic.root;
    sight._stacker = city.paramedic.stacker;
    sight._pickUpCircle = city.paramedic.stackWaitFillCircle ? &city.paramedic.stackWaitFillCircle->Object() : nullptr;
    sight._car = city.ambulance.root;
    sight._ambulance = city.ambulance.ambulance;
    sight._backDoor = city.ambulance.receiveZone ? &city.ambulance.receiveZone->Object() : nullptr;
    sight._hospital = city.hospital.hospital;
    sight._pool = city.pool;
    sight._scenes = &scenes;
    sight._cameraRig = city.cameraRig;
    // Without a box collider on the car, the default half size from the class stays in force.
    if (const Kiln::BoxCollider* body = sight._car->GetComponent<Kiln::BoxCollider>())
        sight._carHalf = { body->Size().x * 0.5f, body->Size().z * 0.5f };
    if (const Kiln::BoxCollider* forecourt = city.hospital.trigger) {
        const Kiln::Transform& at = forecourt->Object().Transform();
        // The collider's centre is relative to its object, so it has to go through the transform
        // to become a world position.
        sight._forecourt = Ground(at.TransformPoint(forecourt->Center()));
        sight._forecourtHalf = { forecourt->Size().x * 0.5f, forecourt->Size().z * 0.5f };
    }
    const CityLayout& layout = assets->Layout();
    // Built districts and layout districts are paired by index, and the loop stops at the shorter
    // list. This index is what IsLocked(), Blockers() and AutopilotLock::district use.
    for (std::size_t i = 0; i < city.districts.size() && i < layout.districts.size(); ++i) {
        const LayoutDistrict& d = layout.districts[i];
        AutopilotDistrict seen;
        seen.spawner = city.districts[i].spawner;
        seen.entrance = Ground(d.entrance.center);
        seen.spawnVolume = Ground(d.spawnVolume.center);
        seen.exit = Ground(d.exit.center);
        Kiln::Vector2 middle { 0.0f };
        for (const Kiln::Vector3& p : d.spawnPoints)
            middle += Ground(p);
        // The mean of the spawn points: (2, 4) and (6, 8) give (4, 6). The lower bound of 1 keeps
        // a district without spawn points from dividing by zero; its centre is then (0, 0).
        seen.center = middle / static_cast<float>(std::max<std::size_t>(d.spawnPoints.size(), 1));
        seen.value = layout.tuning.PatientValue(d.kind);
        seen.spawnAmount = d.spawnAmount;
        sight._districts.push_back(seen);
    }

    // Both vectors run parallel to the districts; an entry left null marks a district that is not
    // for sale.
    sight._lockOf.assign(sight._districts.size(), nullptr);
    sight._priceButtonOf.assign(sight._districts.size(), nullptr);
    // A sale is matched to its district by object identity, because the list of sales has its own
    // order and its indices are not district indices.
    for (const PurchasableDistrictParts& sold : city.purchasableDistricts)
        for (std::size_t i = 0; i < sight._districts.size(); ++i)
            if (sold.district && &sold.district->Object() == city.districts[i].root) {
                sight._lockOf[i] = sold.district;
                sight._priceButtonOf[i] = sold.button;
                const LayoutPurchase& purchase = layout.districts[i].purchase;
                AutopilotLock lock;
                lock.district = static_cast<int>(i);
                lock.price = purchase.price;
                // A step outside the first hedge on the side the exit faces, inside its trigger.
                const AutopilotDistrict& d = sight._districts[i];
                // The exit must lie apart from the spawn volume, as a zero vector has no direction
                // to normalise.
                const Kiln::Vector2 outward = glm::normalize(d.exit - d.spawnVolume);
                const LayoutBox& hedge = purchase.hedges.front();
                // Half the hedge's extent along the outward direction. For a hedge of 4 by 1,
                // outward (1, 0) gives 2 and (0.6, 0.8) gives 0.6 * 2 + 0.8 * 0.5 = 1.6; the stand
                // is then 0.7 beyond that.
                const float half
                    = std::abs(outward.x) * hedge.size.x * 0.5f + std::abs(outward.y) * hedge.size.z * 0.5f;
                lock.stand = Ground(hedge.center) + outward * (half + 0.7f);
                sight._locks.push_back(lock);
            }

    const UpgradesParts& upgrades = city.upgrades;
    // Filled only when both parts exist. Otherwise the panel pointer stays null, and
    // HasUpgradeZone() and IsUpgradePanelOpen() answer false.
    if (upgrades.upgrades && upgrades.panel) {
        sight._upgrades = upgrades.upgrades;
        sight._upgradePanel = upgrades.panel;
        for (int row = 0; row < UpgradeRows; ++row) {
            const std::size_t r = static_cast<std::size_t>(row);
            sight._upgradeCosts[r] = upgrades.costTexts[r];
            sight._upgradeLevels[r] = upgrades.levelTexts[r];
            sight._upgradeButtons[r] = upgrades.buttons[r];
        }
        sight._upgradeExit = upgrades.exitButton;
        sight._upgradeZone = Ground(layout.upgradeZone.center);
        sight._upgradeZoneHalf = { layout.upgradeZone.size.x * 0.5f, layout.upgradeZone.size.z * 0.5f };
    }
    return sight;
}

const CityLayout& AutopilotSight::Layout() const
{
    return _assets->Layout();
}

Kiln::Vector2 AutopilotSight::Screen() const
{
    return { static_cast<float>(_camera->ScreenWidth()), static_cast<float>(_camera->ScreenHeight()) };
}

bool AutopilotSight::IsOverUi(Kiln::Vector2 pixels) const
{
    return _ui->IsPointerOverUi(pixels);
}

std::optional<Kiln::Vector2> AutopilotSight::TapToPlay() const
{
    // The button covers the in-game screen; it takes taps once that screen has faded in.
    if (!_window || !_window->IsShown() || (_windowGroup && !_windowGroup->Interactable()))
        return std::nullopt;
    return Offered(_tapToPlay);
}

std::optional<Kiln::Vector2> AutopilotSight::EnterButton() const
{
    return Offered(_enter);
}

std::optional<Kiln::Vector2> AutopilotSight::ExitButton() const
{
    return Offered(_exit);
}

bool AutopilotSight::IsWalking() const
{
    return _paramedic->ActiveInHierarchy();
}

Kiln::Vector2 AutopilotSight::Paramedic() const
{
    return Ground(_paramedic->Transform().Position());
}

Kiln::Vector2 AutopilotSight::Car() const
{
    return Ground(_car->Transform().Position());
}

// Flattening a tilted forward vector shortens it, so it is scaled back to unit length. If almost
// nothing is left on the ground plane, world +z stands in, which avoids dividing by zero.
Kiln::Vector2 AutopilotSight::CarForward() const
{
    const Kiln::Vector2 f = Ground(_car->Transform().Forward());
    const float length = glm::length(f);
    return length > 1e-4f ? f / length : Kiln::Vector2 { 0.0f, 1.0f };
}

Kiln::Vector2 AutopilotSight::CarHalfSize() const
{
    return _carHalf;
}

float AutopilotSight::CarTurn() const
{
    const Kiln::Vector2 f = CarForward();
    // The arguments are x then z, so 0 degrees faces +z, 90 faces +x, and the result lies between
    // -180 and 180.
    return glm::degrees(std::atan2(f.x, f.y));
}

Kiln::Vector2 AutopilotSight::BackDoor() const
{
    // Without a receive zone, the door is put 0.8 behind the car's rear edge: 3.3 behind its
    // centre with the default half length of 2.5.
    return _backDoor ? Ground(_backDoor->Transform().Position()) : Car() - CarForward() * (_carHalf.y + 0.8f);
}

int AutopilotSight::Stacked() const
{
    return static_cast<int>(_stacker->Patients().size());
}

int AutopilotSight::StackCapacity() const
{
    return _stacker->CharacterCapacity();
}

bool AutopilotSight::IsHandingOver() const
{
    return _stacker->IsHandingOver();
}

bool AutopilotSight::IsPickingUp() const
{
    return _pickUpCircle && _pickUpCircle->ActiveInHierarchy();
}

int AutopilotSight::Loaded() const
{
    return _ambulance->CurrentPatientsAmount();
}

int AutopilotSight::AmbulanceCapacity() const
{
    return _ambulance->PatientsCapacity();
}

bool AutopilotSight::IsTransferring() const
{
    return _ambulance->IsTransferring();
}

void AutopilotSight::LyingPatients(std::vector<std::pair<Kiln::Vector2, int>>& out) const
{
    out.clear();
    int made = 0;
    for (const PatientTypes kind :
        { PatientTypes::CommonPatient, PatientTypes::RarePatient, PatientTypes::EpicPatient })
        made += _pool->MadeCount(kind);
    // The scene search runs only when the pool's total of made patients differs from the cached
    // count: 12 cached and 13 made triggers it. The cache includes patients that are not lying, so
    // the filter below runs on every call.
    if (static_cast<int>(_everyPatient.size()) != made) {
        _everyPatient.clear();
        for (const Patient* patient : _scenes->FindObjectsOfType<Patient>(true))
            _everyPatient.push_back(patient);
    }
    // A patient lying about is out and touchable; one that is carried, loaded or walking into
    // the hospital has its collider off.
    for (const Patient* patient : _everyPatient) {
        if (!patient->Object().ActiveInHierarchy() || !patient->Collider() || !patient->Collider()->Enabled())
            continue;
        int where = -1;
        for (std::size_t i = 0; i < _districts.size() && where < 0; ++i)
            for (const Patient* lying : _districts[i].spawner->Patients())
                if (lying == patient) {
                    where = static_cast<int>(i);
                    // Leaves only the inner loop; the outer one ends because its condition
                    // requires where to be still negative. A patient in no district's list keeps
                    // -1.
                    break;
                }
        out.emplace_back(Ground(patient->Transform().Position()), where);
    }
}

bool AutopilotSight::IsCameraFlying() const
{
    return _cameraRig && _cameraRig->IsCameraHeld();
}

int AutopilotSight::Money() const
{
    return MoneyHandler::MoneyData().Value();
}

bool AutopilotSight::IsLocked(int district) const
{
    // The index must be a real district. The -1 that LyingPatients() reports for no district would
    // become a huge index in this cast.
    const PurchasableDistrict* lock = _lockOf[static_cast<std::size_t>(district)];
    return lock && !lock->IsPurchased();
}

// The span views the layout's own boxes instead of copying them. It becomes empty as soon as the
// district is bought, so ask again rather than keep it.
std::span<const LayoutBox> AutopilotSight::Blockers(int district) const
{
    if (!IsLocked(district))
        return {};
    return Layout().districts[static_cast<std::size_t>(district)].purchase.blockers;
}

std::optional<Kiln::Vector2> AutopilotSight::PriceButton(const AutopilotLock& lock) const
{
    if (!IsLocked(lock.district))
        return std::nullopt;
    const Harrowmint::MyButton* button = _priceButtonOf[static_cast<std::size_t>(lock.district)];
    if (!button || !button->IsShown())
        return std::nullopt;
    return Offered(button);
}

bool AutopilotSight::IsUpgradePanelOpen() const
{
    return _upgradePanel && _upgradePanel->ActiveInHierarchy();
}

int AutopilotSight::UpgradePrice(int row) const
{
    // Reads the label's text, not the upgrade data, so the answer is only as fresh as what the
    // label shows. The row must be from 0 to UpgradeRows - 1.
    return NumberOn(_upgradeCosts[static_cast<std::size_t>(row)]);
}

int AutopilotSight::UpgradeLevel(int row) const
{
    return NumberOn(_upgradeLevels[static_cast<std::size_t>(row)]);
}

int AutopilotSight::MaxUpgradeLevel() const
{
    return _upgrades ? _upgrades->MaxCharacteristicLevel() : 0;
}

std::optional<Kiln::Vector2> AutopilotSight::UpgradeButton(int row) const
{
    if (!IsUpgradePanelOpen())
        return std::nullopt;
    return Offered(_upgradeButtons[static_cast<std::size_t>(row)]);
}

std::optional<Kiln::Vector2> AutopilotSight::UpgradePanelExit() const
{
    if (!IsUpgradePanelOpen())
        return std::nullopt;
    return Offered(_upgradeExit);
}

int AutopilotSight::HospitalLevel() const
{
    // A city without a hospital counts as level 1.
    return _hospital ? _hospital->CurrentHospitalLevel() : 1;
}

} // namespace Orv::Wardhopper::App
