// MarkersSpawner: a marker over every lying patient from its district's spawn until it is picked
// up (through real contacts) or taken back, the ambulance and hospital markers switched by getting
// in and out, the set-up by the tutorial's flag, and hiding that cannot fail.
#include "feedback/MarkersSpawner.h"

#include "FeedbackScene.h"
#include "districts/DistrictPatientSpawner.h"
#include "feedback/MarkerView.h"
#include "patients/Patient.h"
#include "patients/PatientsStacker.h"
#include "ui/TextLabel.h"

#include <algorithm>
#include <set>

namespace Orv::Wardhopper::Testing {
namespace {

const Kiln::Vector3 InWestSpawn { -55.0f, 0.0f, 0.0f };
const Kiln::Vector3 BeforeWestEntrance { -45.0f, 0.0f, 0.0f };

class MarkersSpawnerTest : public FeedbackScene { };

TEST_F(MarkersSpawnerTest, MakesItsPoolOnTheFirstFrameAndMarksTheAmbulance)
{
    // 15 patient markers made in advance, plus the ambulance marker and the hospital marker.
    EXPECT_EQ(MadeMarkers(), 17u);
    EXPECT_TRUE(ShownPatientMarkers().empty());
    ASSERT_NE(spawner->HospitalMarker(), nullptr);
    EXPECT_FALSE(spawner->HospitalMarker()->Object().ActiveSelf());
    EXPECT_EQ(spawner->HospitalMarker()->Target(), &hospital.hospital->Object());
    EXPECT_TRUE(markers.ambulanceMarker->Object().ActiveSelf());
    EXPECT_EQ(markers.ambulanceMarker->Target(), car.root);
}

TEST_F(MarkersSpawnerTest, PatientsLaidByTheirDistrictAreMarkedUntilPickedUp)
{
    // The district fills when the paramedic passes its entrance and then its spawn volume.
    WalkTo(BeforeWestEntrance);
    WalkTo(InWestSpawn);
    const std::span<Patient* const> lying = district.spawner->Patients();
    ASSERT_EQ(lying.size(), 2u);
    std::vector<MarkerView*> shown = ShownPatientMarkers();
    ASSERT_EQ(shown.size(), 2u);
    std::set<Kiln::GameObject*> targets;
    for (MarkerView* m : shown)
        targets.insert(m->Target());
    EXPECT_EQ(targets, (std::set<Kiln::GameObject*> { &lying[0]->Object(), &lying[1]->Object() }));
    EXPECT_EQ(MadeMarkers(), 17u) << "the pool's markers were used, none made";

    // Standing at a patient through the pick-up wait stacks it and takes its marker away.
    Patient* first = lying[0];
    const Kiln::Vector3 at = first->Transform().Position();
    WalkTo({ at.x + 0.5f, 0.0f, at.z });
    RunSeconds(PickUpWait + 0.3f);
    ASSERT_EQ(stacker->Patients().size(), 1u);
    EXPECT_EQ(spawner->PatientMarker(*first), nullptr);
    shown = ShownPatientMarkers();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0]->Target(), &first->Object());
}

TEST_F(MarkersSpawnerTest, ADistrictTakingItsPatientsBackTakesTheirMarkers)
{
    district.spawner->TrySpawnPatients(true);
    ASSERT_EQ(ShownPatientMarkers().size(), 2u);
    district.spawner->OnPatientsDespawned.Raise(
        std::vector<Patient*>(district.spawner->Patients().begin(), district.spawner->Patients().end()));
    EXPECT_TRUE(ShownPatientMarkers().empty());
}

TEST_F(MarkersSpawnerTest, HidingAPatientThatHasNoMarkerIsHarmless)
{
    // Never marked: stacked or taken back without a spawn the spawner saw.
    Patient& stray = LayPatient({ -20.0f, 0.0f, -20.0f });
    EXPECT_NO_THROW(stacker->StackedPatient.Raise(stray));
    EXPECT_NO_THROW(district.spawner->OnPatientsDespawned.Raise({ &stray }));
    EXPECT_EQ(spawner->PatientMarker(stray), nullptr);
    EXPECT_TRUE(ShownPatientMarkers().empty());

    // Hidden twice: its marker goes back once, so two later patients get two markers.
    Patient& a = LayPatient({ -20.0f, 0.0f, -24.0f });
    spawner->ShowPatientMarker(a);
    stacker->StackedPatient.Raise(a);
    stacker->StackedPatient.Raise(a);
    Patient& b = LayPatient({ -20.0f, 0.0f, -28.0f });
    Patient& c = LayPatient({ -20.0f, 0.0f, -32.0f });
    spawner->ShowPatientMarker(b);
    spawner->ShowPatientMarker(c);
    ASSERT_NE(spawner->PatientMarker(b), nullptr);
    EXPECT_NE(spawner->PatientMarker(b), spawner->PatientMarker(c));
    EXPECT_EQ(ShownPatientMarkers().size(), 2u);
}

TEST_F(MarkersSpawnerTest, APatientShownTwiceKeepsOneMarker)
{
    Patient& patient = LayPatient({ -20.0f, 0.0f, -20.0f });
    spawner->ShowPatientMarker(patient);
    MarkerView* marker = spawner->PatientMarker(patient);
    spawner->ShowPatientMarker(patient);
    EXPECT_EQ(spawner->PatientMarker(patient), marker);
    EXPECT_EQ(ShownPatientMarkers().size(), 1u);
    stacker->StackedPatient.Raise(patient);
    EXPECT_TRUE(ShownPatientMarkers().empty()) << "no second marker is left on the screen";
}

TEST_F(MarkersSpawnerTest, MoreLyingPatientsThanThePoolMakesMoreMarkers)
{
    std::vector<Patient*> many;
    for (int i = 0; i < 18; ++i)
        many.push_back(&LayPatient({ -20.0f - 2.0f * static_cast<float>(i), 0.0f, -20.0f }));
    district.spawner->OnPatientsSpawned.Raise(many);
    EXPECT_EQ(ShownPatientMarkers().size(), 18u);
    EXPECT_EQ(MadeMarkers(), 20u);
}

TEST_F(MarkersSpawnerTest, PatientsHeldAtOneEdgeSpotShareOneMarkerThatCountsThem)
{
    // Three patients far off beyond the top-left corner of the view: each marker would be held at
    // the same corner spot, one over the other.
    std::vector<Patient*> far;
    for (int i = 0; i < 3; ++i)
        far.push_back(&LayPatient({ -300.0f - 3.0f * static_cast<float>(i), 0.0f, 400.0f + 2.0f * static_cast<float>(i) }));
    district.spawner->OnPatientsSpawned.Raise(far);
    RunFrames(1);
    auto visible = [&] {
        std::vector<MarkerView*> out;
        for (MarkerView* m : ShownPatientMarkers())
            if (!m->IsCovered())
                out.push_back(m);
        return out;
    };
    ASSERT_EQ(ShownPatientMarkers().size(), 3u);
    std::vector<MarkerView*> seen = visible();
    ASSERT_EQ(seen.size(), 1u) << "one marker stands for the three at the corner";
    EXPECT_EQ(seen[0]->GroupCount(), 3);
    EXPECT_TRUE(seen[0]->CountBadge()->Object().ActiveInHierarchy());
    EXPECT_EQ(seen[0]->CountBadge()->Text(), "3");

    // One of them brought into view gets its own marker again; the corner counts two.
    far[1]->Transform().SetPosition(paramedic->Transform().Position() + Kiln::Vector3 { 0.0f, 0.0f, 4.0f });
    RunFrames(1);
    seen = visible();
    ASSERT_EQ(seen.size(), 2u);
    int counted = 0;
    for (MarkerView* m : seen) {
        counted += m->GroupCount();
        EXPECT_EQ(m->CountBadge()->Object().ActiveInHierarchy(), m->GroupCount() > 1);
    }
    EXPECT_EQ(counted, 3);

    // Picked up, a lead gives the corner to the one left.
    MarkerView* corner = seen[0]->IsAtEdge() ? seen[0] : seen[1];
    for (Patient* p : far)
        if (spawner->PatientMarker(*p) == corner)
            stacker->StackedPatient.Raise(*p);
    RunFrames(1);
    seen = visible();
    ASSERT_EQ(seen.size(), 2u);
    for (MarkerView* m : seen) {
        EXPECT_EQ(m->GroupCount(), 1);
        EXPECT_FALSE(m->CountBadge()->Object().ActiveInHierarchy());
    }
}

TEST_F(MarkersSpawnerTest, EachPatientsMarkerShowsItsKind)
{
    std::vector<Patient*> lying;
    for (PatientTypes kind : { PatientTypes::EpicPatient, PatientTypes::CommonPatient, PatientTypes::RarePatient }) {
        Patient& patient = pool->TakePatient(kind);
        patient.Transform().SetPosition({ -20.0f - 3.0f * static_cast<float>(lying.size()), 0.0f, -20.0f });
        patient.TurnOnPatientCollider();
        lying.push_back(&patient);
    }
    district.spawner->OnPatientsSpawned.Raise(lying);
    for (Patient* patient : lying)
        EXPECT_EQ(spawner->PatientMarker(*patient)->Kind(), static_cast<std::size_t>(patient->Type()));
    // A marker given back and taken by another kind shows the new kind.
    stacker->StackedPatient.Raise(*lying[0]);
    Patient& next = pool->TakePatient(PatientTypes::CommonPatient);
    spawner->ShowPatientMarker(next);
    EXPECT_EQ(spawner->PatientMarker(next)->Kind(), 0u);
}

TEST_F(MarkersSpawnerTest, GettingInShowsTheHospitalAndGettingOutTheAmbulance)
{
    buttons.interaction->EnterCar();
    EXPECT_FALSE(markers.ambulanceMarker->Object().ActiveSelf());
    EXPECT_TRUE(spawner->HospitalMarker()->Object().ActiveSelf());
    buttons.interaction->ExitCar();
    EXPECT_TRUE(markers.ambulanceMarker->Object().ActiveSelf());
    EXPECT_FALSE(spawner->HospitalMarker()->Object().ActiveSelf());
}

TEST_F(MarkersSpawnerTest, DisabledItFollowsNothingAndStaysUnsubscribedWhenEnabledAgain)
{
    spawner->SetEnabled(false);
    spawner->SetEnabled(true);
    district.spawner->TrySpawnPatients(true);
    EXPECT_TRUE(ShownPatientMarkers().empty());
    buttons.interaction->EnterCar();
    EXPECT_TRUE(markers.ambulanceMarker->Object().ActiveSelf());
    EXPECT_EQ(stacker->StackedPatient.SubscriberCount(), 2u)
        << "only the district's own and the paramedic's (its silhouette for the patient)";
}

class MarkersSpawnerFirstRunTest : public FeedbackScene {
protected:
    void SetUp() override
    {
        tutorialComplete = &complete;
        FeedbackScene::SetUp();
    }
    bool complete = false;
};

TEST_F(MarkersSpawnerFirstRunTest, TheTutorialSetsUpTheAmbulanceAndHospitalMarkersItself)
{
    EXPECT_FALSE(markers.ambulanceMarker->Object().ActiveSelf());
    EXPECT_EQ(spawner->HospitalMarker(), nullptr);
    // Getting in and out before the hospital marker exists touches nothing that is not there.
    buttons.interaction->EnterCar();
    buttons.interaction->ExitCar();
    EXPECT_EQ(spawner->HospitalMarker(), nullptr);

    spawner->CreateAmbulanceMarker(true);
    EXPECT_TRUE(markers.ambulanceMarker->Object().ActiveSelf());
    spawner->CreateHospitalMarker(true);
    MarkerView* first = spawner->HospitalMarker();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Object().ActiveSelf());
    // A second one replaces the first, which no longer stays on the screen.
    spawner->CreateHospitalMarker(true);
    EXPECT_NE(spawner->HospitalMarker(), first);
    EXPECT_FALSE(first->Object().ActiveSelf());
    EXPECT_EQ(spawner->HospitalMarker()->Target(), &hospital.hospital->Object());
}

class MarkersSpawnerLateTest : public AmbulanceScene { };

TEST_F(MarkersSpawnerLateTest, PatientsLyingBeforeItsFirstFrameAreMarked)
{
    district.spawner->TrySpawnPatients(true);
    MarkersParts parts;
    scene->Build([&] {
        MarkersLinks links;
        links.camera = camera;
        links.stacker = stacker;
        links.ambulance = car.ambulance;
        links.hospital = hospital.hospital;
        parts = BuildMarkers(*canvas, links);
    });
    RunFrames(1);
    for (Patient* patient : district.spawner->Patients()) {
        ASSERT_NE(parts.spawner->PatientMarker(*patient), nullptr);
        EXPECT_TRUE(parts.spawner->PatientMarker(*patient)->Object().ActiveSelf());
    }
}

} // namespace
} // namespace Orv::Wardhopper::Testing
