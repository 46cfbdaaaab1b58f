#include "patients/PatientsStacker.h"

#include "StackerScene.h"

#include <cmath>

namespace Orv::Wardhopper {
namespace {

using Testing::StackerScene;
using Strings = std::vector<std::string>;

class PatientsStackerTest : public StackerScene {
protected:
    // Picks up one patient laid at the paramedic's feet, waiting the whole wait.
    Patient& PickUpOne()
    {
        Patient& patient = LayPatientAtParamedic();
        RunSeconds(WaitTime + 0.1f);
        return patient;
    }

    static bool Near(const Kiln::Vector3& a, const Kiln::Vector3& b, float eps = 1e-3f)
    {
        return glm::length(a - b) < eps;
    }
};

TEST_F(PatientsStackerTest, WalkingIntoALyingPatientPicksItUpAfterStayingThroughTheWait)
{
    Patient& patient = LayPatient({ 0.0f, 0.0f, 5.0f });
    RunFrames(1);
    WalkTo({ 0.0f, 0.0f, 3.5f });
    ASSERT_EQ(events, Strings { "FindPatient" });
    const double found = eventTimes[0];
    EXPECT_TRUE(IndicatorShown());
    EXPECT_TRUE(stacker->IsWaiting());

    // Mid-wait: the circle has filled by the seconds waited and sits over the patient.
    RunSeconds(0.5f);
    const float waited = static_cast<float>(engine.Time().Now() - found);
    EXPECT_NEAR(waitFill->FillAmount(), waited, 0.05f);
    const Kiln::Vector3 screen = camera->WorldToScreenPoint(patient.Transform().Position());
    EXPECT_NEAR(glm::length(waitFill->Rect()->ScreenPosition() - Kiln::Vector2(screen.x, screen.y)), 0.0f, 0.5f);
    EXPECT_NEAR(glm::length(waitBG->Rect()->ScreenPosition() - Kiln::Vector2(screen.x, screen.y)), 0.0f, 0.5f);
    EXPECT_TRUE(events.size() == 1);

    RunSeconds(0.6f);
    ASSERT_EQ(events, (Strings { "FindPatient", "StackedPatient", "StackedPatientNotHandlePatient" }));
    EXPECT_NEAR(eventTimes[1] - found, WaitTime, 2.0 / 60.0);
    EXPECT_FALSE(IndicatorShown());
    EXPECT_FALSE(stacker->IsWaiting());
    ASSERT_EQ(stacker->Patients().size(), 1u);
    EXPECT_EQ(stacker->Patients()[0], &patient);
    EXPECT_FALSE(patient.Collider()->Enabled());
    EXPECT_EQ(patient.Animator()->CurrentState(), Patient::BabyPoseState);
    EXPECT_EQ(patient.Object().Parent(), stackBase);
    EXPECT_TRUE(Near(patient.Transform().Position(), stackBase->Transform().Position()));

    // Carried patients go where the paramedic goes.
    WalkTo({ 4.0f, 0.0f, 3.5f });
    EXPECT_TRUE(Near(patient.Transform().Position(), stackBase->Transform().Position()));
}

TEST_F(PatientsStackerTest, LeavingHalfwayCancelsTheWaitAndTouchingAgainStartsFromZero)
{
    Patient& patient = LayPatient({ 0.0f, 0.0f, 5.0f });
    RunFrames(1);
    WalkTo({ 0.0f, 0.0f, 3.5f });
    RunSeconds(0.4f);
    WalkTo({ 0.0f, 0.0f, 0.0f });
    EXPECT_EQ(events, (Strings { "FindPatient", "RunAwayFromPatient" }));
    EXPECT_FALSE(IndicatorShown());
    EXPECT_FALSE(stacker->IsWaiting());
    EXPECT_TRUE(patient.Collider()->Enabled());
    EXPECT_TRUE(patient.Object().ActiveInHierarchy());
    EXPECT_EQ(patient.Object().Parent(), nullptr);
    EXPECT_TRUE(stacker->Patients().empty());

    // Nothing was carried over from the first wait: the full time is needed again.
    WalkTo({ 0.0f, 0.0f, 3.5f });
    ASSERT_EQ(events.size(), 3u);
    const double again = eventTimes[2];
    // The paramedic walked on a little after the touch; the circle counts only from the touch.
    const float since = static_cast<float>(engine.Time().Now() - again);
    EXPECT_NEAR(waitFill->FillAmount(), since, 0.05f);
    RunSeconds(WaitTime - 0.1f - since);
    EXPECT_TRUE(stacker->Patients().empty());
    RunSeconds(0.2f);
    ASSERT_EQ(stacker->Patients().size(), 1u);
    EXPECT_NEAR(eventTimes[3] - again, WaitTime, 2.0 / 60.0);
}

TEST_F(PatientsStackerTest, ThirdPatientFillsTheStackAtRisingHeightsAndAnnouncesIt)
{
    std::vector<Patient*> picked;
    for (int i = 0; i < 3; ++i)
        picked.push_back(&PickUpOne());
    const Strings one = { "FindPatient", "StackedPatient", "StackedPatientNotHandlePatient" };
    Strings expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), one.begin(), one.end());
    expected.push_back("CharacterMaxCapacityReached");
    EXPECT_EQ(events, expected);

    ASSERT_EQ(stacker->Patients().size(), 3u);
    const Kiln::Vector3 base = stackBase->Transform().Position();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Patient& p = *stacker->Patients()[i];
        EXPECT_EQ(&p, picked[i]);
        EXPECT_TRUE(Near(p.Transform().Position(), base + Kiln::Vector3(0.0f, 1.5f * i, 0.0f)));
        const Kiln::Quaternion quarter = Kiln::Math::Euler(0.0f, 90.0f, 0.0f);
        EXPECT_NEAR(std::abs(glm::dot(p.Transform().LocalRotation(), quarter)), 1.0f, 1e-4f);
    }
    EXPECT_FALSE(stacker->CanÑontainMorePatients());

    // Full: a fourth touch raises nothing and starts nothing.
    events.clear();
    Patient& fourth = LayPatientAtParamedic();
    RunSeconds(WaitTime + 0.2f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(IndicatorShown());
    EXPECT_TRUE(fourth.Collider()->Enabled());
    EXPECT_EQ(stacker->Patients().size(), 3u);
}

TEST_F(PatientsStackerTest, FullAmbulanceBlocksThePickUpWithItsOwnEvent)
{
    ambulance->capacity = 0;
    Patient& patient = LayPatientAtParamedic();
    RunSeconds(WaitTime + 0.2f);
    EXPECT_EQ(events, Strings { "AmbulanceMaxCapacityReached" });
    EXPECT_FALSE(IndicatorShown());
    EXPECT_TRUE(patient.Collider()->Enabled());
    EXPECT_TRUE(stacker->Patients().empty());
}

TEST_F(PatientsStackerTest, CanContainMorePatientsNeedsRoomOnBothSides)
{
    struct Case {
        int characterCapacity;
        int ambulanceCapacity;
        bool expected;
    };
    for (const Case& c : { Case { 3, 4, true }, Case { 0, 4, false }, Case { 3, 0, false }, Case { 0, 0, false } }) {
        SCOPED_TRACE(std::to_string(c.characterCapacity) + " / " + std::to_string(c.ambulanceCapacity));
        stacker->SetCharacterCapacity(c.characterCapacity);
        ambulance->capacity = c.ambulanceCapacity;
        EXPECT_EQ(stacker->CanÑontainMorePatients(), c.expected);
    }
    EXPECT_EQ(stacker->ReceivingPoint(), paramedic);
}

TEST_F(PatientsStackerTest, TouchingTheReceiveZoneFliesTheStackTopFirstAndHandsItOverAtTheEnd)
{
    for (int i = 0; i < 3; ++i)
        PickUpOne();
    std::vector<Patient*> bottomFirst(stacker->Patients().begin(), stacker->Patients().end());
    events.clear();
    eventTimes.clear();

    WalkTo({ 0.0f, 0.0f, 14.9f });
    ASSERT_EQ(events, Strings { "DropPatient" });
    const double dropped = eventTimes[0];
    EXPECT_TRUE(stacker->IsHandingOver());
    const Kiln::Vector3 target = ambulance->point->Transform().Position();

    // 0.5 s in, only the top patient has started flying; the bottom one starts at 0.7 s.
    RunSeconds(0.5f - static_cast<float>(engine.Time().Now() - dropped));
    const Kiln::Vector3 base = stackBase->Transform().Position();
    EXPECT_GT(glm::length(bottomFirst[2]->Transform().Position() - (base + Kiln::Vector3(0, 3.0f, 0))), 0.3f);
    EXPECT_TRUE(Near(bottomFirst[0]->Transform().Position(), base, 1e-2f));
    // Still ours while flying.
    EXPECT_EQ(stacker->Patients().size(), 3u);
    EXPECT_TRUE(ambulance->patients.empty());

    RunSeconds(2.0f);
    ASSERT_EQ(ambulance->patients.size(), 3u);
    EXPECT_EQ(ambulance->patients, (std::vector<Patient*> { bottomFirst[2], bottomFirst[1], bottomFirst[0] }));
    for (double arrival : ambulance->arrivals)
        EXPECT_NEAR(arrival - dropped, 0.35 * 2 + 1.5, 1.5 / 60.0);
    for (Patient* p : ambulance->patients)
        EXPECT_TRUE(Near(p->Transform().Position(), target, 1e-2f));
    EXPECT_EQ(events, (Strings { "DropPatient", "DropLastPatient" }));
    EXPECT_GE(eventTimes[1], ambulance->arrivals.back());
    EXPECT_TRUE(stacker->Patients().empty());
    EXPECT_FALSE(stacker->IsHandingOver());
}

TEST_F(PatientsStackerTest, EmptyStackTouchingTheReceiveZoneDoesNothing)
{
    WalkTo({ 0.0f, 0.0f, 14.9f });
    RunSeconds(3.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(stacker->IsHandingOver());
}

TEST_F(PatientsStackerTest, AmbulanceWithOneFreePlaceStillTakesAWholeStack)
{
    for (int i = 0; i < 3; ++i)
        ambulance->patients.push_back(&LayPatient({ -10.0f - 3.0f * i, 0.0f, 0.0f }));
    for (int i = 0; i < 3; ++i)
        PickUpOne();
    EXPECT_EQ(stacker->Patients().size(), 3u);
    WalkTo({ 0.0f, 0.0f, 14.9f });
    RunSeconds(2.5f);
    EXPECT_EQ(ambulance->patients.size(), 6u);
}

// The overlaps the simple rules leave open are closed: the stack never passes its capacity, a
// hand-over never runs twice, and a patient is never held by two owners.
TEST_F(PatientsStackerTest, SecondPatientTouchedDuringAWaitIsIgnored)
{
    stacker->SetCharacterCapacity(1);
    Patient& first = LayPatientAtParamedic();
    RunSeconds(0.3f);
    const Kiln::Vector3 at = paramedic->Transform().Position();
    Patient& second = LayPatient({ at.x - 1.0f, 0.0f, at.z });
    RunSeconds(WaitTime + 0.5f);
    EXPECT_EQ(events,
        (Strings { "FindPatient", "StackedPatient", "StackedPatientNotHandlePatient", "CharacterMaxCapacityReached" }));
    ASSERT_EQ(stacker->Patients().size(), 1u);
    EXPECT_EQ(stacker->Patients()[0], &first);
    EXPECT_TRUE(second.Collider()->Enabled());
    EXPECT_EQ(second.Object().Parent(), nullptr);
}

TEST_F(PatientsStackerTest, PatientTouchedDuringAWaitGetsItsOwnWaitOnceTheFirstIsStacked)
{
    Patient& first = LayPatientAtParamedic();
    RunSeconds(0.3f);
    const Kiln::Vector3 at = paramedic->Transform().Position();
    Patient& second = LayPatient({ at.x - 1.0f, 0.0f, at.z });
    RunSeconds(WaitTime - 0.1f);
    ASSERT_EQ(events, (Strings { "FindPatient", "StackedPatient", "StackedPatientNotHandlePatient", "FindPatient" }));
    EXPECT_EQ(stacker->Patients().size(), 1u);
    EXPECT_TRUE(stacker->IsWaiting());
    EXPECT_TRUE(IndicatorShown());
    const double secondFound = eventTimes[3];
    EXPECT_DOUBLE_EQ(secondFound, eventTimes[1]);

    // A whole wait of its own, counted from the moment the first was stacked.
    RunSeconds(WaitTime + 0.1f);
    ASSERT_EQ(stacker->Patients().size(), 2u);
    EXPECT_EQ(stacker->Patients()[0], &first);
    EXPECT_EQ(stacker->Patients()[1], &second);
    ASSERT_EQ(events.size(), 6u);
    EXPECT_NEAR(eventTimes[4] - secondFound, WaitTime, 2.0 / 60.0);
    EXPECT_FALSE(stacker->IsWaiting());
}

TEST_F(PatientsStackerTest, PatientLeftOrTakenAwayDuringAWaitIsNotTriedAfterIt)
{
    struct Case {
        const char* name;
        bool takenAway; // else only its collider is switched off; neither reports a contact end
    };
    for (const Case& c : { Case { "taken back by its district", true }, Case { "collider off", false } }) {
        SCOPED_TRACE(c.name);
        LayPatientAtParamedic();
        RunSeconds(0.3f);
        const Kiln::Vector3 at = paramedic->Transform().Position();
        Patient& second = LayPatient({ at.x - 1.0f, 0.0f, at.z });
        RunSeconds(0.2f);
        if (c.takenAway)
            second.Object().SetActive(false);
        else
            second.TurnOffPatientCollider();
        events.clear();
        RunSeconds(WaitTime);
        EXPECT_EQ(events, (Strings { "StackedPatient", "StackedPatientNotHandlePatient" }));
        EXPECT_FALSE(stacker->IsWaiting());
        RunSeconds(WaitTime);
        EXPECT_EQ(events.size(), 2u);
        // Out of the way of the next case.
        stacker->SetCharacterCapacity(stacker->CharacterCapacity() + 1);
    }
}

TEST_F(PatientsStackerTest, SecondReceiveZoneContactDuringAHandOverIsIgnored)
{
    for (int i = 0; i < 2; ++i)
        PickUpOne();
    events.clear();
    WalkTo({ 0.0f, 0.0f, 14.9f });
    ASSERT_EQ(events, Strings { "DropPatient" });
    // The zone's volume goes off and on mid-flight: a fresh contact.
    Kiln::BoxCollider* zoneBox = zone->GetComponent<Kiln::BoxCollider>();
    zoneBox->SetEnabled(false);
    RunFrames(2);
    zoneBox->SetEnabled(true);
    RunSeconds(3.0f);
    EXPECT_EQ(events, (Strings { "DropPatient", "DropLastPatient" }));
    EXPECT_EQ(ambulance->patients.size(), 2u);
    EXPECT_TRUE(stacker->Patients().empty());

    // Once over, the next hand-over works as ever.
    PickUpOne();
    zoneBox->SetEnabled(false);
    RunFrames(2);
    zoneBox->SetEnabled(true);
    RunSeconds(2.0f);
    EXPECT_EQ(ambulance->patients.size(), 3u);
}

// Two patients touched at once, A first and B ahead and behind on the other side; a short step
// forward leaves B and keeps A, a short step back leaves A and keeps B.
TEST_F(PatientsStackerTest, LeavingAnotherPatientKeepsTheRunningWait)
{
    Patient& waited = LayPatient({ 1.0f, 0.0f, 1.5f });
    RunSeconds(0.2f);
    Patient& other = LayPatient({ -1.0f, 0.0f, -1.5f });
    RunSeconds(0.2f);
    ASSERT_EQ(events, Strings { "FindPatient" });
    const double found = eventTimes[0];

    WalkTo({ 0.0f, 0.0f, 0.6f });
    RunSeconds(WaitTime);
    EXPECT_EQ(events, (Strings { "FindPatient", "StackedPatient", "StackedPatientNotHandlePatient" }));
    ASSERT_EQ(stacker->Patients().size(), 1u);
    EXPECT_EQ(stacker->Patients()[0], &waited);
    EXPECT_NEAR(eventTimes[1] - found, WaitTime, 2.0 / 60.0);
    EXPECT_TRUE(other.Collider()->Enabled());
    EXPECT_FALSE(stacker->IsWaiting());
}

TEST_F(PatientsStackerTest, LeavingTheWaitedPatientCancelsItsWaitAndTriesTheOneStillTouched)
{
    LayPatient({ 1.0f, 0.0f, 1.5f });
    RunSeconds(0.2f);
    Patient& other = LayPatient({ -1.0f, 0.0f, -1.5f });
    RunSeconds(0.2f);
    ASSERT_EQ(events, Strings { "FindPatient" });

    WalkTo({ 0.0f, 0.0f, -0.6f });
    RunFrames(2);
    EXPECT_EQ(events, (Strings { "FindPatient", "RunAwayFromPatient", "FindPatient" }));
    EXPECT_TRUE(stacker->IsWaiting());
    RunSeconds(WaitTime + 0.1f);
    ASSERT_EQ(stacker->Patients().size(), 1u);
    EXPECT_EQ(stacker->Patients()[0], &other);
}

// Two patients fly; a third, touched by the receive zone, ends its wait mid-flight. It stays on
// the back (brought down to the base) and goes with the next hand-over.
TEST_F(PatientsStackerTest, PatientStackedDuringAHandOverWaitsForTheNextOne)
{
    // Room for all three, so no full-stack event comes between the ones this test is about.
    stacker->SetCharacterCapacity(4);
    Patient& bottom = PickUpOne();
    Patient& top = PickUpOne();
    WalkTo({ 0.0f, 0.0f, 14.0f });
    Patient& late = LayPatient({ 1.0f, 0.0f, 14.0f });
    RunSeconds(0.3f);
    ASSERT_TRUE(stacker->IsWaiting());
    events.clear();
    WalkTo({ 0.0f, 0.0f, 14.9f });
    ASSERT_EQ(events, Strings { "DropPatient" });
    RunSeconds(WaitTime);
    ASSERT_EQ(stacker->Patients().size(), 3u) << "the late patient is stacked while the others fly";
    EXPECT_TRUE(stacker->IsHandingOver());

    RunSeconds(2.0f);
    EXPECT_EQ(
        events, (Strings { "DropPatient", "StackedPatient", "StackedPatientNotHandlePatient", "DropLastPatient" }));
    EXPECT_EQ(ambulance->patients, (std::vector<Patient*> { &top, &bottom }));
    ASSERT_EQ(stacker->Patients().size(), 1u);
    EXPECT_EQ(stacker->Patients()[0], &late);
    EXPECT_EQ(late.Object().Parent(), stackBase);
    EXPECT_TRUE(Near(late.Transform().Position(), stackBase->Transform().Position(), 1e-2f));
    EXPECT_FALSE(stacker->IsHandingOver());

    // Out of the zone and back: it flies like any other.
    WalkTo({ 0.0f, 0.0f, 12.0f });
    WalkTo({ 0.0f, 0.0f, 14.9f });
    RunSeconds(2.0f);
    EXPECT_EQ(ambulance->patients, (std::vector<Patient*> { &top, &bottom, &late }));
    EXPECT_TRUE(Near(late.Transform().Position(), ambulance->point->Transform().Position(), 1e-2f));
    EXPECT_TRUE(stacker->Patients().empty());
}

TEST_F(PatientsStackerTest, PatientTakenAwayDuringTheWaitIsNotPickedUp)
{
    Patient& patient = LayPatientAtParamedic();
    RunSeconds(0.4f);
    ASSERT_TRUE(stacker->IsWaiting());
    // Its district takes it back: switched off, with no contact end reported.
    patient.Object().SetActive(false);
    RunSeconds(WaitTime);
    EXPECT_EQ(events, (Strings { "FindPatient", "RunAwayFromPatient" }));
    EXPECT_FALSE(IndicatorShown());
    EXPECT_TRUE(stacker->Patients().empty());
    EXPECT_EQ(patient.Object().Parent(), nullptr);

    // And the next patient is picked up normally.
    PickUpOne();
    EXPECT_EQ(stacker->Patients().size(), 1u);
}

TEST_F(PatientsStackerTest, ParamedicSwitchedOffMidWaitHidesTheIndicatorAndPicksUpAgainLater)
{
    Patient& patient = LayPatientAtParamedic();
    RunSeconds(0.4f);
    paramedic->SetActive(false);
    EXPECT_FALSE(IndicatorShown());
    EXPECT_FALSE(stacker->IsWaiting());
    RunSeconds(WaitTime);
    EXPECT_TRUE(stacker->Patients().empty());
    // Back on, it touches the patient anew and picks it up after a whole wait.
    paramedic->SetActive(true);
    RunSeconds(WaitTime + 0.2f);
    ASSERT_EQ(stacker->Patients().size(), 1u);
    EXPECT_EQ(stacker->Patients()[0], &patient);
}

} // namespace
} // namespace Orv::Wardhopper
