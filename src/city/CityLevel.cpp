#include "city/CityLevel.h"

#include "ambulance/Ambulance.h"
#include "character/ObjectFollower.h"
#include "city/CameraRigBuilder.h"
#include "city/SoundsBuilder.h"
#include "city/TutorialBuilder.h"
#include "city/models/PatientTemplate.h"
#include "city/models/StreetBuilder.h"
#include "city/screens/JoystickBuilder.h"
#include "city/screens/UiParts.h"
#include "districts/DistrictPatientSpawner.h"
#include "economy/UpgradesForPlayer.h"
#include "feedback/FirstRunHints.h"
#include "feedback/MarkersSpawner.h"
#include "feedback/MaxMarkerFollower.h"
#include "feedback/Tutorial.h"
#include "patients/AmbulanceRecieveZone.h"
#include "patients/PatientPool.h"
#include "patients/PatientsStacker.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "shell/Level.h"
#include "ui/Canvas.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

#include <algorithm>

namespace Orv::Wardhopper {
namespace {

// Kinds differ by blanket colour and, for players who cannot tell those apart, by the badge's
// outline and by what lies with them (a cast, a drip stand).
PatientLook LookOf(PatientTypes kind)
{
    PatientLook look;
    switch (kind) {
    case PatientTypes::CommonPatient:
        look.bodyColor = { 0.95f, 0.95f, 0.95f, 1.0f };
        look.badge = PatientBadge::Circle;
        break;
    case PatientTypes::RarePatient:
        look.bodyColor = { 0.35f, 0.55f, 0.95f, 1.0f };
        look.badge = PatientBadge::Triangle;
        look.legCast = true;
        break;
    case PatientTypes::EpicPatient:
        look.bodyColor = { 0.72f, 0.40f, 0.90f, 1.0f };
        look.badge = PatientBadge::Diamond;
        look.badgeColor = { 0.98f, 0.72f, 0.10f, 1.0f };
        look.drip = true;
        break;
    }
    return look;
}

// A point given in the world, seen from an object standing at `origin`, turned by `turn`.
Kiln::Vector3 LocalTo(const Kiln::Vector3& origin, const Kiln::Quaternion& turn, const Kiln::Vector3& world)
{
    // Subtracting the origin comes first, then the turn is undone; the other order would rotate
    // the origin too. With origin (10, 0, 0) and a half turn about y, world (10, 0, -5) gives the
    // offset (0, 0, -5) and the local point (0, 0, 5). Scale is not taken into account.
    return glm::inverse(turn) * (world - origin);
}

HospitalTuning HospitalTuningOf(const LayoutHospital& layout, const CityTuning& values)
{
    HospitalTuning tuning;
    tuning.maxHospitalLevel = values.hospitalMaxLevel;
    tuning.patientsAmountForLevelUp = values.hospitalPatientsPerLevel;
    const Kiln::Quaternion turn = Kiln::Math::Euler(0.0f, layout.turn, 0.0f);
    tuning.buildingSize = layout.size;
    // The drive-in box covers the forecourt in front of the door (the front faces -z).
    const float depth = 6.0f;
    tuning.triggerSize = { layout.size.x + 1.0f, 3.0f, depth };
    tuning.triggerCenter = { 0.0f, 1.5f, -(layout.size.z * 0.5f + depth * 0.5f) };
    tuning.receivingPoint = LocalTo(layout.center, turn, layout.receivingPoint);
    tuning.patientPathPoint = LocalTo(layout.center, turn, layout.patientPathPoint);
    return tuning;
}

// Unlike the hospital's points, the receive zone and exit point are passed on without conversion,
// in whatever frame the layout gives them. The zone's size is split in two: x and y become width
// and height, z the depth.
AmbulanceTuning AmbulanceTuningOf(const CityLayout& layout)
{
    AmbulanceTuning tuning;
    const LayoutBox& zone = layout.ambulance.receiveZone;
    tuning.backDoorZoneCenter = zone.center;
    tuning.backDoorZoneWidthHeight = { zone.size.x, zone.size.y };
    tuning.backDoorZoneDepth = zone.size.z;
    tuning.exitPoint = layout.ambulance.exitPoint;
    tuning.patientsCapacity = layout.tuning.ambulanceCapacity;
    tuning.maxSpeed = layout.tuning.carMaxSpeed;
    tuning.acceleration = layout.tuning.carAcceleration;
    tuning.deceleration = layout.tuning.carDeceleration;
    tuning.rotationSpeed = layout.tuning.carTurningRate;
    return tuning;
}

} // namespace

// Entries are made in the order common, rare, epic, each named by its kind's text. A new kind has
// to be added to this list and to LookOf.
PatientRepisitorySO MakePatientRepository(const CityTuning& tuning)
{
    PatientRepisitorySO repository;
    for (const PatientTypes kind :
        { PatientTypes::CommonPatient, PatientTypes::RarePatient, PatientTypes::EpicPatient })
        repository.Patients.push_back(
            { MakePatientTemplate(std::string(ToString(kind)), LookOf(kind)), kind, tuning.PatientValue(kind) });
    return repository;
}

CityParts BuildCity(Kiln::Scene& scene, Kiln::GameObject* parent, const CityLayout& layout,
    const PatientRepisitorySO& patients, const CityScreen& screen)
{
    CityParts city;
    scene.Build([&] {
        Kiln::GameObject& root = scene.CreateObject("City", parent);
        root.AddComponent<Harrowmint::Level>();
        city.root = &root;

        city.pool = &scene.CreateObject("PatientPool", &root).AddComponent<PatientPool>();
        city.pool->SetPatientRepository(&patients);

        BuildStreet(scene, &root, layout);
        city.joystick = &BuildJoystick(*screen.hud, JoystickTuning { .maxTouchShift = layout.tuning.joystickRadius });

        const LayoutHospital& hospital = layout.hospital;
        city.hospital = BuildHospital(scene, hospital.center, Kiln::Math::Euler(0.0f, hospital.turn, 0.0f), *city.pool,
            HospitalTuningOf(hospital, layout.tuning), &root);

        ParamedicLinks paramedicLinks;
        paramedicLinks.input = city.joystick;
        paramedicLinks.camera = screen.camera;
        paramedicLinks.canvas = &screen.hud->Object();
        paramedicLinks.parent = &root;
        ParamedicTuning paramedicTuning;
        paramedicTuning.stackWaitTime = layout.tuning.pickUpWait;
        paramedicTuning.baseCapacity = layout.tuning.paramedicCapacity;
        paramedicTuning.speed = layout.tuning.paramedicSpeed;
        city.paramedic = BuildParamedic(scene, paramedicLinks, paramedicTuning);
        PlaceParamedic(city.paramedic, layout.paramedic.position);
        city.paramedic.root->Transform().SetRotation(Kiln::Math::Euler(0.0f, layout.paramedic.turn, 0.0f));

        for (const LayoutDistrict& district : layout.districts)
            city.districts.push_back(BuildDistrict(scene, district, *city.pool, *city.paramedic.stacker, {}, &root));

        AmbulanceLinks ambulanceLinks;
        ambulanceLinks.input = city.joystick;
        ambulanceLinks.stacker = city.paramedic.stacker;
        ambulanceLinks.spawner = city.districts[static_cast<std::size_t>(layout.ambulance.districtIndex)].spawner;
        ambulanceLinks.patientPathPoint = city.hospital.patientPathPoint;
        city.ambulance = BuildAmbulance(scene, layout.ambulance.position,
            Kiln::Math::Euler(0.0f, layout.ambulance.turn, 0.0f), ambulanceLinks, AmbulanceTuningOf(layout), &root);

        // The joystick steers in screen directions, so neither view may turn with what it follows:
        // the car's pivot rides beside the car, as the paramedic's rides beside the paramedic.
        Kiln::GameObject& carPivot = *city.ambulance.cameraPivot;
        carPivot.SetParent(&root, true);
        carPivot.AddComponent<ObjectFollower>().SetTarget(city.ambulance.root);
        city.cameraRig = &BuildCameraRig(scene, *screen.camera, *city.paramedic.cameraPivot);
        CarInteractionLinks carLinks;
        carLinks.cameraManager = city.cameraRig;
        carLinks.paramedic = &city.paramedic;
        carLinks.ambulance = &city.ambulance;
        carLinks.parent = &root;
        city.carInteraction = BuildCarInteraction(*screen.hud, carLinks);

        // Spending money: the upgrade zone with its panel, and the locks of the districts sold.
        if (layout.hasUpgradeZone) {
            UpgradesLinks upgradeLinks;
            upgradeLinks.characterMovement = city.paramedic.movement;
            upgradeLinks.carMovement = city.ambulance.movement;
            upgradeLinks.stacker = city.paramedic.stacker;
            upgradeLinks.ambulance = city.ambulance.ambulance;
            upgradeLinks.parent = &root;
            UpgradesTuning card;
            card.maxLevel = layout.tuning.upgradeMaxLevel;
            card.basePrice = layout.tuning.upgradeBasePrice;
            card.priceStep = layout.tuning.upgradePriceStep;
            city.upgrades = BuildUpgrades(*screen.hud, layout.upgradeZone, upgradeLinks, card);
            // Under the card, the balance the prices are paid from: it pops with every change and
            // flashes red at a tap the money does not cover.
            city.upgradesMoney = BuildMoneyView(*city.upgrades.panel, { 0.0f, -(card.cardSize.y * 0.5f + 110.0f) });
        }
        for (std::size_t i = 0; i < layout.districts.size(); ++i)
            if (layout.districts[i].locked)
                city.purchasableDistricts.push_back(BuildDistrictPurchase(
                    city.districts[i], layout.districts[i].purchase, *screen.camera, *screen.hud));

        // Feedback: the hospital's board, markers over what to go to, the money counter, and the
        // effects of play. The board stands on the upper left of the hospital's face, beside its
        // marker (which is lifted over the middle of the roof) rather than under it.
        Kiln::GameObject& boardAnchor = scene.CreateObject("HospitalBoardAnchor", city.hospital.root);
        boardAnchor.Transform().SetLocalPosition(
            { -(hospital.size.x * 0.5f - 1.2f), hospital.size.y * 0.75f, -(hospital.size.z * 0.5f + 0.2f) });
        HospitalHudLinks hospitalHud;
        hospitalHud.hospital = city.hospital.hospital;
        hospitalHud.camera = screen.camera;
        hospitalHud.anchor = &boardAnchor;
        city.hospitalBoard = BuildHospitalBoard(*screen.hud, hospitalHud);
        MarkersLinks markerLinks;
        markerLinks.camera = screen.camera;
        markerLinks.stacker = city.paramedic.stacker;
        markerLinks.carInteraction = city.carInteraction.interaction;
        markerLinks.ambulance = city.ambulance.ambulance;
        markerLinks.hospital = city.hospital.hospital;
        if (city.upgrades.upgrades)
            markerLinks.onAmbulanceCapacityGrow = &city.upgrades.upgrades->OnAmbulansCapacityGrow;
        city.markers = BuildMarkers(*screen.hud, markerLinks);
        // Payments come at least 0.9 s apart (the hospital's walks) and a burst of coins is in the
        // air for at most 1 s, so two overlap at most: coins for three are made at start, and
        // no payment of play makes coins.
        MoneyCounterTuning moneyTuning;
        moneyTuning.burstsMadeAhead = 3;
        city.money = BuildMoneyCounter(*screen.hud, moneyTuning);
        city.hospitalMoments = BuildHospitalMoments(*screen.hud, hospitalHud);
        // Markers are drawn over the money and the hospital's level, and see-through where they
        // cross them; the hints, banners and panels built next are drawn over the markers.
        city.markers.root->SetParent(&UiParts::Stretched(screen.hud->Object(), "Markers layer"), false);
        city.markers.spawner->SetKeepClear({ city.money.figure->Object().Parent()->GetComponent<Kiln::UiRect>(),
            city.hospitalMoments.levelText->Object().Parent()->GetComponent<Kiln::UiRect>() });
        // A patient marker held at the same edge as the ambulance's must not hide its load.
        city.markers.spawner->SetPatientKeepClear({ city.markers.loadBody->GetComponent<Kiln::UiRect>() });
        HintsLinks hintLinks;
        hintLinks.camera = screen.camera;
        hintLinks.characterMovement = city.paramedic.movement;
        hintLinks.stacker = city.paramedic.stacker;
        hintLinks.backDoor = city.ambulance.receiveZone ? &city.ambulance.receiveZone->Object() : nullptr;
        hintLinks.ambulance = city.ambulance.ambulance;
        hintLinks.hospital = city.hospital.hospital;
        city.hints = BuildHints(*screen.hud, hintLinks);
        // Buying a district shows it (its banner drawn over the markers and the counter): the camera flies to look at its middle as the walking camera
        // looks at the paramedic.
        DistrictOpeningLinks openingLinks;
        openingLinks.camera = screen.camera;
        openingLinks.cameraRig = city.cameraRig;
        openingLinks.characterMovement = city.paramedic.movement;
        openingLinks.carMovement = city.ambulance.movement;
        for (std::size_t i = 0, sold = 0; i < layout.districts.size(); ++i) {
            const LayoutDistrict& district = layout.districts[i];
            if (!district.locked)
                continue;
            Kiln::Vector3 middle { 0.0f };
            for (const Kiln::Vector3& point : district.spawnPoints)
                middle += point;
            middle /= static_cast<float>(std::max<std::size_t>(1, district.spawnPoints.size()));
            openingLinks.districts.push_back({ city.purchasableDistricts[sold++].district, district.name,
                CameraPlaceOf(LayoutTutorialView { .lookAt = { middle.x, 0.0f, middle.z } }) });
        }
        city.districtOpenings = BuildDistrictOpenings(*screen.hud, openingLinks);

        // While the store refuses writes, the notice that progress is not being saved.
        city.unsavedProgress = BuildUnsavedProgressNotice(*screen.hud);
        // An open upgrade panel covers the play screen: lifted over the markers and the counter
        // built after it, so no marker draws on its card.
        if (city.upgrades.panel)
            city.upgrades.panel->SetParent(&UiParts::Stretched(screen.hud->Object(), "Panels"), false);
        EffectsLinks effectLinks;
        effectLinks.paramedic = &city.paramedic;
        effectLinks.ambulance = &city.ambulance;
        effectLinks.hospital = &city.hospital;
        if (city.upgrades.upgrades)
            effectLinks.onCharacteristicUpgraded = &city.upgrades.upgrades->OnCharacteristicUpgraded;
        effectLinks.fireworks = screen.fireworks;
        effectLinks.parent = &root;
        city.effects = BuildEffects(scene, effectLinks);
        SoundsLinks soundLinks;
        soundLinks.stacker = city.paramedic.stacker;
        soundLinks.hospital = city.hospital.hospital;
        soundLinks.moneyView = city.money.view;
        soundLinks.doors = city.ambulance.doors;
        soundLinks.parent = &root;
        city.sounds = &BuildSounds(scene, soundLinks);

        // The first run's guide; on later runs it fills the start district on its first frame,
        // so there is something to pick up before any carrier has passed an entrance.
        TutorialLinks tutorialLinks;
        tutorialLinks.paramedic = &city.paramedic;
        tutorialLinks.ambulance = &city.ambulance;
        tutorialLinks.carInteraction = city.carInteraction.interaction;
        if (layout.startDistrictIndex >= 0)
            tutorialLinks.startDistrict = city.districts[static_cast<std::size_t>(layout.startDistrictIndex)].spawner;
        tutorialLinks.pool = city.pool;
        tutorialLinks.camera = screen.camera;
        tutorialLinks.cameraRig = city.cameraRig;
        tutorialLinks.parent = &root;
        tutorialLinks.markers = city.markers.spawner;
        city.tutorial = BuildTutorial(scene, layout.tutorial, tutorialLinks);
        // The markers leave the ambulance and hospital to the tutorial's flights on a first run,
        // and the full-stack marker follows the paramedic while the flights move the camera.
        Tutorial* tutorial = city.tutorial.tutorial;
        city.markers.spawner->SetIsTutorialComplete([tutorial] { return tutorial->Complete(); });
        city.markers.maxMarker->SetIsTutorialComplete([tutorial] { return tutorial->Complete(); });
        city.hints.firstRun->SetIsTutorialComplete([tutorial] { return tutorial->Complete(); });

        city.paramedic.stacker->SetAmbulance(city.ambulance.ambulance);
        city.paramedic.stacker->SetSpawner(city.districts.front().spawner);
    });
    return city;
}

} // namespace Orv::Wardhopper
