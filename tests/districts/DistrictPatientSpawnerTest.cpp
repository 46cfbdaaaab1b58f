// District spawning through a walking carrier's real trigger contacts: entrance then spawn volume
// lays patients, a spawn volume does not fire twice without the entrance, the exit takes lying
// patients back, picked-up patients are forgotten; plus the spawn-amount guard and the registry.
#include "districts/TestCity.h"

#include "ambulance/Ambulance.h"
#include "ambulance/CarMovement.h"
#include "ambulance/CharacterCarInteraction.h"
#include "city/models/AmbulanceBuilder.h"

#include "districts/DespawnTrigger.h"
#include "districts/DistrictPatientSpawner.h"
#include "districts/EnterDistrictDeterminer.h"
#include "districts/SpawnTrigger.h"
#include "log/Log.h"
#include "patients/PatientSpawnPoint.h"
#include "scene/SceneManager.h"
#include "support/CarInteractionRig.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Orv::Wardhopper::Testing {
namespace {

// North of the start: the entrance across the road at z 8, the spawn volume at z 14, the lying
// places off the road to the north-east, and the exit to the west.
LayoutDistrict NorthDistrict(int spawnAmount = 3)
{
    LayoutDistrict layout;
    layout.name = "North";
    layout.kind = PatientTypes::RarePatient;
    layout.spawnAmount = spawnAmount;
    layout.spawnPoints = { { 6.0f, 0.0f, 22.0f }, { 10.0f, 0.0f, 22.0f }, { 14.0f, 0.0f, 22.0f } };
    // Each volume is a centre followed by a size, so the entrance covers z 7 to 9, the spawn
    // volume z 12 to 16 and the exit x -11 to -9. The gaps let a walk touch one volume at a time,
    // so check the positions below when moving any of them.
    layout.entrance = { { 0.0f, 1.0f, 8.0f }, { 8.0f, 2.0f, 2.0f } };
    layout.spawnVolume = { { 0.0f, 1.0f, 14.0f }, { 8.0f, 2.0f, 4.0f } };
    layout.exit = { { -10.0f, 1.0f, 14.0f }, { 2.0f, 2.0f, 8.0f } };
    return layout;
}

// The legs between these points matter as much as the points. InSpawn to InExit runs along z 14
// and misses the entrance, while BeforeEntrance to InSpawn crosses it.
const Kiln::Vector3 Start { 0.0f, 0.0f, 0.0f };
const Kiln::Vector3 InSpawn { 0.0f, 0.0f, 14.0f };
const Kiln::Vector3 InExit { -10.0f, 0.0f, 14.0f };
const Kiln::Vector3 BeforeEntrance { 0.0f, 0.0f, 4.0f };

class DistrictPatientSpawnerTest : public TestCity {
protected:
    void SetUp() override { BuildCity(NorthDistrict()); }

    void BuildCity(const LayoutDistrict& layout)
    {
        scene->Build([&] {
            BuildBasics(Start);
            district = BuildDistrict(*scene, layout, *pool, *stacker);
        });
        // The subscriptions need the spawner that BuildDistrict returns, so they come after the
        // build, and before any walking so that no spawn goes uncounted.
        district.spawner->OnPatientsSpawned.Subscribe([this](const std::vector<Patient*>& list) {
            ++spawns;
            seenOnSpawn = list;
        });
        district.spawner->OnPatientsDespawned.Subscribe([this](const std::vector<Patient*>& list) {
            ++despawns;
            seenOnDespawn = list;
            // Comparing the address of the first element tells the spawner's own storage from a
            // copy with equal contents. It relies on the list having at least one patient; front()
            // on an empty one would be undefined.
            listIsTheSpawners = &list.front() == district.spawner->Patients().data();
        });
        RunFrames(1);
    }

    // Returns a copy, so a test can hold the list from before an exit and compare it after the
    // spawner has emptied its own.
    std::vector<Patient*> Lying() const
    {
        const auto patients = district.spawner->Patients();
        return { patients.begin(), patients.end() };
    }

    DistrictParts district;
    int spawns = 0;
    int despawns = 0;
    // Both lists keep just the latest announcement, while the counters add up over the whole test.
    std::vector<Patient*> seenOnSpawn;
    std::vector<Patient*> seenOnDespawn;
    bool listIsTheSpawners = false;
};

TEST_F(DistrictPatientSpawnerTest, EntranceThenSpawnVolumeLaysPatientsAtTheSpawnPoints)
{
    ASSERT_EQ(district.spawner->SpawnPoints().size(), 3u);
    WalkTo(InSpawn);
    ASSERT_EQ(spawns, 1);
    const std::vector<Patient*> lying = Lying();
    ASSERT_EQ(lying.size(), 3u);
    EXPECT_EQ(seenOnSpawn, lying);

    std::set<std::pair<float, float>> places;
    for (Patient* patient : lying) {
        EXPECT_EQ(patient->Type(), PatientTypes::RarePatient);
        EXPECT_EQ(patient->Value(), RareValue);
        EXPECT_TRUE(patient->Object().ActiveInHierarchy());
        EXPECT_TRUE(patient->Collider()->IsRunning()) << "laid patients can be picked up";
        const Kiln::Vector3 at = patient->Transform().Position();
        places.insert({ at.x, at.z });
    }
    const std::set<std::pair<float, float>> points { { 6.0f, 22.0f }, { 10.0f, 22.0f }, { 14.0f, 22.0f } };
    EXPECT_EQ(places, points) << "each patient on its own spawn point";
    EXPECT_EQ(pool->IdleCount(PatientTypes::RarePatient), 7 - 3);
}

TEST_F(DistrictPatientSpawnerTest, SpawnVolumeFiresOnlyOnceForEachPassOfTheEntrance)
{
    WalkTo(InSpawn);
    ASSERT_EQ(spawns, 1);
    // The exit empties the district, so only the arming can stop a second spawn.
    WalkTo(InExit);
    ASSERT_EQ(despawns, 1);
    ASSERT_TRUE(Lying().empty());

    WalkTo(InSpawn);
    WalkTo({ 0.0f, 0.0f, 18.0f });
    WalkTo(InSpawn);
    EXPECT_EQ(spawns, 1) << "back and forth over the spawn volume without the entrance";
    EXPECT_TRUE(Lying().empty());
    EXPECT_FALSE(district.spawnTrigger->DistrictEntered());

    WalkTo(BeforeEntrance);
    EXPECT_TRUE(district.spawnTrigger->DistrictEntered()) << "passing the entrance arms it again";
    WalkTo(InSpawn);
    EXPECT_EQ(spawns, 2);
    EXPECT_EQ(Lying().size(), 3u);
}

TEST_F(DistrictPatientSpawnerTest, ExitReturnsTheLyingPatientsButNotTheOnePickedUp)
{
    WalkTo(InSpawn);
    ASSERT_EQ(Lying().size(), 3u);
    Patient* picked = Lying().front();
    const Kiln::Vector3 at = picked->Transform().Position();
    // Close enough for the reach sphere, clear of the patient's solid box.
    WalkTo({ at.x, 0.0f, at.z - 1.6f });
    RunSeconds(PickUpWait + 0.2f);
    ASSERT_EQ(stacker->Patients().size(), 1u) << "the paramedic picked the patient up";
    const std::vector<Patient*> left = Lying();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(std::count(left.begin(), left.end(), picked), 0) << "the district forgot the picked-up patient";

    WalkTo(InExit);
    ASSERT_EQ(despawns, 1);
    EXPECT_EQ(seenOnDespawn, left) << "listeners see the full list";
    EXPECT_TRUE(listIsTheSpawners) << "the spawner's own list, not a copy";
    EXPECT_TRUE(Lying().empty());
    for (Patient* patient : left) {
        EXPECT_FALSE(patient->Object().ActiveSelf());
        EXPECT_EQ(patient->Object().Parent(), &pool->Object());
    }
    EXPECT_TRUE(picked->Object().ActiveInHierarchy()) << "the carried patient stays on the stack";
    EXPECT_EQ(stacker->Patients().size(), 1u);
    EXPECT_EQ(pool->IdleCount(PatientTypes::RarePatient), 7 - 1);

    // Exiting an empty district raises nothing.
    WalkTo({ -10.0f, 0.0f, 4.0f });
    WalkTo(InExit);
    EXPECT_EQ(despawns, 1);
}

TEST_F(DistrictPatientSpawnerTest, ACarrierWithoutRoomDisarmsTheVolumeAndLaysNothing)
{
    stacker->SetCharacterCapacity(0);
    WalkTo(InSpawn);
    EXPECT_EQ(spawns, 0);
    EXPECT_FALSE(district.spawnTrigger->DistrictEntered());

    stacker->SetCharacterCapacity(3);
    WalkTo({ 0.0f, 0.0f, 18.0f });
    WalkTo(InSpawn);
    EXPECT_EQ(spawns, 0) << "the carrier must pass the entrance again";
    WalkTo(BeforeEntrance);
    WalkTo(InSpawn);
    EXPECT_EQ(spawns, 1);
}

TEST_F(DistrictPatientSpawnerTest, SpawnCallsOnAPopulatedDistrictAreIgnored)
{
    district.spawner->TrySpawnPatients(false);
    EXPECT_EQ(spawns, 0);
    district.spawner->TrySpawnPatients(true);
    ASSERT_EQ(spawns, 1);
    const std::vector<Patient*> first = Lying();
    district.spawner->TrySpawnPatients(true);
    EXPECT_EQ(spawns, 1);
    EXPECT_EQ(Lying(), first);
}

class DistrictPatientSpawnerCrowdedTest : public DistrictPatientSpawnerTest {
protected:
    // Left empty so that the default district is not built first. Each test must build its own
    // city before it touches `district`.
    void SetUp() override { }
};

TEST_F(DistrictPatientSpawnerCrowdedTest, MoreThanThereAreSpawnPointsLaysOnePerPointWithOneWarning)
{
    BuildCity(NorthDistrict(5));
    WalkTo(InSpawn);
    ASSERT_EQ(spawns, 1);
    EXPECT_EQ(Lying().size(), 3u);
    WalkTo(InExit);
    district.spawner->TrySpawnPatients(true);
    EXPECT_EQ(Lying().size(), 3u);

    int warnings = 0;
    for (const auto& line : log.Lines())
        if (line.level == Kiln::LogLevel::Warning && line.text.find("District 'North'") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1) << "one warning, naming the district";
    EXPECT_TRUE(log.Contains("only 3 spawn points"));
}

TEST_F(DistrictPatientSpawnerCrowdedTest, ZeroPatientsStillAnnouncesAnEmptySpawn)
{
    BuildCity(NorthDistrict(0));
    district.spawner->TrySpawnPatients(true);
    district.spawner->TrySpawnPatients(true);
    EXPECT_EQ(spawns, 2) << "an empty district stays empty and spawns again";
    EXPECT_TRUE(seenOnSpawn.empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DistrictPatientSpawnerCrowdedTest, TheAmbulanceDrivingThroughIsACarrierToo)
{
    // A district across the road: entrance at z 10, spawn volume at z 20, exit at z 40.
    LayoutDistrict layout = NorthDistrict();
    layout.spawnPoints = { { 12.0f, 0.0f, 20.0f }, { 16.0f, 0.0f, 20.0f } };
    layout.spawnAmount = 2;
    layout.entrance = { { 0.0f, 1.0f, 10.0f }, { 8.0f, 2.0f, 1.0f } };
    layout.spawnVolume = { { 0.0f, 1.0f, 20.0f }, { 8.0f, 2.0f, 1.0f } };
    layout.exit = { { 0.0f, 1.0f, 40.0f }, { 8.0f, 2.0f, 1.0f } };
    AmbulanceParts car;
    scene->Build([&] {
        BuildBasics({ 30.0f, 0.0f, -30.0f });
        district = BuildDistrict(*scene, layout, *pool, *stacker);
        AmbulanceLinks links;
        links.input = joystick;
        car = BuildAmbulance(*scene, { 0.0f, 0.0f, 0.0f }, Kiln::Math::Identity(), links);
    });
    district.spawner->OnPatientsSpawned.Subscribe([this](const std::vector<Patient*>&) { ++spawns; });
    district.spawner->OnPatientsDespawned.Subscribe([this](const std::vector<Patient*>&) { ++despawns; });
    RunFrames(1);

    car.movement->SetEnabled(true);
    touch.Press({ 270.0f, 480.0f });
    touch.Move({ 270.0f, 560.0f });
    touch.Frames(1);
    while (car.root->Transform().Position().z < 25.0f && engine.Time().Now() < 10.0)
        RunFrames(1);
    EXPECT_EQ(spawns, 1) << "its body enters (its walk-round volume is no carrier); the district fills once";
    EXPECT_EQ(Lying().size(), 2u);
    while (car.root->Transform().Position().z < 45.0f && engine.Time().Now() < 10.0)
        RunFrames(1);
    EXPECT_EQ(despawns, 1);
    EXPECT_TRUE(Lying().empty());
}

// The car parked across a district's mouth, its walk-round volume (the one the paramedic finds
// the car by) reaching over the exit, the entrance and into the spawn volume. Getting out switches
// that volume on: the district must not take it for the ambulance arriving, which would lay the
// patients and take them back through the exit in the same step and leave the volume disarmed.
// The paramedic walking in across the entrance then finds them lying.
TEST_F(DistrictPatientSpawnerCrowdedTest, GettingOutOfACarParkedAcrossTheMouthNeitherFillsNorEmptiesIt)
{
    // The mouth of a district to the west, as the city lays them: exit, entrance and spawn volume
    // side by side, the lying places beyond.
    LayoutDistrict layout = NorthDistrict();
    layout.spawnPoints = { { -10.0f, 0.0f, 2.0f }, { -12.0f, 0.0f, 0.0f }, { -14.0f, 0.0f, -2.0f } };
    layout.exit = { { -3.9f, 1.0f, 0.0f }, { 0.8f, 2.0f, 9.5f } };
    layout.entrance = { { -5.25f, 1.0f, 0.0f }, { 1.5f, 2.0f, 9.5f } };
    layout.spawnVolume = { { -7.5f, 1.0f, 0.0f }, { 1.5f, 2.0f, 9.5f } };
    AmbulanceParts car;
    CarInteractionRig wired;
    scene->Build([&] {
        BuildBasics({ 6.0f, 0.0f, 6.0f });
        district = BuildDistrict(*scene, layout, *pool, *stacker);
        AmbulanceLinks links;
        links.input = joystick;
        links.stacker = stacker;
        // Stopped at a slant just off the exit: its body reaches over the exit and the entrance,
        // its walk-round volume 1.2 m further, past the spawn volume's near side.
        car = BuildAmbulance(*scene, { -2.7f, 0.0f, -0.85f }, Kiln::Math::Euler(0.0f, -40.0f, 0.0f), links);
        stacker->SetAmbulance(car.ambulance);
        wired = WireCarInteraction(*scene, *camera, *canvas, paramedicParts, car);
    });
    district.spawner->OnPatientsSpawned.Subscribe([this](const std::vector<Patient*>&) { ++spawns; });
    district.spawner->OnPatientsDespawned.Subscribe([this](const std::vector<Patient*>&) { ++despawns; });
    CharacterCarInteraction& interaction = *wired.buttons.interaction;
    interaction.EnterCar();
    RunFrames(3);
    ASSERT_EQ(spawns, 0);

    interaction.ExitCar();
    RunFrames(5);
    EXPECT_EQ(spawns, 0) << "the car's walk-round volume is not the ambulance driving in";
    EXPECT_EQ(despawns, 0);

    // On foot from the street north of the car, in across the exit and the entrance.
    WalkTo({ -1.0f, 0.0f, 4.0f });
    WalkTo({ -8.0f, 0.0f, 3.0f });
    EXPECT_EQ(spawns, 1);
    EXPECT_EQ(Lying().size(), 3u) << "walking in fills the district";
    EXPECT_EQ(despawns, 0);
}

// A district to the west of a north-south road, its mouth as the city lays it (exit at the kerb,
// then the entrance, then the spawn volume). The ambulance lays it after a hand-over with no
// carrier inside; the car then drives north along the kerb, its side over the exit. Nobody left
// the district, so its patients stay lying; walking in across the exit and out again (entrance,
// then exit) still takes them back.
TEST_F(DistrictPatientSpawnerCrowdedTest, ACarDrivingPastTheMouthLeavesTheLyingPatientsWhereTheyLie)
{
    LayoutDistrict layout = NorthDistrict();
    layout.spawnPoints = { { -10.0f, 0.0f, 12.0f }, { -12.0f, 0.0f, 10.0f }, { -14.0f, 0.0f, 8.0f } };
    layout.exit = { { -3.9f, 1.0f, 10.0f }, { 0.8f, 2.0f, 10.0f } };
    layout.entrance = { { -5.25f, 1.0f, 10.0f }, { 1.5f, 2.0f, 10.0f } };
    layout.spawnVolume = { { -7.5f, 1.0f, 10.0f }, { 1.5f, 2.0f, 10.0f } };
    AmbulanceParts car;
    scene->Build([&] {
        BuildBasics({ 6.0f, 0.0f, -6.0f });
        district = BuildDistrict(*scene, layout, *pool, *stacker);
        AmbulanceLinks links;
        links.input = joystick;
        // Heading north with its left side a little over the kerb line.
        car = BuildAmbulance(*scene, { -3.0f, 0.0f, -2.0f }, Kiln::Math::Identity(), links);
    });
    district.spawner->OnPatientsSpawned.Subscribe([this](const std::vector<Patient*>&) { ++spawns; });
    district.spawner->OnPatientsDespawned.Subscribe([this](const std::vector<Patient*>&) { ++despawns; });
    RunFrames(1);
    district.spawner->TrySpawnPatients(true);
    ASSERT_EQ(Lying().size(), 3u);
    const std::vector<Patient*> laid = Lying();

    car.movement->SetEnabled(true);
    touch.Press({ 270.0f, 480.0f });
    touch.Move({ 270.0f, 560.0f });
    touch.Frames(1);
    bool overExit = false;
    while (car.root->Transform().Position().z < 24.0f && engine.Time().Now() < 10.0) {
        RunFrames(1);
        const Kiln::Vector3 at = car.root->Transform().Position();
        overExit = overExit || (at.z > 6.0f && at.z < 14.0f);
    }
    touch.Release({ 270.0f, 560.0f });
    touch.Frames(1);
    car.movement->SetEnabled(false);
    ASSERT_TRUE(overExit) << "the car drove past the mouth";
    EXPECT_LT(car.root->Transform().Position().x, -2.0f) << "along the kerb, over the exit's line";
    EXPECT_EQ(despawns, 0) << "driving past is not leaving the district";
    EXPECT_EQ(Lying(), laid);
    for (Patient* patient : laid)
        EXPECT_TRUE(patient->Object().ActiveInHierarchy());

    // In from the road and out again: the exit counts for one who was inside.
    WalkTo({ 0.0f, 0.0f, 6.0f });
    WalkTo({ -8.5f, 0.0f, 6.0f });
    EXPECT_EQ(spawns, 1) << "still populated: the spawn volume lays nothing more";
    EXPECT_EQ(despawns, 0) << "walking in across the exit takes nothing back";
    WalkTo({ 0.0f, 0.0f, 6.0f });
    EXPECT_EQ(despawns, 1);
    EXPECT_TRUE(Lying().empty());
}

TEST(DistrictPatientSpawnerShuffle, ReordersInPlaceAndReachesEveryOrder)
{
    // There is no fixture here, so the test installs its own context. The stores are declared
    // first because the context refers to them and must be destroyed before them.
    Kiln::MemorySettingsStore settings;
    Kiln::RecordingHaptics haptics;
    Kiln::RecordingLogSink log;
    Kiln::Context context { settings, haptics, log, 99 };
    Kiln::ScopedContext installed { context };

    std::vector<int> empty;
    EXPECT_TRUE(DistrictPatientSpawner::ShuffleList(empty).empty());
    std::vector<int> one { 7 };
    EXPECT_EQ(DistrictPatientSpawner::ShuffleList(one), std::vector<int> { 7 });

    // Three items have 3! = 6 orders. With an even shuffle, the chance of missing one in 200
    // rounds is far below one in a billion.
    std::set<std::vector<int>> orders;
    std::vector<int> list { 1, 2, 3 };
    for (int i = 0; i < 200; ++i) {
        std::vector<int>& same = DistrictPatientSpawner::ShuffleList(list);
        EXPECT_EQ(&same, &list);
        // Sorting a copy checks that no item was lost or doubled while leaving the shuffled order
        // intact for `orders`.
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int> { 1, 2, 3 }));
        orders.insert(list);
    }
    EXPECT_EQ(orders.size(), 6u);
}

// The class-wide list of spawners, in the plain test city.
using DistrictPatientSpawnerRegistryTest = TestCity;

TEST_F(DistrictPatientSpawnerRegistryTest, RegistryListsLiveSpawnersInCreationOrderAndDropsDestroyedOnes)
{
    // Two levels, each with a district; loading the second destroys the first.
    auto level = [this](const char* name, float x) {
        return [this, name, x](Kiln::Scene& levelScene) {
            Kiln::GameObject& poolObject = levelScene.CreateObject("Pool");
            PatientPool& levelPool = poolObject.AddComponent<PatientPool>();
            levelPool.SetPatientRepository(&repository);
            PatientsStacker& levelStacker = levelScene.CreateObject("Paramedic").AddComponent<PatientsStacker>();
            LayoutDistrict layout = NorthDistrict();
            layout.name = name;
            layout.spawnVolume.center.x = x;
            BuildDistrict(levelScene, layout, levelPool, levelStacker);
            layout.name = std::string(name) + "East";
            BuildDistrict(levelScene, layout, levelPool, levelStacker);
        };
    };
    engine.Scenes().Register(0, "first", level("First", 0.0f));
    engine.Scenes().Register(1, "second", level("Second", 50.0f));

    EXPECT_TRUE(DistrictPatientSpawner::AllPatientSpawners().empty());
    engine.Scenes().LoadScene(0);
    RunFrames(1);
    auto names = [] {
        std::vector<std::string> out;
        for (DistrictPatientSpawner* spawner : DistrictPatientSpawner::AllPatientSpawners())
            out.push_back(spawner->Object().Name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string> { "First", "FirstEast" }));

    engine.Scenes().LoadScene(1);
    RunFrames(1);
    EXPECT_EQ(names(), (std::vector<std::string> { "Second", "SecondEast" })) << "no entry outlives its spawner";
}

} // namespace
} // namespace Orv::Wardhopper::Testing
